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
    const Decimal& a = left.value();
    const Decimal& b = right.value();
    const bool percentage = right.isPercentage();
    Decimal result;
    switch (operation.unicode()) {
    case u'+':
        result = percentage ? a.decimalNumberByAdding(a.decimalNumberByMultiplyingBy(
                                  b.decimalNumberByDividingBy(hundred())))
                            : a.decimalNumberByAdding(b);
        break;
    case u'-':
        result = percentage ? a.decimalNumberBySubtracting(a.decimalNumberByMultiplyingBy(
                                  b.decimalNumberByDividingBy(hundred())))
                            : a.decimalNumberBySubtracting(b);
        break;
    case u'/':
        // A divisor too small for a float counts as zero, whatever the percentage mark says.
        if (b.floatValue() == 0.0f) {
            result = Decimal::notANumber();
        } else {
            result = percentage
                         ? a.decimalNumberByMultiplyingBy(hundred()).decimalNumberByDividingBy(b)
                         : a.decimalNumberByDividingBy(b, m_decimalOperationHandler);
        }
        break;
    case u'*':
        result = percentage ? a.decimalNumberByMultiplyingBy(b.decimalNumberByDividingBy(hundred()))
                            : a.decimalNumberByMultiplyingBy(b, m_decimalOperationHandler);
        break;
    case u'^':
        result = DecimalRaiseToPower(a, b);
        break;
    default:
        return std::nullopt;
    }
    // The combined operand carries no postfix, so a percentage mark never outlives the
    // operation it took part in. Its text is descriptive only and made when asked for.
    return OperandExpressionResult::combined(result);
}
