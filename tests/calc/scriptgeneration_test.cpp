// The generated program texts: links script, sums script, procedure expansion.

#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/scriptgeneration.h"
#include "pricebase/pricebase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

namespace {

// Every generated script is framed by these two lines: "begin" padded with 37 blanks and "end;"
// padded with 39, each ending in a newline. The expected texts must reproduce the padding exactly.
const std::string kBegin = "begin" + std::string(37, ' ') + "\n";
const std::string kEnd = "end;" + std::string(39, ' ') + "\n";
// Only the links script opens with this declaration of T1 to T10; the sums script test puts kBegin
// first with nothing before it.
const std::string kDeclaration = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\n";

// Gives each listed position an ID of "01" followed by the position and the given formula, so
// position 7 gets ID "017". Articles not listed keep their default state.
std::unique_ptr<PriceBase> baseWithFormulas(std::initializer_list<std::pair<int, const char*>> formulas)
{
    auto base = std::make_unique<PriceBase>();
    for (auto [position, formula] : formulas) {
        base->articles[position].ID = "01" + std::to_string(position);
        base->articles[position].FORMULE = formula;
    }
    return base;
}

} // namespace

// Each case checks the one line generated for the article at position 7. A plain formula becomes
// R7:= formula; with trailing blanks and line breaks trimmed. A formula with a lower-case "begin"
// keeps only its inner text, with "result" in any letter case replaced by R7.
TEST(LinksScript, PlainAndBlockFormulasByPosition)
{
    struct Case {
        const char* formula;
        const char* line; // the article's entry, at position 7
    };
    const Case cases[] = {
        {"V12*2", "R7:=V12*2;"},
        {"begin T1:=V3*2; result:=T1+V4; end;", " T1:=V3*2; R7:=T1+V4; "},
        {"begin RESULT:=V1; Result:=V2; end;", " R7:=V1; R7:=V2; "},
        // Only the lower-case word starts a block; what comes before it is dropped.
        {"var x: double; begin result:=1; end;", " R7:=1; "},
        {"BEGIN result:=1; END;", "R7:=BEGIN result:=1; END;;"},
        // Exactly four characters are dropped, whatever they are, once the trailing blanks are.
        {"begin result:=1; end;x", " R7:=1; e"},
        {"begin\r\n  result:=V1;\r\nend;", "\r\n  R7:=V1;\r\n"},
        {"begin\r\n  result:=V1;\r\nend;\r\n", "\r\n  R7:=V1;\r\n"},
        {"begin result:=1; end; \t\n\n", " R7:=1; "},
        {"V12*2 \r\n", "R7:=V12*2;"},
        {" V12 *\n2\t", "R7:= V12 *\n2;"},
    };
    // Each case gets a fresh base, so no formula carries over from one case to the next; the
    // formula is printed on failure to name the case.
    for (const Case& c : cases) {
        auto base = baseWithFormulas({{7, c.formula}});
        EXPECT_EQ(linksScriptText(*base), kDeclaration + kBegin + c.line + "\n" + kEnd) << c.formula;
    }
}

// Lines follow position order, and the number after R is the table position, as position 2000
// shows. A formula of only blanks and line breaks, at position 2, produces no line.
TEST(LinksScript, ArticlesWithoutFormulaGetNoLineAndPositionsGiveTheNumbers)
{
    auto base = baseWithFormulas({{1, "V1"}, {2, " \r\n"}, {3, "V3+S2"}, {2000, "1"}});
    EXPECT_EQ(linksScriptText(*base), kDeclaration + kBegin + "R1:=V1;\nR3:=V3+S2;\nR2000:=1;\n" + kEnd);
    // An empty base still yields the declaration and the begin/end frame, with nothing between
    // them.
    EXPECT_EQ(linksScriptText(PriceBase{}), kDeclaration + kBegin + kEnd);
}

// Only sums with a non-empty Expression produce a line, numbered by their index, here 5 and 400.
// Unlike the links script, no declaration precedes kBegin.
TEST(SumsScript, OneLinePerSumWithAnExpression)
{
    auto data = std::make_unique<CalculationData>();
    // Each CalculationData in these tests is initialised with an empty model and empty inputs
    // before its tables are filled.
    data->initialise(CalculationModel{}, BoundInputs{});
    data->sums[5].Expression = "V12*V13";
    data->sums[400].Expression = "S5+1";
    EXPECT_EQ(sumsScriptText(*data), kBegin + "R5:=V12*V13;\nR400:=S5+1;\n" + kEnd);
}

// expandProcedures rewrites mainProgram by replacing each procedure's name with its text, ignoring
// letter case and matching even inside longer words. mainProgramText then turns \r\n and a lone \r
// into \n.
TEST(MainProgram, ProceduresExpandIntoEachOtherAndIntoTheProgram)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> procedures;
        const char* program;
        const char* generated;
    };
    const Case cases[] = {
        {"earlier procedure inside a later one",
         {{"CALC1", "V1:=V2;"}, {"CALC2", "CALC1; V3:=V1;"}},
         "begin CALC2; end.",
         "begin V1:=V2; V3:=V1; end."},
        // A later procedure goes in unexpanded; the names its text brings are replaced as the
        // loop over the table reaches them.
        {"later procedure inside an earlier one",
         {{"A", "B; V1:=1;"}, {"B", "C; V2:=2;"}, {"C", "V3:=3;"}},
         "A;",
         "V3:=3; V2:=2; V1:=1;"},
        {"a procedure's own name is replaced once by its unexpanded text",
         {{"R", "R; V1:=1;"}},
         "R;",
         "R; V1:=1; V1:=1;"},
        {"letter case ignored, also inside a longer word",
         {{"Calc", "V1:=2;"}},
         "begin CALC; xcalc; calc ; end.",
         "begin V1:=2; xV1:=2; calc ; end."},
        {"line breaks become \\n",
         {},
         "begin\r\nV1:=1;\rV2:=2;\nend.",
         "begin\nV1:=1;\nV2:=2;\nend."},
    };
    for (const Case& c : cases) {
        auto data = std::make_unique<CalculationData>();
        data->initialise(CalculationModel{}, BoundInputs{});
        // Procedures fill slots 1, 2, 3 in the case's order, which is the order in which expansion
        // reaches them.
        int i = 0;
        for (auto [name, text] : c.procedures)
            data->procedures[++i] = {name, text};
        data->mainProgram = c.program;
        // Expansion runs even for the case without procedures, so every case is compared on the
        // same path.
        expandProcedures(*data);
        EXPECT_EQ(mainProgramText(*data), c.generated) << c.name;
    }
}

// Slot 2 is left with an empty name, so P3 in slot 3 is never reached and stays in the program as
// written, while P1 still expands.
TEST(MainProgram, AnEmptyNameEndsTheProcedureTable)
{
    auto data = std::make_unique<CalculationData>();
    data->initialise(CalculationModel{}, BoundInputs{});
    data->procedures[1] = {"P1", "V1:=1;"};
    data->procedures[3] = {"P3", "V3:=3;"};
    data->mainProgram = "P1; P3;";
    expandProcedures(*data);
    EXPECT_EQ(mainProgramText(*data), "V1:=1; P3;");
}
