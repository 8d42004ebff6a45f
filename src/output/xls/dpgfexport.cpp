/*
 * Builds the single DPGF sheet from report lines and writes it to disk as .xlsx or .xls.
 * DpgfSheetBuilder walks the lines once with a running 1-based row counter. A heading line closes
 * the open chapter with its total and opens a new one, and every other line becomes an article
 * row. Each closed chapter's range is added to the lot total formula, which is placed after the
 * last chapter.
 */
#include "dpgfexport.h"

#include "xlsxoutput.h"
#include "xlswriter.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"

#include <cctype>

namespace kelvo {

namespace {

using xls::CellStyle;
using xls::HorizontalAlignment;

// Columns A to F.
enum Column { A, B, C, D, E, F };

constexpr int greyHeading = 48;
constexpr int lavenderCaption = 24;

// Style indices registered on the sheet once; sheet_ is declared before styles_ in the builder, so
// it exists when these are made.
struct Styles {
    int title, headingNumber, headingTitle, caption, letter, totalLabel, totalValue;

    explicit Styles(xls::Sheet& s)
        : title(s.style({.bold = true, .fontSize = 12})),
          headingNumber(s.style({.bold = true, .fillColour = greyHeading})),
          headingTitle(s.style({.bold = true, .alignment = HorizontalAlignment::Centre, .fillColour = greyHeading})),
          caption(s.style({.fontSize = 9, .alignment = HorizontalAlignment::Centre, .fillColour = lavenderCaption})),
          letter(s.style({.alignment = HorizontalAlignment::Centre})),
          totalLabel(s.style({.bold = true, .fontSize = 12, .alignment = HorizontalAlignment::Right})),
          totalValue(s.style({.bold = true, .fontSize = 12}))
    {
    }
};

// Text for chapter sums, e.g. (8, 12) gives "Sum(F8:F12)"; the formula parser takes SUM in any
// letter case.
std::string rangeSum(int first, int last)
{
    return "Sum(F" + std::to_string(first) + ":F" + std::to_string(last) + ")";
}

// Rows below are numbered from 1 as the spreadsheet shows them.
class DpgfSheetBuilder {
public:
    DpgfSheetBuilder(bool vierge) : sheet_("Projet"), styles_(sheet_), vierge_(vierge) {}

    // Trace with a heading first: row_ starts at 5, the heading lands on row 6, captions on row 7
    // and articles from row 8; after the loop the open chapter's total takes row_, and the lot
    // total goes two rows lower.
    xls::Sheet build(const std::vector<ReportLine>& lot1, const std::string& titre, const std::string& phase)
    {
        text(1, B, "Titre : " + titre, styles_.title);
        text(2, B, "Phase : " + phase, styles_.title);
        sheet_.setColumnWidth(B, 51);
        for (const ReportLine& line : lot1) {
            if (line.H1) {
                heading(line);
            } else {
                article(line);
            }
            ++row_;
        }
        // Closes the last chapter with the row above; if no chapter is open nothing is written on
        // this row, yet the lot total still moves two rows down.
        chapterTotal(row_ - 1);
        row_ += 2;
        text(row_, E, "Montant Total lot HT", styles_.totalLabel);
        if (lotFormula_.empty())
            sheet_.setNumber(row_ - 1, F, 0, styles_.totalValue);
        else
            sheet_.setFormula(row_ - 1, F, lotFormula_, styles_.totalValue);
        sheet_.computeFormulas();
        // The sheet is moved out, so build runs once per builder.
        return std::move(sheet_);
    }

private:
    void text(int row, int column, const std::string& value, int style = 0)
    {
        // Rows here are 1-based while the sheet takes 0-based rows, hence row - 1.
        sheet_.setText(row - 1, column, value, style);
    }

