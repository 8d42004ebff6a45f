/*
 * Writes the engine's state after a calculation, either as one JSON document built by hand or as a
 * fixed-width text DPGF. JSON arrays put a newline before their first element and a comma and
 * newline before each later one. The text printout measures and cuts cells in UTF-8 characters,
 * not bytes. It prints lot by lot by switching the engine's current lot, which makes the engine's
 * DPGF tables describe that lot, then restores the lot that was current before.
 */
#include "calcoutput.h"

#include "base/json.h"
#include "base/numbers.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "pricebase/pricebase.h"

#include <cmath>
#include <ostream>
#include <string>

namespace kelvo::cli {

namespace {

// ---- JSON --------------------------------------------------------------------------------

const char* jsonBool(bool b)
{
    return b ? "true" : "false";
}

} // namespace

std::string roadElementsJson(const std::vector<RoadElementRow>& rows)
{
    // With no rows the result is "[" plus "\n]", an empty array.
    std::string out = "[";
    bool first = true;
    for (const RoadElementRow& row : rows) {
        out += (first ? "\n" : ",\n");
        out += "{\"ID\": " + std::to_string(row.ID) + ", \"PROFIL\": " + jsonString(row.PROFIL) +
               ", \"FAMI\": " + jsonString(row.FAMI) + ", \"TYPE\": " + jsonString(row.TYPE) +
               ", \"LARG\": " + jsonNumber(row.LARG) + ", \"LONG\": " + jsonNumber(row.LONG) +
               ", \"IMAGE\": " + jsonString(row.IMAGE) + "}";
        first = false;
    }
    return out + "\n]";
}

void printCalculationJson(const Engine& engine, std::ostream& out, const ProjectSummary* project)
{
    const PriceBase& base = engine.priceBase();
    out << "{\n";
    if (project)
        out << "\"project\": {\"kind\": " << jsonString(project->kind) << ", \"name\": " << jsonString(project->name)
            << ", \"phase\": " << jsonString(project->phase) << ", \"file\": " << jsonString(project->file)
            << ", \"base\": " << jsonString(project->base) << "},\n";
    out << "\"articles\": [";
    // Article positions run from 1 to articleCount, so base.articles is read from index 1.
    for (int i = 1; i <= base.articleCount(); ++i) {
        const TArticle& a = base.articles[i];
        out << (i > 1 ? ",\n" : "\n") << "{\"pos\": " << i << ", \"id\": " << jsonString(a.ID)
            << ", \"chapitre\": " << a.CHAPITRE << ", \"pc\": " << jsonBool(a.PC) << ", \"R\": " << jsonNumber(a.R)
            << ", \"redqte\": " << jsonBool(a.REDQTE) << ", \"sigma\": " << jsonNumber(a.SIGMA_COEF_LOTS)
            << ", \"lots\": [";
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            const TDetailLot& line = base.lots.lots[l].lines[i];
            out << (l > 1 ? ", " : "") << "{\"lot\": " << l << ", \"qte\": " << jsonNumber(line.QTE)
                << ", \"pu\": " << jsonNumber(line.PU) << ", \"actif\": " << line.ACTIF
                << ", \"coef\": " << jsonNumber(line.FORMULE_COEF)
                << ", \"montant\": " << jsonNumber(lineAmount(base, l, i)) << "}";
        }
        out << "]}";
    }
    out << "\n],\n\"lots\": [";
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        const TLot& lot = base.lots.lots[l];
        out << (l > 1 ? ",\n" : "\n") << "{\"lot\": " << l << ", \"nom\": " << jsonString(lot.name)
            << ", \"total\": " << jsonNumber(lot.total) << ", \"tp01\": " << jsonNumber(lot.totalWithoutChapter13)
            << ", \"tp09\": " << jsonNumber(lot.chapter13Total) << ", \"chapitres\": [";
        for (int c = 1; c <= PriceBase::kChapters; ++c)
            out << (c > 1 ? ", " : "") << jsonNumber(lot.chapterTotals[c]);
        out << "]}";
    }
    out << "\n],\n\"montantTP01\": " << jsonNumber(base.lots.totalWithoutChapter13)
        << ",\n\"montantTP09\": " << jsonNumber(base.lots.chapter13Total)
        << ",\n\"total\": " << jsonNumber(engine.displayedTotalValue())
        << ",\n\"totalAffiche\": " << jsonString(engine.displayedTotal()) << ",\n\"variables\": [";
    bool first = true;
    for (int n = 1; n <= CalculationData::kVariables; ++n) {
        const TVariable& v = engine.data().variables[n];
        // Only non-zero values are listed; a variable holding 0 is left out whatever its state.
        if (v.Valeur == 0)
            continue;
        out << (first ? "\n" : ",\n") << "{\"n\": " << n << ", \"valeur\": " << v.Valeur
            << ", \"etat\": " << int(v.Etat) << "}";
        first = false;
    }
    out << "\n],\n\"roadElements\": " << roadElementsJson(engine.roadElements());
    out << ",\n\"erreurs\": [";
    first = true;
    for (const ScriptFailure& failure : engine.scriptFailures()) {
        out << (first ? "\n" : ",\n") << "{\"passe\": " << jsonString(failure.passName)
            << ", \"fichier\": " << jsonString(failure.file) << ", \"message\": " << jsonString(failure.error.text())
            << "}";
        first = false;
    }
    out << "\n]\n}\n";
}

