// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// Rewrites a line as people type or paste it into the one form the parser reads, so that the
// numbers Kalo and ICU write in a locale read back, and the operator signs Kalo draws calculate:
// - the signs ×, ÷ and − become *, / and -;
// - a decimal digit of any script becomes its ASCII digit;
// - between two digits, the spaces that locales group digits with (no-break, narrow no-break,
//   thin) and the locale's own grouping separator become an ordinary space, which the number
//   reader skips; so does an apostrophe where the locale groups with one (de_CH: 1'000);
// - next to a digit, a decimal separator that is no ASCII character (Arabic U+066B) becomes the
//   one the locale uses with ASCII digits, which is what the number reader reads;
// - the invisible direction marks some locales write before a sign are dropped.
// Nothing else changes.
class InputNormalizer
{
public:
    explicit InputNormalizer(const QLocale& locale);

    // The normalizer of this thread for the locale; valid until the thread ends.
    static const InputNormalizer& forLocale(const QLocale& locale);

    // `text` itself when nothing needs rewriting; otherwise the rewritten text, held in
    // `storage`.
    QStringView normalized(QStringView text, QString& storage) const;

private:
    bool _mayChange(QStringView text) const;
    bool _isGroupingSeparator(char16_t c) const;

    char16_t m_groupingSeparator = 0; // the locale's, when it is no ASCII character
    bool m_apostropheGrouping = false;
    char16_t m_decimalSeparator = 0; // the locale's, when it is no ASCII character
    char16_t m_latinDecimalSeparator = u'.';
};