    void heading(const ReportLine& line)
    {
        // While row_ is still 5, which happens only for a heading as the very first line, neither
        // a total nor a blank row comes first; later, chapterTotal writes only if a chapter is
        // open, and a blank row follows before the heading.
        if (row_ > 5) {
            chapterTotal(row_ - 1);
            ++row_;
        }
        ++row_;
        text(row_, A, line.ID, styles_.headingNumber);
        text(row_, B, line.TITRE, styles_.headingTitle);
        // Styled blanks carry the grey fill across the merged B:F span.
        for (int c = C; c <= F; ++c)
            sheet_.setBlank(row_ - 1, c, styles_.headingTitle);
        sheet_.merge({row_ - 1, row_ - 1, B, F});
        ++row_;
        const char* captions[] = {"N°Prix", "LIBELLE", "Quantité", "Unité", "Prix Unitaire"};
        // Indexed by the Column enum, so A to E take the five captions and F gets a styled blank.
        for (int c = A; c <= E; ++c)
            text(row_, c, captions[c], styles_.caption);
        sheet_.setBlank(row_ - 1, F, styles_.caption);
        firstRow_ = row_ + 1;
        chapterOpen_ = true;
    }

    void article(const ReportLine& line)
    {
        const bool subLine = !line.PARENT.empty();
        if (subLine)
            text(row_, A, line.ID.substr(line.ID.size() - 1), styles_.letter);
        else
            text(row_, A, line.ID);
        text(row_, B, line.TITRE);
        // Half to even: 2.5 rounds to 2 and 3.5 to 4.
        const double quantity = roundHalfEven(line.QTE, 0);
        if (line.ACTIF == 0)
            return;
        if (!subLine && quantity == 0 && line.PU == 0)
            return;
        // Since -0.0 == 0 is true, a negative zero is written as plain 0.
        sheet_.setNumber(row_ - 1, C, quantity == 0 ? 0.0 : quantity);
        text(row_, D, line.UNITE);
        if (!vierge_)
            sheet_.setNumber(row_ - 1, E, parseDecimal(formatFixed(line.PU, 2)).value_or(0));
        const std::string r = std::to_string(row_);
        sheet_.setFormula(row_ - 1, F, "=C" + r + "*E" + r);
    }

    // The total of the open chapter on the current row; its range joins the lot total.
    void chapterTotal(int lastRow)
    {
        if (!chapterOpen_)
            return;
        text(row_, E, "Montant Chapitre HT", styles_.totalLabel);
        sheet_.setFormula(row_ - 1, F, "=" + rangeSum(firstRow_, lastRow), styles_.totalValue);
        // Each closed chapter adds its range, giving e.g. "=Sum(F8:F12)+Sum(F16:F20)".
        lotFormula_ += (lotFormula_.empty() ? "=" : "+") + rangeSum(firstRow_, lastRow);
        chapterOpen_ = false;
    }

    xls::Sheet sheet_;
    Styles styles_;
    bool vierge_;
    int row_ = 5;
    int firstRow_ = 0;
    bool chapterOpen_ = false;
    std::string lotFormula_;
};

} // namespace

xls::Sheet DPGFSheet(const std::vector<ReportLine>& lot1, const std::string& titre, const std::string& phase,
                     bool vierge)
{
    return DpgfSheetBuilder(vierge).build(lot1, titre, phase);
}

bool isXlsxFileName(const std::string& fileName)
{
    // Compares the last five characters lower-cased: "Devis.XLSX" matches, and a name under five
    // characters never does.
    if (fileName.size() < 5)
        return false;
    std::string end = fileName.substr(fileName.size() - 5);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".xlsx";
}

bool ExportDPGFToExcel(const std::vector<ReportLine>& lot1, const std::string& fileName, const std::string& titre,
                       const std::string& phase, bool vierge, std::string& error)
{
    // The sheet is built before anything is written, so a failure while building leaves the target
    // file untouched; a kelvo::Error keeps its own message, while other exceptions get the file
    // name prepended.
    try {
        xls::Sheet sheet = DPGFSheet(lot1, titre, phase, vierge);
        writeFileAtomically(fileName, isXlsxFileName(fileName) ? xls::writeXlsx(sheet) : xls::writeXls(sheet));
        return true;
    } catch (const Error& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = "Impossible de créer le fichier \"" + fileName + "\" : " + e.what() + ".";
    }
    return false;
}

} // namespace kelvo
