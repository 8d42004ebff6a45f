#pragma once
// Helpers of the report tests: a GUI application for fonts and painting, report lines written
// in code, and the texts of a prepared report by page and region.

#include "calc/reportlines.h"
#include "output/report/preparedreport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelvo::test {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "report_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Before the program's static objects go.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

// A heading row of chapter `code` followed by its article rows.
inline void addChapter(ReportLines& lines, const std::string& code, const std::string& name,
                       std::vector<ReportLine> rows, double total = 0)
{
    ReportLine heading;
    heading.H1 = true;
    heading.ID = heading.RACINE = code;
    heading.TITRE = name;
    heading.CHAPITRE = std::stoi(code);
    lines.lot1.push_back(heading);
    for (ReportLine& row : rows) {
        row.RACINE = code;
        row.CHAPITRE = heading.CHAPITRE;
        row.SHOWFLAG = true;
        if (!row.ID.empty() && row.ID.back() >= 'A' && row.ID.back() <= 'Z')
            row.PARENT = row.ID.substr(0, row.ID.size() - 1);
        lines.lot1.push_back(row);
    }
    lines.chapterTotals[static_cast<std::size_t>(heading.CHAPITRE)] = total;
}

inline ReportLine article(const std::string& id, double qte, double pu, const std::string& unit = "u", int actif = 1)
{
    ReportLine row;
    row.ID = id;
    row.TITRE = "Article " + id;
    row.QTE = qte;
    row.PU = pu;
    row.UNITE = unit;
    row.ACTIF = actif;
    row.TOTAL = qte * pu * actif;
    return row;
}

// Texts of one region, by their left edge in millimetres (rounded).
using RegionTexts = std::map<int, std::string>;

inline RegionTexts regionTexts(const report::PreparedPage& page, int region)
{
    RegionTexts texts;
    for (const report::PreparedItem& item : page.items)
        if (const auto* t = std::get_if<report::PreparedText>(&item); t && t->region == region)
            texts[static_cast<int>(std::lround(t->rect.left()))] = t->text().toStdString();
    return texts;
}

// Every text of the page, in drawing order.
inline std::vector<std::string> pageTexts(const report::PreparedPage& page)
{
    std::vector<std::string> texts;
    for (const report::PreparedItem& item : page.items)
        if (const auto* t = std::get_if<report::PreparedText>(&item))
            texts.push_back(t->text().toStdString());
    return texts;
}

inline bool pageHas(const report::PreparedPage& page, const std::string& text)
{
    for (const std::string& t : pageTexts(page))
        if (t == text)
            return true;
    return false;
}

inline bool reportContains(const report::PreparedReport& report, const std::string& part)
{
    for (const report::PreparedPage& page : report.pages)
        for (const std::string& t : pageTexts(page))
            if (t.find(part) != std::string::npos)
                return true;
    return false;
}

} // namespace kelvo::test
