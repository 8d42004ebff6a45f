#pragma once
// The named datasets a template reads: `lot1` (the report lines) and `Vars` (the one header
// row). Field names compare without regard to letter case, as template authors expect.
//
// Beside the report lines' own fields, `lot1` carries TOTALCHAPITRE (the row's chapter total)
// and `Vars` carries totallot (the lot total): the totals step's own figures, so the printed
// totals are exactly those on screen.

#include "script/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
struct ReportLines;
}

namespace kelvo::report {

class DataSet {
public:
    DataSet(std::string name, std::vector<std::string> fields);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& fields() const { return fields_; }
    // -1 when the dataset has no such field.
    int fieldIndex(std::string_view field) const;

    void addRow(std::vector<script::Value> values);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const script::Value& value(int row, int field) const { return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(field)]; }

private:
    std::string name_;
    std::vector<std::string> fields_;
    std::vector<std::vector<script::Value>> rows_;
};

struct ReportData {
    std::vector<DataSet> sets;
    // nullptr when there is no dataset of that name (letter case ignored).
    const DataSet* find(std::string_view name) const;
};

// `lot1` and `Vars` from the report lines of the current lot.
ReportData makeReportData(const ReportLines& lines);

} // namespace kelvo::report
