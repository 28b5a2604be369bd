// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoResult.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace
{

// Every name a reason has been about, by number; 0 is none. Reasons come from the engine's
// threads and are read on the main thread, so the table is shared and locked. It only grows,
// with the distinct words that ever failed a line.
class Details
{
public:
    std::uint32_t intern(const QString& detail)
    {
        if (detail.isEmpty())
            return 0;
        const QMutexLocker locker(&m_mutex);
        const auto found = m_ids.constFind(detail);
        if (found != m_ids.constEnd())
            return *found;
        m_texts.append(detail);
        const auto id = std::uint32_t(m_texts.size());
        m_ids.insert(detail, id);
        return id;
    }

    QString text(std::uint32_t id)
    {
        if (id == 0)
            return QString();
        const QMutexLocker locker(&m_mutex);
        return m_texts.value(qsizetype(id) - 1);
    }

private:
    QMutex m_mutex;
    QHash<QString, std::uint32_t> m_ids;
    QStringList m_texts;
};

Details& details()
{
    static Details table;
    return table;
}

} // namespace

NoResult::NoResult(NoResultReason reason_, const QString& detail)
    : reason(reason_), detailId(details().intern(detail))
{
}

QString NoResult::detail() const
{
    return details().text(detailId);
}

namespace NoResultText
{

QString message(const NoResult& noResult)
{
    const QString detail = noResult.detail();
    switch (noResult.reason) {
    case NoResultReason::None:
    case NoResultReason::Cancelled:
        return QString();
    case NoResultReason::DivisionByZero:
        return QCoreApplication::translate("NoResultText", "division by zero");
    case NoResultReason::OutsideDomain:
        return QCoreApplication::translate("NoResultText", "outside the domain of %1").arg(detail);
    case NoResultReason::Undefined:
        return QCoreApplication::translate("NoResultText", "%1 is undefined at this angle")
            .arg(detail);
    case NoResultReason::BeyondRange:
        return QCoreApplication::translate("NoResultText", "beyond the range of numbers");
    case NoResultReason::TwoNumbers:
        return QCoreApplication::translate("NoResultText",
                                           "two numbers with no operator between them");
    case NoResultReason::UnknownFunction:
        return QCoreApplication::translate("NoResultText", "unknown function %1").arg(detail);
    case NoResultReason::UnknownName:
        return QCoreApplication::translate("NoResultText", "unknown name %1").arg(detail);
    case NoResultReason::NoValue:
        return QCoreApplication::translate("NoResultText", "%1 has no value").arg(detail);
    case NoResultReason::NeedsArgument:
        return QCoreApplication::translate("NoResultText", "%1 needs a value to work on")
            .arg(detail);
    case NoResultReason::Incomplete:
        return QCoreApplication::translate("NoResultText",
                                           "incomplete: a number or a name is missing");
    case NoResultReason::UnclosedParenthesis:
        return QCoreApplication::translate("NoResultText", "a parenthesis is not closed");
    case NoResultReason::UnopenedParenthesis:
        return QCoreApplication::translate("NoResultText",
                                           "a closing parenthesis has no opening one");
    case NoResultReason::TooDeep:
        return QCoreApplication::translate("NoResultText", "parentheses nested too deeply");
    case NoResultReason::NotWhole:
        return QCoreApplication::translate("NoResultText", "%1 needs a whole number").arg(detail);
    case NoResultReason::AmbiguousFactorial:
        return QCoreApplication::translate(
            "NoResultText", "“!!” is ambiguous: write (n!)! for a factorial of a factorial");
    case NoResultReason::NeedsPercentage:
        return QCoreApplication::translate("NoResultText", "“%1” needs a percentage before it")
            .arg(detail);
    }
    return QString();
}

} // namespace NoResultText