namespace {

// ---- Text --------------------------------------------------------------------------------

std::size_t characters(const std::string& utf8)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes but one
    // character.
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Cut to `width` characters (UTF-8), then padded with spaces on the right or the left.
std::string fitted(const std::string& text, std::size_t width, bool right = false)
{
    std::string cut;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // The test runs before the increment and only on lead bytes, so the cut stops at the start
        // of character width + 1 and never splits a multi-byte character. Example, width 3 and
        // "abcd": a, b, c pass with counts 0, 1, 2; d meets count 3 and stops.
        if (starts && count++ == width)
            break;
        // Line breaks become spaces so a cell can never break a table row.
        cut += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
    // min keeps the unsigned subtraction from wrapping around, giving no padding when the text
    // already fills the width.
    const std::string padding(width - std::min(width, characters(cut)), ' ');
    return right ? padding + cut : cut + padding;
}

// ",#.##": grouped, at most two decimals, no trailing zeros; empty for 0.
std::string quantityText(double q, const std::string& separator)
{
    // Trailing zeros and then a bare point are stripped: 12.50 becomes 12.5 and 3.00 becomes 3.
    std::string text = formatGrouped(q, 2, separator);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A zero quantity, including a negative zero, leaves the cell blank.
    return text == "0" || text == "-0" ? std::string() : text;
}

constexpr std::size_t kIdWidth = 11, kTitleWidth = 44, kQuantityWidth = 11, kUnitWidth = 6, kMoneyWidth = 14;
// 11 + 44 + 11 + 1 + 6 + 2 x 14 = 101 characters; the 1 is the space between quantity and unit.
constexpr std::size_t kLineWidth = kIdWidth + kTitleWidth + kQuantityWidth + 1 + kUnitWidth + 2 * kMoneyWidth;

void amountLine(std::ostream& out, const std::string& label, const std::string& amount)
{
    // The label takes every column except the last, and the amount is right-aligned in the last
    // money column.
    out << fitted(label, kLineWidth - kMoneyWidth) << fitted(amount, kMoneyWidth, true) << "\n";
}

void printLot(const Engine& engine, std::ostream& out)
{
    const DpgfTables& tables = engine.dpgf();
    const std::string& separator = engine.groupSeparator();
    const PriceBase& base = engine.priceBase();
    const int lot = base.lots.currentLot;
    const std::string name = base.lots.lots[lot].name;
    out << lotCaption(lot) << (name.empty() ? "" : " - " + name) << "\n" << std::string(kLineWidth, '=') << "\n"
        << fitted("N°", kIdWidth) << fitted("Désignation", kTitleWidth) << fitted("Qté", kQuantityWidth, true) << " "
        << fitted("Unité", kUnitWidth) << fitted("Prix unitaire", kMoneyWidth, true)
        << fitted("Total", kMoneyWidth, true) << "\n"
        << std::string(kLineWidth, '-') << "\n";
    const std::vector<MdlotRow>& rows = tables.mdlot;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const MdlotRow& row = rows[r];
        if (row.H1) {
            // A heading followed by another heading, or by nothing, is a chapter with no line in
            // this lot, so it is not printed.
            if (r + 1 >= rows.size() || rows[r + 1].H1)
                continue; // a chapter without a line in this lot
            out << "\n" << row.ID << "  " << row.TITRE << "\n";
            continue;
        }
        // Rows that have a parent row are indented two spaces under it.
        const std::string id = row.parentRow >= 0 ? "  " + row.ID : row.ID;
        out << fitted(id, kIdWidth) << fitted(row.TITRE, kTitleWidth);
        // A row with children shows only its number and title; quantity, price and total go on the
        // child rows.
        if (row.hasChildren) {
            out << "\n";
        } else {
            out << fitted(quantityText(row.QTE, separator), kQuantityWidth, true) << " " << fitted(row.UNITE, kUnitWidth)
                << fitted(row.PU == 0.0 ? "" : formatGrouped(row.PU, 2, separator), kMoneyWidth, true)
                << fitted(formatMoney(row.TOTAL(), separator), kMoneyWidth, true) << "\n";
        }
        // A chapter ends at the last row or where the next row's RACINE differs; its total is the
        // dxchapitre row whose NUMERO equals that RACINE, and no line is printed if none matches.
        const bool chapterEnds = r + 1 >= rows.size() || rows[r + 1].RACINE != row.RACINE;
        if (chapterEnds)
            for (const ChapterRow& chapter : tables.dxchapitre)
                if (chapter.NUMERO == row.RACINE)
                    amountLine(out, "  Total chapitre " + chapter.NUMERO, formatMoney(chapter.TOTAL, separator));
    }
    const TLot& totals = base.lots.lots[lot];
    out << std::string(kLineWidth, '-') << "\n";
    amountLine(out, "Total " + lotCaption(lot), formatMoney(totals.total, separator));
    amountLine(out, "  dont montant TP01", formatMoney(totals.totalWithoutChapter13, separator));
    amountLine(out, "  dont montant TP09 (chapitre 13)", formatMoney(totals.chapter13Total, separator));
    out << "\n";
}

