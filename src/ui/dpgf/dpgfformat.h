#pragma once
// How the DPGF shows its numbers: quantities ",#.##" (grouped, at most two decimals, nothing for
// zero), money ",0.00;-,0.00" (grouped, two decimals). "." is the decimal separator.

#include <QString>

#include <string_view>

namespace kelvo {

QString quantityText(double quantity, std::string_view groupSeparator);
QString moneyText(double amount, std::string_view groupSeparator);

} // namespace kelvo
