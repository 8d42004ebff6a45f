#pragma once
// The road element the main program reads through T_PROFIL, T_FAMI, T_TYPE, T_LARG and
// T_LONG: the current row of the road-element table, supplied by the roads module.

#include <string>

namespace kelvo {

enum class RoadField { PROFIL, FAMI, TYPE, LARG, LONG };

class CurrentRoadElement {
public:
    virtual ~CurrentRoadElement() = default;
    // The field of the current row as text; empty when there is no current row.
    virtual std::string roadField(RoadField field) const = 0;
};

} // namespace kelvo
