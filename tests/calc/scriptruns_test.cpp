// The three hosts driving real programs of the calculation language.

#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/currentroadelement.h"
#include "calc/linksscripthost.h"
#include "calc/mainprogramhost.h"
#include "calc/sumsscripthost.h"
#include "pricebase/pricebase.h"
#include "script/script.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

namespace {

// Returns "3.5" for LARG and "VOIE" for every other field. The main program test multiplies T_LARG
// by 2 and expects 7, so the text "3.5" is used as a number.
class OneRoadElement : public CurrentRoadElement {
public:
    std::string roadField(RoadField field) const override { return field == RoadField::LARG ? "3.5" : "VOIE"; }
};

struct ScriptRuns : ::testing::Test {
    std::unique_ptr<CalculationData> data = std::make_unique<CalculationData>();
    std::unique_ptr<PriceBase> base = std::make_unique<PriceBase>();
    std::string projectKind = "V";
    OneRoadElement road;

    // Each test starts from freshly initialised data, with every variable at 0.
    ScriptRuns() { data->initialise(CalculationModel{}, BoundInputs{}); }

    // Compiles and runs; "" on success, else the error text.
    static std::string run(const std::string& text, script::Host& host)
    {
        // A compile failure comes back prefixed "compile: ", and a run failure as the bare error
        // text, so the two can be told apart.
        script::CompileResult compiled = script::compile(text, host);
        if (!compiled.ok())
            return "compile: " + compiled.error.text();
        script::RunResult result = compiled.program->run();
        return result.ok() ? "" : result.error.text();
    }
};

} // namespace

// V3 := 2.5 stores 2 and V4 := 3.5 stores 4 by half-to-even rounding, and ROUND gives the same
// results. V10 := 10 / 4 = 2.5 also stores 2, V11 := 3.5 x 2 = 7 comes from the road width, and V9
// reads 7 from S7, whose sum holds its own number.
TEST_F(ScriptRuns, MainProgram)
{
    data->lockStates[6] = 1;
    data->trigger = 2;
    data->variables[12].Valeur = 10;
    MainProgramHost host(*data, projectKind, &road);
    EXPECT_EQ(run("begin\n"
                  "  V3 := 2.5; V4 := 3.5; V5 := ROUND(2.5); V13 := ROUND(3.5);\n"
                  "  V6 := L6; V7 := P; V9 := S7; V10 := V12 / 4;\n"
                  "  if PROJET = 'V' then V8 := 1;\n"
                  "  V11 := T_LARG * 2;\n"
                  "  M := '3,4';\n"
                  "end.",
                  host),
              "");
    const std::pair<int, int> expected[] = {{3, 2}, {4, 4},  {5, 2},  {13, 4}, {6, 1},
                                            {7, 2}, {9, 7},  {10, 2}, {8, 1},  {11, 7}};
    for (auto [variable, value] : expected)
        EXPECT_EQ(data->variables[variable].Valeur, value) << "V" << variable;
    EXPECT_EQ(data->changedList, "3,4");
}

// The third program line assigns 3000000000.0, which exceeds 32 bits, so the error cites "Ligne 3"
// and V2. V1 keeps the 1 already stored, and V3 is never reached.
TEST_F(ScriptRuns, AFailingAssignmentStopsTheRunAndKeepsWhatCameBefore)
{
    MainProgramHost host(*data, projectKind, nullptr);
    const std::string error = run("begin\n  V1 := 1;\n  V2 := 3000000000.0;\n  V3 := 5;\nend.", host);
    EXPECT_NE(error.find("Ligne 3"), std::string::npos) << error;
    EXPECT_NE(error.find("V2"), std::string::npos) << error;
    EXPECT_EQ(data->variables[1].Valeur, 1);
    EXPECT_EQ(data->variables[2].Valeur, 0);
    EXPECT_EQ(data->variables[3].Valeur, 0);

    // An index past 5000, a variable name without digits, and R, which the main host does not
    // resolve, each give a non-empty error.
    for (const char* text : {"begin V5001 := 1; end.", "begin V1 := Vx; end.", "begin V1 := R5; end."})
        EXPECT_NE(run(text, host), "") << text;
}

// The sums script stores R5 = 3 x 4 = 12 and R7 = 3 / 4 = 0.75 as doubles, without rounding, while
// sums[8] still holds its own number 8. The links script then reads S5 to set article 1 to 24, and
// uses the temporary T1 = 6 to set article 2 to 6 + 4 = 10.
TEST_F(ScriptRuns, SumsThenLinks)
{
    data->variables[12].Valeur = 3;
    data->variables[13].Valeur = 4;
    SumsScriptHost sums(*data);
    EXPECT_EQ(run("begin                                     \nR5:=V12*V13;\nR7:=V12/4;\nend;                                       ",
                  sums),
              "");
    EXPECT_EQ(data->sums[5].Valeur, 12.0);
    EXPECT_EQ(data->sums[7].Valeur, 0.75);
    EXPECT_EQ(data->sums[8].Valeur, 8.0);
    EXPECT_NE(run("begin R1:=S5; end;", sums), ""); // sums are not read in the sums script

    LinksScriptHost links(*data, *base);
    EXPECT_EQ(run("var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\n"
                  "begin                                     \n"
                  "R1:=S5*2;\n"
                  " T1:=V12*2; R2:=T1+V13; \n"
                  "end;                                       ",
                  links),
              "");
    EXPECT_EQ(base->articles[1].R, 24.0);
    EXPECT_EQ(base->articles[2].R, 10.0);
    // The links host refuses R2001, one past position 2000, the highest one the links script test
    // numbers.
    EXPECT_NE(run("begin R2001:=1; end;", links), "");
}