// True once the current lot's table holds a non-heading row; a lot with only chapter headings is
// skipped.
bool listsAnArticle(const Engine& engine)
{
    for (const MdlotRow& row : engine.dpgf().mdlot)
        if (!row.H1)
            return true;
    return false;
}

} // namespace

void printDpgfText(Engine& engine, std::ostream& out, const ProjectSummary* project)
{
    if (project)
        out << "Projet : " << project->name << " - " << project->phase << "\n"
            << "Fichier : " << project->file << "\n"
            << "Base de prix : " << project->base << "\n\n";
    const int current = engine.priceBase().lots.currentLot;
    bool any = false;
    for (int lot = 1; lot <= PriceBase::kLots; ++lot) {
        // selectLot is what makes engine.dpgf() show this lot for listsAnArticle and printLot, so
        // it must come before both.
        engine.selectLot(lot);
        if (!listsAnArticle(engine))
            continue;
        printLot(engine, out);
        any = true;
    }
    // Puts back the lot that was current before the loop, so the engine ends on the same lot it
    // started on.
    engine.selectLot(current);
    if (!any)
        out << "Aucune ligne chiffrée.\n\n";
    const PriceBase& base = engine.priceBase();
    const std::string& separator = engine.groupSeparator();
    out << std::string(kLineWidth, '=') << "\n";
    amountLine(out, "Montant TP01 (tous lots)", formatMoney(base.lots.totalWithoutChapter13, separator));
    amountLine(out, "Montant TP09 (tous lots)", formatMoney(base.lots.chapter13Total, separator));
    // Unlike the lines above, this amount is the engine's own displayed-total text, used exactly
    // as the engine formats it.
    amountLine(out, "TOTAL HT", engine.displayedTotal());
}

} // namespace kelvo::cli
