/*
 * Sorts a script identifier into a kind and, for V, S, R and L, parses its number. Exact keywords
 * are tried first, then the road fields by a comparison padded to eight characters, then the first
 * letter. The script hosts switch on the resulting kind to choose a binding factory.
 */
#include "scriptidentifiers.h"

#include <array>
#include <climits>
#include <string>

namespace kelvo {

namespace {

struct RoadName {
    std::string_view padded;
    RoadField field;
};

// Each padded name is exactly kRoadNameWidth characters long, so it can be compared with the
// padded identifier as a whole.
constexpr std::array<RoadName, 5> kRoadNames{{
    {"T_PROFIL", RoadField::PROFIL},
    {"T_FAMI  ", RoadField::FAMI},
    {"T_TYPE  ", RoadField::TYPE},
    {"T_LARG  ", RoadField::LARG},
    {"T_LONG  ", RoadField::LONG},
}};

constexpr std::size_t kRoadNameWidth = 8;
constexpr std::size_t kMaxNumberLength = 10;

} // namespace

ScriptIdentifier classifyScriptIdentifier(std::string_view name)
{
    ScriptIdentifier identifier;
    if (name == "P") {
        identifier.kind = IdentifierKind::Trigger;
    } else if (name == "M") {
        identifier.kind = IdentifierKind::ChangedList;
    } else if (name == "PROJET") {
        identifier.kind = IdentifierKind::ProjectKind;
    } else if (name == "PI") {
        identifier.kind = IdentifierKind::Pi;
    }
    // A matched keyword returns at once. An empty name also stops here, because name.front() below
    // would be undefined on it.
    if (identifier.kind != IdentifierKind::Other || name.empty())
        return identifier;

    // "T_FAMI" pads to "T_FAMI  " and matches. "T_LARGEUR" cuts to "T_LARGEU" and matches nothing,
    // then falls to Other through 'T'.
    std::string padded(name.substr(0, kRoadNameWidth));
    padded.resize(kRoadNameWidth, ' ');
    for (const RoadName& road : kRoadNames)
        if (padded == road.padded) {
            identifier.kind = IdentifierKind::Road;
            identifier.field = road.field;
            return identifier;
        }

    switch (name.front()) {
    case 'V':
        identifier.kind = IdentifierKind::Variable;
        break;
    case 'S':
        identifier.kind = IdentifierKind::Sum;
        break;
    case 'R':
        identifier.kind = IdentifierKind::Result;
        break;
    case 'L':
        identifier.kind = IdentifierKind::LockState;
        break;
    default:
        return identifier;
    }
    const std::string_view rest = name.substr(1);
    // At most ten digits keeps the value under 10^10, so the long long accumulation below cannot
    // overflow before the INT_MAX check.
    identifier.validNumber = !rest.empty() && rest.size() <= kMaxNumberLength;
    for (char c : rest)
        if (c < '0' || c > '9')
            identifier.validNumber = false;
    if (identifier.validNumber) {
        long long number = 0;
        for (char c : rest)
            number = number * 10 + (c - '0');
        // "V2147483648" is rejected and "V007" gives 7. The number is only stored when the digits
        // were valid.
        identifier.validNumber = number <= INT_MAX;
        identifier.number = number;
    }
    return identifier;
}

} // namespace kelvo
