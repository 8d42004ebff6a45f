#pragma once
// What "Propriétés" shows of the open project's two files: names, folders, dates, sizes, and the
// two construction price indices its price base refers to. Texts ready for display, gathered
// from the global record and the files when asked.

#include "base/tglobal.h"

#include <string>

namespace kelvo {

struct ProjectProperties {
    // "Vavur orozo" tab
    std::string NomProjet;
    std::string RepProjet;
    std::string DateCreation;
    std::string DateModif;
    std::string TailleProjet;
    // "Base des prix" tab
    std::string NomBase;
    std::string RepBase;
    std::string DateCreationBase; // the price-base file's own creation time ("" without a file)
    std::string DateModifBase;    // its last write
    std::string TailleBase;
    std::string IndiceTP01;
    std::string DateTP01;
    std::string IndiceTP09;
    std::string DateTP09;
};

ProjectProperties projectProperties(const TGlobal& global);

// "%d Ko (%d octets)": kilobytes rounded up, then the exact size (0 Ko (0 octets) for no file).
std::string fileSizeText(long long bytes);
// "%8.4f" with "." whatever the locale.
std::string indexValueText(double value);

} // namespace kelvo
