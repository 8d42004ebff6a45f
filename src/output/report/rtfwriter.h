#pragma once
// The RTF form of a prepared report: each page region (the place one band took) becomes one
// table row of exact height whose cells follow the edges of what the band drew; texts go in
// their cells with their font, size, weight, colour and alignment, rules become cell borders,
// fills cell shading. Gaps between regions become blank paragraphs of the same height, and
// every report page ends with a page break.

#include "preparedreport.h"

#include <string>

namespace kelvo::report {

std::string rtfDocument(const PreparedReport& report);

// Writes the RTF safely (temporary file, then rename). Throws kelvo::Error (French, naming the
// file) when it cannot be written.
void writeRtf(const PreparedReport& report, const std::string& path);

} // namespace kelvo::report
