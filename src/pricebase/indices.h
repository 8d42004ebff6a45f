#pragma once
// The two index tables TP01 and TP09 (positions 0..255) and their file "indices.xml":
//   <indices><tp01><item><date>2008-01</date><valeur>612.30</valeur></item>...</tp01>
//            <tp09>...</tp09></indices>

#include "base/fixedtable.h"
#include "tindice.h"

#include <string>
#include <string_view>

namespace kelvo {

using IndexTable = FixedTable<TIndice, 0, 255>;

struct IndexTables {
    IndexTable TP01;
    IndexTable TP09;
};

// Value of the first entry whose date text is exactly `date`; 0 when none.
double valueAtDate(const IndexTable& table, std::string_view date);

// Searching from position 255 down to 1, the first non-zero value; else position 0's.
double latestValue(const IndexTable& table);

// Index values larger than this (either sign) are refused when read.
inline constexpr double kLargestIndexValue = 1e12;

// Reads the file over a copy of `current`: the k-th item of a table (from the first
// "item" onwards, at most 256) sets position k; later positions keep their content; a
// missing table element reads nothing. Throws kelvo::Error (French, naming the file) for
// a malformed file or a value that is not a number or beyond kLargestIndexValue; the caller's tables are untouched.
IndexTables readIndices(const std::string& path, const IndexTables& current);
IndexTables parseIndices(std::string_view bytes, const std::string& fileName, const IndexTables& current);

// The file's text: for each table, one item per position 0..254 whose value is not 0,
// the value with two decimals.
std::string indicesXml(const IndexTables& tables);
// Replaces the file safely. Throws kelvo::Error when it cannot be written.
void writeIndices(const std::string& path, const IndexTables& tables);

} // namespace kelvo
