// Reading the calculation model "initV2.xml".

#include "base/error.h"
#include "pricebase/calculationmodelfile.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// Wraps the body in an <init> root with an XML declaration. The file name is passed so that error
// messages can quote it.
std::unique_ptr<CalculationModel> parse(const std::string& body)
{
    return parseCalculationModel("<?xml version=\"1.0\"?><init>" + body + "</init>", "initV2.xml");
}

} // namespace

TEST(CalculationModelFile, ReadsEveryTable)
{
    auto model = parse(R"(
        <default><item><var>12</var><val>1</val></item><item><var>13</var><val>-4</val></item></default>
        <parents><item><var>40</var><child>41</child><child>42</child></item></parents>
        <declenche_calcul>
            <desc><var>40</var></desc><asc><var>41</var><var>42</var></asc><general><var>43</var></general>
            <link><item><ev>60</ev><lv>1</lv></item><item><ev>2510</ev><lv>2</lv></item></link>
        </declenche_calcul>
        <procedures_calcul>
            <procedure><name>CALC1</name><pas>V1:=V2;</pas></procedure>
            <procedure><name>CALC2</name><pas><![CDATA[CALC1; if V3 < 2 then V3:=1;]]></pas></procedure>
        </procedures_calcul>
        <program_principal>begin CALC2; end.</program_principal>
        <calculs_ascendants><item><var>100</var><n>101</n><n>102</n></item></calculs_ascendants>
        <dpgf><sommes><item>S5=V12*V13</item><item>R7=V1</item><item>S8 = V2 = V3</item></sommes></dpgf>)");
    // On a failure the model comes back with complete false and error set, not as a throw.
    ASSERT_TRUE(model->complete) << model->error;
    EXPECT_EQ(model->variables[12].defaultValue, 1);
    EXPECT_EQ(model->variables[13].defaultValue, -4);
    EXPECT_EQ(model->variables[41].parent, 40);
    EXPECT_EQ(model->variables[42].parent, 40);
    // Variable 40 is a parent but is named nowhere as a child, so its own parent stays 0.
    EXPECT_EQ(model->variables[40].parent, 0);
    EXPECT_TRUE(model->variables[40].declDesc);
    EXPECT_FALSE(model->variables[40].declAsc);
    EXPECT_TRUE(model->variables[42].declAsc);
    EXPECT_TRUE(model->variables[43].declGen);
    // Each link item marks its ev variable liee and is kept in file order.
    EXPECT_TRUE(model->variables[60].liee);
    ASSERT_EQ(model->links.size(), 2U);
    EXPECT_EQ(model->links[1].lv, 2);
    EXPECT_EQ(model->links[1].ev, 2510);
    ASSERT_EQ(model->procedures.size(), 2U);
    EXPECT_EQ(model->procedures[1].name, "CALC2");
    EXPECT_EQ(model->procedures[1].text, "CALC1; if V3 < 2 then V3:=1;");
    EXPECT_EQ(model->mainProgram, "begin CALC2; end.");
    ASSERT_EQ(model->ascendingRows.size(), 1U);
    EXPECT_EQ(model->ascendingRows[0].target, 100);
    EXPECT_EQ(model->ascendingRows[0].sources, (std::vector<int>{101, 102}));
    // The number runs from the second character to the first '='. Only that first '=' splits, so
    // "S8 = V2 = V3" keeps " V2 = V3" with its leading space.
    EXPECT_EQ(model->sumExpressions[5], "V12*V13");
    EXPECT_EQ(model->sumExpressions[7], "V1"); // the first character is not examined
    EXPECT_EQ(model->sumExpressions[8], " V2 = V3");
}

TEST(CalculationModelFile, MissingChildrenReadNothing)
{
    // With every table absent, reading succeeds and leaves everything empty or zero.
    auto model = parse("");
    EXPECT_TRUE(model->complete);
    EXPECT_TRUE(model->links.empty());
    EXPECT_TRUE(model->mainProgram.empty());
}

