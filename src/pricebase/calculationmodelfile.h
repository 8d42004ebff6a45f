#pragma once
// Reading "initV2.xml". The root's children are looked up by name (a missing one reads
// nothing), in this order: default, parents, declenche_calcul (desc, asc, general, link),
// procedures_calcul, program_principal, calculs_ascendants, dpgf/sommes.
// Lists are read from their first element of the named kind onwards, all following
// element siblings included. Entries naming a variable outside 1..5000 or a sum outside
// 1..400 are ignored, as are links after the tenth, procedures and ascending rows after
// the 256th and sources after the 256th of a row.
// A sums item "S5=V12*V13" gives sum 5 (the characters between the first character and
// the first "=") the expression after the "="; an item whose first "=" is not after the
// first character is skipped.

#include "calculationmodel.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

// A number text that does not convert (every number is a 32-bit decimal integer) stops
// the reading: the result keeps what was read and says so (`complete`, `error`).
// Throws kelvo::Error (French, naming the file) when the file cannot be read or is not
// well-formed XML.
std::unique_ptr<CalculationModel> readCalculationModel(const std::string& path);
std::unique_ptr<CalculationModel> parseCalculationModel(std::string_view bytes, const std::string& fileName);

} // namespace kelvo
