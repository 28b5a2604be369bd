// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoResult.h"

#include <QCoreApplication>

namespace NoResultText
{

QString message(const NoResult& noResult)
{
    const QString& detail = noResult.detail;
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
