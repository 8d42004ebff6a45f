/*
 * Loads and saves the two price-index tables, TP01 and TP09, and looks up values in them.
 * parseIndices parses the bytes through parseXmlDocument, which requires an <indices> root.
 * readTable then writes the file's items over a copy of the caller's tables, in position order. A
 * bad value throws before the copy is returned, so the caller's tables are never partly
 * overwritten. indicesXml lists each table's non-zero positions through XmlWriter. writeIndices
 * passes that text to writeFileAtomically.
 */
#include "indices.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "xmlfile.h"
#include "xmlwriter.h"

#include <cmath>

namespace kelvo {

double valueAtDate(const IndexTable& table, std::string_view date)
{
    // Linear scan in position order, so the first match wins. The comparison is on exact text, so
    // "2008-1" does not find "2008-01".
    for (const TIndice& entry : table)
        if (entry.date == date)
            return entry.valeur;
    return 0.0;
}

double latestValue(const IndexTable& table)
{
    // Position 0 is left out of the scan and used only as the fallback. A table that is all zero
    // therefore yields 0.
    for (int k = 255; k >= 1; --k)
        if (table[k].valeur != 0.0)
            return table[k].valeur;
    return table[0].valeur;
}

namespace {

void readTable(const pugi::xml_node& tableElement, IndexTable& table, const std::string& fileName)
{
    int position = 0;
    for (pugi::xml_node item : ElementsFrom(tableElement, "item")) {
        // Items after the 256th are dropped silently, since positions run 0..255.
        if (position > 255)
            break;
        std::string valueText = elementText(item.child("valeur"));
        auto value = parseDecimal(valueText);
        // Both fields are written only after the value passes this check. A failing item therefore
        // leaves its position unchanged, and the throw discards the whole copy.
        if (!value || !std::isfinite(*value) || std::fabs(*value) > kLargestIndexValue)
            throw Error("Le fichier \"" + shownInMessage(fileName) +
                        "\" contient une valeur d'indice qui n'est pas un nombre raisonnable : \"" +
                        shownInMessage(valueText, 60) + "\" (élément <" + tableElement.name() + ">).");
        table[position].date = elementText(item.child("date"));
        table[position].valeur = *value;
        ++position;
    }
}

void writeTable(XmlWriter& writer, const char* name, const IndexTable& table)
{
    writer.open(name);
    // Only positions 0..254 are written. Zero values count as empty entries and produce no item.
    for (int k = 0; k <= 254; ++k) {
        if (table[k].valeur == 0.0)
            continue;
        writer.open("item");
        writer.leaf("date", table[k].date);
        // Two decimals, no padding: the width the old layout gave is stripped.
        writer.leaf("valeur", formatFixed(table[k].valeur, 2));
        writer.close();
    }
    writer.close();
}

} // namespace

IndexTables parseIndices(std::string_view bytes, const std::string& fileName, const IndexTables& current)
{
    pugi::xml_document document;
    parseXmlDocument(document, bytes, fileName, "indices");
    // Reading into a copy means the caller's tables are untouched if readTable throws.
    IndexTables tables = current;
    pugi::xml_node root = document.document_element();
    // A missing table element gives a null node, which reads nothing. The copy then keeps
    // `current`'s values for that table.
    readTable(root.child("tp01"), tables.TP01, fileName);
    readTable(root.child("tp09"), tables.TP09, fileName);
    return tables;
}

IndexTables readIndices(const std::string& path, const IndexTables& current)
{
    return parseIndices(readFileBytes(path), path, current);
}

std::string indicesXml(const IndexTables& tables)
{
    XmlWriter writer;
    writer.open("indices");
    writeTable(writer, "tp01", tables.TP01);
    writeTable(writer, "tp09", tables.TP09);
    writer.close();
    return writer.finish();
}

void writeIndices(const std::string& path, const IndexTables& tables)
{
    writeFileAtomically(path, indicesXml(tables));
}

} // namespace kelvo