TEST(CalculationModelFile, ListsStartAtTheFirstElementOfTheirKindAndTakeEveryFollowingSibling)
{
    // <note> comes before the first <item> and is ignored, while <autre> after it counts. Likewise
    // <x> before the first <var> is ignored and <y> after it is taken.
    auto model = parse("<default><note>texte</note><item><var>1</var><val>5</val></item>"
                       "<autre><var>2</var><val>6</val></autre></default>"
                       "<declenche_calcul><desc><x>9</x><var>3</var><y>4</y></desc></declenche_calcul>");
    ASSERT_TRUE(model->complete) << model->error;
    EXPECT_EQ(model->variables[1].defaultValue, 5);
    EXPECT_EQ(model->variables[2].defaultValue, 6);
    EXPECT_FALSE(model->variables[9].declDesc);
    EXPECT_TRUE(model->variables[3].declDesc);
    EXPECT_TRUE(model->variables[4].declDesc);
}

TEST(CalculationModelFile, EntriesOutsideTheTablesAreIgnored)
{
    // Variables outside 1..5000 are skipped: 0 and 5001 here, while 5000 is kept. The same goes
    // for parent 6000, child 0, general -1, link ev 9000 (the whole link), ascending target 7000
    // (the whole row) and source 5001. Sum numbers outside 1..400 (0, 401) are skipped.
    auto model = parse("<default><item><var>0</var><val>5</val></item><item><var>5001</var><val>5</val></item>"
                       "<item><var>5000</var><val>7</val></item></default>"
                       "<parents><item><var>6000</var><child>10</child></item>"
                       "<item><var>20</var><child>0</child><child>21</child></item></parents>"
                       "<declenche_calcul><general><var>-1</var></general>"
                       "<link><item><ev>9000</ev><lv>1</lv></item></link></declenche_calcul>"
                       "<calculs_ascendants><item><var>7000</var><n>1</n></item>"
                       "<item><var>30</var><n>31</n><n>5001</n><n>32</n></item></calculs_ascendants>"
                       "<dpgf><sommes><item>S0=1</item><item>S401=1</item><item>S400=2</item></sommes></dpgf>");
    ASSERT_TRUE(model->complete) << model->error;
    EXPECT_EQ(model->variables[5000].defaultValue, 7);
    EXPECT_EQ(model->variables[10].parent, 0);
    EXPECT_EQ(model->variables[21].parent, 20);
    EXPECT_TRUE(model->links.empty());
    ASSERT_EQ(model->ascendingRows.size(), 1U);
    EXPECT_EQ(model->ascendingRows[0].sources, (std::vector<int>{31, 32}));
    EXPECT_EQ(model->sumExpressions[400], "2");
}

TEST(CalculationModelFile, CapacitiesOfLinksProceduresAndAscendingRows)
{
    // 11 links, 260 procedures and 260 rows of 300 sources, each one past a capacity.
    std::string links, procedures, rows, sources;
    for (int k = 1; k <= 11; ++k)
        links += "<item><ev>" + std::to_string(100 + k) + "</ev><lv>" + std::to_string(k) + "</lv></item>";
    for (int k = 1; k <= 260; ++k)
        procedures += "<procedure><name>P" + std::to_string(k) + "</name><pas/></procedure>";
    for (int k = 1; k <= 300; ++k)
        sources += "<n>" + std::to_string(k) + "</n>";
    for (int k = 1; k <= 260; ++k)
        rows += "<item><var>" + std::to_string(1000 + k) + "</var>" + sources + "</item>";
    auto model = parse("<declenche_calcul><link>" + links + "</link></declenche_calcul><procedures_calcul>" +
                       procedures + "</procedures_calcul><calculs_ascendants>" + rows + "</calculs_ascendants>");
    ASSERT_TRUE(model->complete) << model->error;
    // At most 10 links, 256 procedures, 256 ascending rows and 256 sources per row are kept.
    ASSERT_EQ(model->links.size(), 10U);
    EXPECT_EQ(model->links[9].ev, 110);
    EXPECT_TRUE(model->variables[110].liee);
    EXPECT_FALSE(model->variables[111].liee); // the eleventh item is ignored entirely
    EXPECT_EQ(model->procedures.size(), 256U);
    EXPECT_EQ(model->procedures[255].name, "P256");
    EXPECT_EQ(model->ascendingRows.size(), 256U);
    EXPECT_EQ(model->ascendingRows[255].sources.size(), 256U);
}

