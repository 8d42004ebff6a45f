// The three programs the product generates, in their exact text shapes: the links script
// (article formulas, plain and "begin ... end;" blocks using T1..T10), the sums script and the
// main program with its procedures expanded.

#include "testhost.h"

#include "script/scratchhost.h"
#include "script/script.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo::script {
namespace {

const std::string kBegin = "begin" + std::string(37, ' ');
const std::string kEnd = "end;" + std::string(39, ' ');

// Formulas: 5 "V12*2", 6 "V12/V99", 7 "begin T1:=V3*2; result:=T1+V4; end;",
// 8 "begin result:=T1+T2+1; end;", 9 a block over several lines; lines joined with CR LF.
std::string linksScript()
{
    return "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\r\n" + kBegin + "\r\n"
           "R5:=V12*2;\r\n"
           "R6:=V12/V99;\r\n"
           " T1:=V3*2; R7:=T1+V4; \r\n"
           " R8:=T1+T2+1; \r\n"
           "\r\n  if V3 > 10 then\r\n    R9:=1\r\n  else\r\n    R9:=V3/4;\r\n\r\n" +
           kEnd;
}

TEST(GeneratedPrograms, LinksScriptGivesEveryArticleItsResult)
{
    ScratchHost host;
    host.set("V12", Value(7));
    host.set("V3", Value(5));
    host.set("V4", Value(1.5));
    host.set("V99", Value(2));
    CompileResult compiled = compile(linksScript(), host);
    ASSERT_TRUE(compiled.ok()) << compiled.error.text();

    ASSERT_TRUE(compiled.program->run().ok());
    EXPECT_EQ(host.get("R5"), Value(14));
    EXPECT_EQ(host.get("R6"), Value(3.5));
    EXPECT_EQ(host.get("R7"), Value(11.5));
    EXPECT_EQ(host.get("R8"), Value(11.0)); // T1 kept from article 7, T2 never set
    EXPECT_EQ(host.get("R9"), Value(1.25));

    // The same compiled program, run again on new values; T1..T10 start from 0 again.
    host.set("V3", Value(20));
    ASSERT_TRUE(compiled.program->run().ok());
    EXPECT_EQ(host.get("R7"), Value(41.5));
    EXPECT_EQ(host.get("R8"), Value(41.0));
    EXPECT_EQ(host.get("R9"), Value(1));
}

TEST(GeneratedPrograms, AFailingArticleKeepsTheResultsBeforeIt)
{
    ScratchHost host;
    host.set("V12", Value(7));
    host.set("V99", Value(0));
    host.set("R7", Value(123));
    CompileResult compiled = compile(linksScript(), host);
    ASSERT_TRUE(compiled.ok());
    const RunResult result = compiled.program->run();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.text(), "Ligne 4, colonne 8 : Division par zéro");
    EXPECT_EQ(host.get("R5"), Value(14));
    EXPECT_EQ(host.get("R7"), Value(123)); // not reached: keeps its previous value
}

TEST(GeneratedPrograms, SumsScriptAssignsTheSumsUnderTheLetterR)
{
    const std::string script = kBegin + "\r\n"
                                        "R1:=V1+V2;\r\n"
                                        "R2:=V3*V4/2;\r\n"
                                        "R400:=S7+V1*1000;\r\n" +
                               kEnd;
    ScratchHost host;
    host.set("V1", Value(3));
    host.set("V2", Value(4));
    host.set("V3", Value(5));
    host.set("V4", Value(3));
    host.set("S7", Value(7.0));
    CompileResult compiled = compile(script, host);
    ASSERT_TRUE(compiled.ok()) << compiled.error.text();
    ASSERT_TRUE(compiled.program->run().ok());
    EXPECT_EQ(host.get("R1"), Value(7));
    EXPECT_EQ(host.get("R2"), Value(7.5));
    EXPECT_EQ(host.get("R400"), Value(3007.0));
}

TEST(GeneratedPrograms, MainProgramWithExpandedProcedures)
{
    // CALC1 = "V1:=V2;", CALC2 = "CALC1; V3:=V1;", main = "begin CALC2; end." expands to:
    testing::TestHost host;
    host.values["V2"] = Value(7);
    CompileResult expanded = compile("begin V1:=V2; V3:=V1; end.", host);
    ASSERT_TRUE(expanded.ok()) << expanded.error.text();
    ASSERT_TRUE(expanded.program->run().ok());
    EXPECT_EQ(host.values["V1"], Value(7));
    EXPECT_EQ(host.values["V3"], Value(7));

    // A procedure left unexpanded is an unknown identifier when it runs.
    ScratchHost tables;
    CompileResult unexpanded = compile("begin V1:=1;\r\nCALC9; end.", tables);
    ASSERT_TRUE(unexpanded.ok()) << unexpanded.error.text();
    const RunResult left = unexpanded.program->run();
    EXPECT_EQ(left.error.text(), "Ligne 2, colonne 1 : Identificateur inconnu : CALC9");
    EXPECT_EQ(tables.get("V1"), Value(1));
}

TEST(GeneratedPrograms, MainProgramReadsTriggerProjectKindAndRoadElementText)
{
    const std::string main = "begin\r\n"
                             "  if P = 0 then\r\n"
                             "  begin\r\n"
                             "    if PROJET = 'V' then V10 := V11 * 2;\r\n"
                             "    M := M + '10,';\r\n"
                             "  end;\r\n"
                             "  if P = 1 then V20 := V20 + StrToFloat(T_LARG) * 100;\r\n"
                             "end.";
    testing::TestHost host;
    host.values = {{"P", Value(0)}, {"PROJET", Value("V")}, {"M", Value("")}, {"V11", Value(4)},
                   {"V20", Value(1)}, {"T_LARG", Value("2,5")}};
    CompileResult compiled = compile(main, host);
    ASSERT_TRUE(compiled.ok()) << compiled.error.text();
    ASSERT_TRUE(compiled.program->run().ok());
    EXPECT_EQ(host.values["V10"], Value(8));
    EXPECT_EQ(host.values["M"], Value("10,"));
    host.values["P"] = Value(1);
    ASSERT_TRUE(compiled.program->run().ok());
    EXPECT_EQ(host.values["V20"], Value(251.0));
}

} // namespace
} // namespace kelvo::script
