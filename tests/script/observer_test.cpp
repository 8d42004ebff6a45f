// What an observable program tells its observer: statements with their depth, reads of host
// identifiers and declared variables, assignments with their position, in the order they run.

#include "testhost.h"

#include "script/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::script {
namespace {

using testing::TestHost;

// Each event as one line of text: "stmt 2:3 d1", "read V1=4", "read x=4 (declared)",
// "assign V2=8 @3:5".
class Log final : public RunObserver {
public:
    void statementStarted(int line, int column, int depth) override
    {
        events.push_back("stmt " + std::to_string(line) + ":" + std::to_string(column) + " d" + std::to_string(depth));
    }
    void identifierRead(std::string_view name, const Value& value, bool declared) override
    {
        events.push_back("read " + std::string(name) + "=" + value.toString() + (declared ? " (declared)" : ""));
    }
    void identifierAssigned(std::string_view name, const Value& value, int line, int column, bool declared) override
    {
        events.push_back("assign " + std::string(name) + "=" + value.toString() + " @" + std::to_string(line) + ":" +
                         std::to_string(column) + (declared ? " (declared)" : ""));
    }
    std::vector<std::string> events;
};

std::unique_ptr<Program> observable(const std::string& source, Host& host)
{
    CompileResult compiled = compile(source, host, {.deferStatementErrors = true, .observable = true});
    EXPECT_TRUE(compiled.ok()) << compiled.error.text();
    return std::move(compiled.program);
}

TEST(Observer, HearsStatementsReadsAndAssignmentsInOrder)
{
    TestHost host;
    host.values["V1"] = Value(4);
    host.values["V2"] = Value(0);
    // The shape of the calculation model's statements: compute into a declared variable,
    // store it in a host variable when it differs, note it in M.
    auto program = observable("var x: integer;\n"
                              "begin\n"
                              "  x := V1 * 2;\n"
                              "  if V2 <> x then begin V2 := x; M := 'a'; end;\n"
                              "  Inc(x);\n"
                              "end.",
                              host);
    ASSERT_TRUE(program);
    Log log;
    ASSERT_TRUE(program->run(log).ok());
    const std::vector<std::string> expected{
        "stmt 3:3 d0", "read V1=4", "assign x=8 @3:3 (declared)",
        "stmt 4:3 d0", "read V2=0", "read x=8 (declared)",
        "stmt 4:25 d1", // the begin...end of the branch (placed at its first statement)
        "stmt 4:25 d2", "read x=8 (declared)", "assign V2=8 @4:25",
        "stmt 4:34 d2", "assign M=a @4:34",
        "stmt 5:3 d0", "read x=8 (declared)", "assign x=9 @5:7 (declared)",
    };
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(host.values["V2"], Value(8));
}

TEST(Observer, ForLoopVariableAndNestedReadsAreReported)
{
    TestHost host;
    auto program = observable("var i: integer; begin for i := 1 to 2 do T := T + i; end.", host);
    ASSERT_TRUE(program);
    host.values["T"] = Value(10);
    Log log;
    ASSERT_TRUE(program->run(log).ok());
    const std::vector<std::string> expected{
        "stmt 1:23 d0",
        "assign i=1 @1:23 (declared)", "stmt 1:42 d1", "read T=10", "read i=1 (declared)", "assign T=11 @1:42",
        "assign i=2 @1:23 (declared)", "stmt 1:42 d1", "read T=11", "read i=2 (declared)", "assign T=13 @1:42",
    };
    EXPECT_EQ(log.events, expected);
}

// A failing run reports what happened up to the failure; a run without an observer, or an
// ordinary program given one, reports nothing and computes the same.
TEST(Observer, StopsAtAFailureAndIsOptional)
{
    TestHost host;
    host.values["V1"] = Value(3);
    const std::string source = "V2 := V1 + 1;\nV3 := V1 div 0;\nV4 := 1;";
    auto program = observable(source, host);
    ASSERT_TRUE(program);
    Log log;
    const RunResult failed = program->run(log);
    EXPECT_FALSE(failed.ok());
    const std::vector<std::string> expected{"stmt 1:1 d0", "read V1=3", "assign V2=4 @1:1", "stmt 2:1 d0", "read V1=3"};
    EXPECT_EQ(log.events, expected);

    host.values["V2"] = Value();
    EXPECT_FALSE(program->run().ok());
    EXPECT_EQ(host.values["V2"], Value(4));

    CompileResult ordinary = compile(source, host);
    ASSERT_TRUE(ordinary.ok());
    EXPECT_FALSE(ordinary.program->observable());
    Log silent;
    EXPECT_FALSE(ordinary.program->run(silent).ok());
    EXPECT_TRUE(silent.events.empty());
}

} // namespace
} // namespace kelvo::script
