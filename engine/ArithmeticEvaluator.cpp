// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticEvaluator.h"

namespace
{

const Decimal& hundred()
{
    static const Decimal value = Decimal::decimalNumberWithString(std::string_view("100"));
    return value;
}

} // namespace

std::optional<OperandExpressionResult>
ArithmeticEvaluator::calculateOperand(const OperandExpressionResult& left,
                                      const OperandExpressionResult& right, QChar operation)
{
    const std::optional<Decimal> result =
        calculate(left.value(), right.value(), right.isPercentage(), operation);
    if (!result)
        return std::nullopt;
    // The combined operand carries no postfix, so a percentage mark never outlives the
    // operation it took part in. Its text is descriptive only and made when asked for.
    return OperandExpressionResult::combined(*result);
}

std::optional<Decimal> ArithmeticEvaluator::calculate(const Decimal& a, const Decimal& b,
                                                      bool percentage, QChar operation) const
{
    switch (operation.unicode()) {
    case u'+':
        return percentage ? a.decimalNumberByAdding(a.decimalNumberByMultiplyingBy(
                                b.decimalNumberByDividingBy(hundred())))
                          : a.decimalNumberByAdding(b);
    case u'-':
        return percentage ? a.decimalNumberBySubtracting(a.decimalNumberByMultiplyingBy(
                                b.decimalNumberByDividingBy(hundred())))
                          : a.decimalNumberBySubtracting(b);
    case u'/':
        // A divisor too small for a float counts as zero, whatever the percentage mark says.
        if (b.floatValue() == 0.0f)
            return Decimal::notANumber();
        return percentage ? a.decimalNumberByMultiplyingBy(hundred()).decimalNumberByDividingBy(b)
                          : a.decimalNumberByDividingBy(b, m_decimalOperationHandler);
    case u'*':
        return percentage ? a.decimalNumberByMultiplyingBy(b.decimalNumberByDividingBy(hundred()))
                          : a.decimalNumberByMultiplyingBy(b, m_decimalOperationHandler);
    case u'^':
        return DecimalRaiseToPower(a, b);
    default:
        return std::nullopt;
    }
}
