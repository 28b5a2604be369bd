// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeRates.h"

#include <QDate>
#include <QString>

#include <memory>

// What came of reading rates: the table, or why there is none.
struct RatesReading {
    // None when the rates were refused.
    std::shared_ptr<const ExchangeRates> rates;
    // Why, in one line of English for the log or the command line; empty when read.
    QString error;
    // The bank's rates: the day they are of. Rate lines have no date.
    QDate date;

    explicit operator bool() const { return rates != nullptr; }

    static RatesReading refused(const QString& why) { return {nullptr, why, QDate()}; }
};
