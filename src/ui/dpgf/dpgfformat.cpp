#include "dpgfformat.h"

#include "calc/totals.h"

#include "base/numbers.h"

namespace kelvo {

QString quantityText(double quantity, std::string_view groupSeparator)
{
    // "#" places: nothing at all for zero, no trailing zero decimals, no lone separator.
    if (roundHalfEven(quantity, 2) == 0.0)
        return {};
    std::string text = formatGrouped(quantity, 2, groupSeparator);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return QString::fromStdString(text);
}

QString moneyText(double amount, std::string_view groupSeparator)
{
    return QString::fromStdString(formatMoney(amount, groupSeparator));
}

} // namespace kelvo
