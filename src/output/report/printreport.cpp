/*
 * Joins the application folder and the template name into one path, reads that template, builds
 * the report data from the lot's lines and prepares the report from both.
 */
#include "printreport.h"

#include "reportdata.h"
#include "reportengine.h"
#include "reporttemplate.h"

#include "calc/reportlines.h"

#include <filesystem>

namespace kelvo::report {

PreparedReport prepareTemplate(const std::string& appDir, const std::string& templateName, const ReportLines& lines)
{
    const std::string path = (std::filesystem::path(appDir) / templateName).string();
    const ReportTemplate report = readTemplate(path);
    const ReportData data = makeReportData(lines);
    return prepareReport(report, data);
}

} // namespace kelvo::report
