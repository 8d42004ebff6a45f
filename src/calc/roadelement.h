#pragma once
// One road element of a profile: a row of the road-element table. The engine owns the table;
// the main program reads its current row through T_PROFIL, T_FAMI, T_TYPE, T_LARG, T_LONG.

#include "base/numbers.h"
#include "currentroadelement.h"

#include <string>

namespace kelvo {

struct RoadElementRow {
    int ID = 0;
    std::string PROFIL;         // "PROFIL" + profile number
    std::string FAMI;           // "Voirie", "Bordure" or "Reseau"
    std::string TYPE;           // type code, "V" + a variable number
    double LARG = 0.0;          // width (metres), diameter, or 1
    double LONG = 0.0;          // length of application of the profile, metres
    std::string IMAGE;          // schema slot showing the element

    bool operator==(const RoadElementRow&) const = default;
};

// A field of a row as the main program reads it through T_PROFIL ... T_LONG (numbers in their
// shortest form: "3.5", "120").
inline std::string roadFieldText(const RoadElementRow& row, RoadField field)
{
    switch (field) {
    case RoadField::PROFIL:
        return row.PROFIL;
    case RoadField::FAMI:
        return row.FAMI;
    case RoadField::TYPE:
        return row.TYPE;
    case RoadField::LARG:
        return formatShortest(row.LARG);
    case RoadField::LONG:
        return formatShortest(row.LONG);
    }
    return {};
}

} // namespace kelvo
