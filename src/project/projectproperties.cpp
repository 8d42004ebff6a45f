/*
 * Gathers the properties texts. Names, folders and the project's dates come from the global
 * record, while sizes and the price base's dates come from reading both files at call time. An
 * empty path or a missing file gives "0 Ko (0 octets)" and leaves the price base's dates empty.
 */
#include "projectproperties.h"

#include "projectfile.h"

#include "base/numbers.h"

namespace kelvo {

std::string fileSizeText(long long bytes)
{
    // Kilobytes round up: 1500 bytes gives (1500 + 1023) / 1024 = 2, so "2 Ko (1500 octets)"; 1024
    // bytes gives 1.
    const long long kilobytes = (bytes + 1023) / 1024;
    return std::to_string(kilobytes) + " Ko (" + std::to_string(bytes) + " octets)";
}

std::string indexValueText(double value)
{
    return formatWidth(value, 8, 4);
}

ProjectProperties projectProperties(const TGlobal& global)
{
    ProjectProperties p;
    p.NomProjet = global.NomProjet;
    p.RepProjet = global.RepProjet;
    p.DateCreation = global.DateCreation;
    p.DateModif = global.DateModif;
    // An empty path is never looked up.
    const auto project = global.CheminProjet.empty() ? std::nullopt : fileFacts(global.CheminProjet);
    p.TailleProjet = fileSizeText(project ? project->size : 0);

    p.NomBase = global.NomBase;
    p.RepBase = global.RepBase;
    const auto base = global.CheminBase.empty() ? std::nullopt : fileFacts(global.CheminBase);
    if (base) {
        p.DateCreationBase = formatDateTime(base->created);
        p.DateModifBase = formatDateTime(base->modified);
    }
    p.TailleBase = fileSizeText(base ? base->size : 0);
    p.IndiceTP01 = indexValueText(global.IndiceTP01);
    p.DateTP01 = global.DateTP01;
    p.IndiceTP09 = indexValueText(global.IndiceTP09);
    p.DateTP09 = global.DateTP09;
    return p;
}

} // namespace kelvo
