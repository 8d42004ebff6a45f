#pragma once
// Runs a template over its datasets and lays out the pages.
//
// Order of printing: the page header (not on the first page when the template says so), the
// data header once, then for each row of the master band's dataset: when the group condition's
// value changes, the previous group's footer, then the group header with its child band (kept
// together with the first data row when asked); the data row; after the last row the last
// group footer and the report summary. Every page ends with the column footer right below its
// last band and the page footer at the bottom. While a group goes on, a new page starts with
// its header again when the header asks to be reprinted. A band never splits, unless it is a
// stretched band allowed to continue on the next page.
//
// Scripts (the calculation language) run before their band or object prints. They read the
// current row's fields as <dataset>_<FIELD> (lot1_ID, Vars_titre), the run's variables by name
// (declared in the template, they keep their values across the whole run, both passes
// included), FinalPass (false in the first of two passes), Page, TotalPages and Line (the data
// row's number), and set Text and Visible of the object (Visible of the band in a band script).
//
// Two passes: the first counts the pages so that [TotalPages#] is known on every page of the
// second.

#include "preparedreport.h"
#include "reportdata.h"
#include "reporttemplate.h"

namespace kelvo::report {

// Throws kelvo::Error (French, naming the template and the band or object) when a script does
// not compile or fails, or a placeholder names a dataset, field or variable that does not exist.
PreparedReport prepareReport(const ReportTemplate& report, const ReportData& data);

} // namespace kelvo::report