// A 0 ends an ascending row (its sources) and the table (as a target); numbers outside 1..5000
// other than 0 are only skipped.
TEST(CalculationModelFile, AZeroEndsAnAscendingRowAndATargetZeroEndsTheTable)
{
    // Row 40: 2, then 0 ends it, so {2}. Row 50: 0 first, so it is empty. Row 60: 6000 is skipped,
    // then 61, then 0 ends it, so {61}. Target 0 ends the table, so row 70 is never read and three
    // rows remain.
    auto model = parse("<calculs_ascendants>"
                       "<item><var>40</var><n>2</n><n>0</n><n>41</n></item>"
                       "<item><var>50</var><n>0</n><n>51</n></item>"
                       "<item><var>60</var><n>6000</n><n>61</n><n>0</n><n>62</n></item>"
                       "<item><var>0</var><n>1</n></item>"
                       "<item><var>70</var><n>71</n></item>"
                       "</calculs_ascendants>");
    ASSERT_TRUE(model->complete) << model->error;
    ASSERT_EQ(model->ascendingRows.size(), 3U);
    EXPECT_EQ(model->ascendingRows[0].sources, (std::vector<int>{2}));
    EXPECT_TRUE(model->ascendingRows[1].sources.empty());
    EXPECT_EQ(model->ascendingRows[2].sources, (std::vector<int>{61}));
}

TEST(CalculationModelFile, SumItemsWithoutAnEqualsSignAfterTheFirstCharacterAreSkipped)
{
    // "S5" has no '=', and in "=S6" the '=' is the first character. Both are skipped, so entry 5
    // stays empty.
    auto model = parse("<dpgf><sommes><item>S5</item><item>=S6</item><item>S9=V1</item></sommes></dpgf>");
    ASSERT_TRUE(model->complete) << model->error;
    EXPECT_EQ(model->sumExpressions[9], "V1");
    EXPECT_EQ(model->sumExpressions[5], "");
}

TEST(CalculationModelFile, ANumberThatDoesNotConvertStopsTheReadingAndKeepsWhatWasRead)
{
    struct Case {
        const char* body;
        const char* text; // quoted in the message
    };
    // Failing texts: a non-digit, a number too large to convert, an empty number before '='
    // (quoted as ""), and "x".
    const Case cases[] = {
        {"<parents><item><var>40</var><child>4x</child></item></parents>", "\"4x\""},
        {"<parents><item><var>40</var><child>99999999999</child></item></parents>", "\"99999999999\""},
        {"<parents><item><var>40</var></item></parents><dpgf><sommes><item>S=V1</item></sommes></dpgf>", "\"\""},
        {"<dpgf><sommes><item>S5=V1</item><item>Sx=V2</item><item>S6=V3</item></sommes></dpgf>", "\"x\""},
    };
    for (const Case& c : cases) {
        auto model = parse(std::string("<default><item><var>12</var><val>3</val></item></default>") + c.body +
                           "<program_principal>jamais lu</program_principal>");
        EXPECT_FALSE(model->complete) << c.body;
        EXPECT_NE(model->error.find(c.text), std::string::npos) << model->error;
        EXPECT_NE(model->error.find("initV2.xml"), std::string::npos) << model->error;
        // Tables read before the failing number keep their values.
        EXPECT_EQ(model->variables[12].defaultValue, 3);
    }
    // Items before the failing one are kept. The item after it, S6, is never read.
    auto model = parse("<dpgf><sommes><item>S5=V1</item><item>Sx=V2</item><item>S6=V3</item></sommes></dpgf>");
    EXPECT_EQ(model->sumExpressions[5], "V1");
    EXPECT_EQ(model->sumExpressions[6], "");
    auto stopped = parse("<default><item><var>1</var><val>1</val></item><item><var>2</var><val>a</val></item>"
                         "</default><program_principal>begin end.</program_principal>");
    EXPECT_EQ(stopped->variables[1].defaultValue, 1);
    EXPECT_EQ(stopped->mainProgram, ""); // read after the failing number
}

TEST(CalculationModelFile, MalformedFilesAreRefused)
{
    // Input that is not well-formed XML throws Error instead of returning an incomplete model.
    for (const char* text : {"", "<init><default>", "pas du XML"})
        EXPECT_THROW(parseCalculationModel(text, "initV2.xml"), Error) << text;
}
