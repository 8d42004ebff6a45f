/*
 * Turns the report lines into the named data sets a report template reads: a "lot1" set with one
 * row per lot line, each row carrying its chapter's total, and a one-row "Vars" set. Data set
 * names and field names are matched without regard to letter case.
 */
#include "reportdata.h"

#include "calc/reportlines.h"

#include <algorithm>
#include <cctype>

namespace kelvo::report {

namespace {

// Compares byte by byte after tolower, so "Lot1" matches "lot1". Names of different lengths never
// match.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

DataSet::DataSet(std::string name, std::vector<std::string> fields) : name_(std::move(name)), fields_(std::move(fields))
{
}

// Returns -1 when no field name matches.
int DataSet::fieldIndex(std::string_view field) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i], field))
            return static_cast<int>(i);
    return -1;
}

// Pads a short row with default values, or cuts a long one, so every row holds exactly one value
// per field.
void DataSet::addRow(std::vector<script::Value> values)
{
    values.resize(fields_.size());
    rows_.push_back(std::move(values));
}

const DataSet* ReportData::find(std::string_view name) const
{
    for (const DataSet& set : sets)
        if (sameName(set.name(), name))
            return &set;
    return nullptr;
}

ReportData makeReportData(const ReportLines& lines)
{
    ReportData data;
    DataSet lot1("lot1", {"ID", "PARENT", "TITRE", "QTE", "UNITE", "PU", "TOTAL", "BOR", "DPG", "RACINE", "PG",
                          "DESCRIPTION", "FORMULE", "SHOWFLAG", "ACTIF", "FORMULE_COEF", "PC", "H1", "TOTALCHAPITRE"});
    for (const ReportLine& l : lines.lot1)
        lot1.addRow({l.ID, l.PARENT, l.TITRE, l.QTE, l.UNITE, l.PU, l.TOTAL, l.BOR, l.DPG, l.RACINE, l.PG,
                     l.DESCRIPTION, l.FORMULE, l.SHOWFLAG, l.ACTIF, l.FORMULE_COEF, l.PC, l.H1,
                     lines.chapterTotal(l.CHAPITRE)});
    DataSet vars("Vars", {"titre", "phase", "lot", "totallot"});
    vars.addRow({lines.Vars.titre, lines.Vars.phase, lines.Vars.lot, lines.lotTotal});
    data.sets.push_back(std::move(lot1));
    data.sets.push_back(std::move(vars));
    return data;
}

} // namespace kelvo::report
