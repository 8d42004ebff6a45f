#pragma once
// One print job: the template read by name from the application folder, run over the report
// lines of the current lot.

#include "preparedreport.h"

#include <string>

namespace kelvo {
struct ReportLines;
}

namespace kelvo::report {

// The three templates of the "Imprimer" menu.
inline constexpr const char* kPricedDpgfTemplate = "DPGF.FR3";
inline constexpr const char* kBlankDpgfTemplate = "DPGF_VIERGE.FR3";
inline constexpr const char* kDescriptiveTemplate = "DESCRIPTIF.FR3";

// Reads `templateName` from `appDir` and prepares it over `lines`. Throws kelvo::Error (French,
// naming the template file) when the template is missing, malformed or fails.
PreparedReport prepareTemplate(const std::string& appDir, const std::string& templateName, const ReportLines& lines);

} // namespace kelvo::report
