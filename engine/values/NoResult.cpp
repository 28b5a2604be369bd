// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoResult.h"

#include <QCoreApplication>

namespace NoResultText
{

QString message(const NoResult& noResult)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("NoResult", text); };
    const QString& detail = noResult.detail;
    switch (noResult.reason) {
    case NoResultReason::None:
    case NoResultReason::Cancelled:
        return QString();
    case NoResultReason::DivisionByZero:
        return tr("division by zero");
    case NoResultReason::OutsideDomain:
        return tr("outside the domain of %1").arg(detail);
    case NoResultReason::Undefined:
        return tr("%1 is undefined at this angle").arg(detail);
    case NoResultReason::BeyondRange:
        return tr("beyond the range of numbers");
    case NoResultReason::TwoNumbers:
        return tr("two numbers with no operator between them");
    case NoResultReason::UnknownFunction:
        return tr("unknown function %1").arg(detail);
    case NoResultReason::UnknownName:
        return tr("unknown name %1").arg(detail);
    case NoResultReason::NoValue:
        return tr("%1 has no value").arg(detail);
    case NoResultReason::NeedsArgument:
        return tr("%1 needs a value to work on").arg(detail);
    case NoResultReason::Incomplete:
        return tr("incomplete: a number or a name is missing");
    case NoResultReason::UnclosedParenthesis:
        return tr("a parenthesis is not closed");
    case NoResultReason::UnopenedParenthesis:
        return tr("a closing parenthesis has no opening one");
    case NoResultReason::TooDeep:
        return tr("parentheses nested too deeply");
    case NoResultReason::NotWhole:
        return tr("%1 needs a whole number").arg(detail);
    case NoResultReason::AmbiguousFactorial:
        return tr("“!!” is ambiguous: write (n!)! for a factorial of a factorial");
    case NoResultReason::NeedsPercentage:
        return tr("“%1” needs a percentage before it").arg(detail);
    }
    return QString();
}

} // namespace NoResultText
