// The identifiers each of the three calculation scripts may use, and what they do.

#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/currentroadelement.h"
#include "calc/linksscripthost.h"
#include "calc/mainprogramhost.h"
#include "calc/scriptidentifiers.h"
#include "calc/sumsscripthost.h"
#include "pricebase/pricebase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace kelvo;
using script::Value;

namespace {

// Answers each road field with a fixed text, so reads of T_PROFIL, T_FAMI, T_TYPE, T_LARG and
// T_LONG can be compared with known values. LARG and LONG come back as numeric text.
class FixedRoad : public CurrentRoadElement {
public:
    std::string roadField(RoadField field) const override
    {
        switch (field) {
        case RoadField::PROFIL:
            return "Profil 1";
        case RoadField::FAMI:
            return "TROTTOIR";
        case RoadField::TYPE:
            return "ENROBE";
        case RoadField::LARG:
            return "1.5";
        case RoadField::LONG:
            return "120";
        }
        // Reached only for a field value outside the five cases, which gives an empty text.
        return {};
    }
};

// All three hosts share one CalculationData. The main program host also gets the project kind "V"
// and the road element, the sums host only the data, and the links host the data and the
// PriceBase.
struct Hosts : ::testing::Test {
    std::unique_ptr<CalculationData> data = std::make_unique<CalculationData>();
    std::unique_ptr<PriceBase> base = std::make_unique<PriceBase>();
    std::string projectKind = "V";
    FixedRoad road;
    // Members are initialised in declaration order, so data, base, projectKind and road already
    // exist when the hosts are built from them.
    MainProgramHost main{*data, projectKind, &road};
    SumsScriptHost sums{*data};
    LinksScriptHost links{*data, *base};

    // Sets the values the read tests expect back: V12 reads 7, L6 reads 1, P reads 2 and M reads
    // "12,13".
    Hosts()
    {
        data->initialise(CalculationModel{}, BoundInputs{});
        data->variables[12].Valeur = 7;
        data->lockStates[6] = 1;
        data->trigger = 2;
        data->changedList = "12,13";
    }

    // The value read, or the error text prefixed by "!", or "unknown" for nullptr.
    static std::string read(script::Host& host, std::string_view name)
    {
        auto binding = host.resolve(name);
        if (!binding)
            return "unknown";
        // Only HostError is caught. Any other exception escapes and fails the test outright.
        try {
            return binding->read().toString();
        } catch (const script::HostError& error) {
            return std::string("!") + error.what();
        }
    }

    // "" when the assignment was accepted, else the error text, or "unknown".
    static std::string write(script::Host& host, std::string_view name, const Value& value)
    {
        auto binding = host.resolve(name);
        if (!binding)
            return "unknown";
        // Only HostError is caught here too. The empty result for success is what the assignment
        // tests compare against.
        try {
            binding->write(value);
            return "";
        } catch (const script::HostError& error) {
            return error.what();
        }
    }
};

// True only for read outcomes that carry an error. An empty outcome, such as a road field read
// with no road element, is not a failure.
bool failed(const std::string& outcome) { return !outcome.empty() && outcome.front() == '!'; }

} // namespace

// classifyScriptIdentifier sorts a name into a kind by its exact leading letter or keyword. For
// numbered kinds it parses the text after the letter into number. validNumber is false when that
// text is empty, not decimal, longer than 10 characters or above 2147483647.
TEST(ScriptIdentifiers, Classification)
{
    struct Case {
        const char* name;
        IdentifierKind kind;
        long long number;
        bool valid;
    };
    const Case cases[] = {
        {"V12", IdentifierKind::Variable, 12, true},
        {"V05", IdentifierKind::Variable, 5, true},
        {"V0", IdentifierKind::Variable, 0, true},                // names no entry: checked by the table
        {"V2147483647", IdentifierKind::Variable, 2147483647, true},
        {"V2147483648", IdentifierKind::Variable, 0, false},      // beyond 32 bits
        {"V00000000012", IdentifierKind::Variable, 0, false},     // 11 characters after the letter
        {"Vx", IdentifierKind::Variable, 0, false},
        {"V", IdentifierKind::Variable, 0, false},
        {"VALEUR", IdentifierKind::Variable, 0, false},
        {"v12", IdentifierKind::Other, 0, true},                  // the letter is compared exactly
        {"S7", IdentifierKind::Sum, 7, true},
        {"R5", IdentifierKind::Result, 5, true},
        {"ROUND", IdentifierKind::Result, 0, false},              // a built-in: the interpreter answers it first
        {"L255", IdentifierKind::LockState, 255, true},
        {"P", IdentifierKind::Trigger, 0, true},
        {"M", IdentifierKind::ChangedList, 0, true},
        {"PROJET", IdentifierKind::ProjectKind, 0, true},
        {"PI", IdentifierKind::Pi, 0, true},
        {"Pi", IdentifierKind::Other, 0, true},
        {"T_FAMI", IdentifierKind::Road, 0, true},
        {"T_PROFILE", IdentifierKind::Road, 0, true},             // cut to 8 characters
        {"T_FAMILY", IdentifierKind::Other, 0, true},
        {"T1", IdentifierKind::Other, 0, true},
    };
    for (const Case& c : cases) {
        const ScriptIdentifier identifier = classifyScriptIdentifier(c.name);
        EXPECT_EQ(identifier.kind, c.kind) << c.name;
        EXPECT_EQ(identifier.validNumber, c.valid) << c.name;
        // number is asserted only when validNumber is set; for invalid names its value is not
        // checked.
        if (c.valid) {
            EXPECT_EQ(identifier.number, c.number) << c.name;
        }
    }
    // Road names also carry their field. "T_PROFILE" is cut to its first 8 characters, T_PROFIL,
    // before matching.
    EXPECT_EQ(classifyScriptIdentifier("T_PROFILE").field, RoadField::PROFIL);
    EXPECT_EQ(classifyScriptIdentifier("T_LONG").field, RoadField::LONG);
}

// The three columns are the outcome of reading each name through the main program, sums and links
// hosts. "unknown" means the host does not resolve the name, and "!" means it resolves but the
// read fails. R and ROUND resolve in the sums and links hosts but cannot be read there.
TEST_F(Hosts, WhatEachScriptReads)
{
    struct Case {
        const char* name;
        const char* mainProgram;
        const char* sumsScript;
        const char* linksScript;
    };
    const Case cases[] = {
        {"V12", "7", "7", "7"},
        {"V5000", "0", "0", "0"},
        {"S7", "7", "unknown", "7"}, // a sum holds its own number before the sums script runs
        {"L6", "1", "unknown", "unknown"},
        {"L0", "0", "unknown", "unknown"},
        {"P", "2", "unknown", "unknown"},
        {"M", "12,13", "unknown", "unknown"},
        {"PROJET", "V", "unknown", "unknown"},
        {"T_PROFIL", "Profil 1", "unknown", "unknown"},
        {"T_FAMI", "TROTTOIR", "unknown", "unknown"},
        {"T_TYPE", "ENROBE", "unknown", "unknown"},
        {"T_LARG", "1.5", "unknown", "unknown"},
        {"T_LONG", "120", "unknown", "unknown"},
        {"R5", "unknown", "!", "!"},
        {"X", "unknown", "unknown", "unknown"},
        {"ROUND", "unknown", "!", "!"},
    };
    for (const Case& c : cases) {
        const std::string outcomes[] = {read(main, c.name), read(sums, c.name), read(links, c.name)};
        const char* expected[] = {c.mainProgram, c.sumsScript, c.linksScript};
        // k runs over main, sums and links in that order. For "!" only the error prefix is
        // checked, not the message.
        for (int k = 0; k < 3; ++k) {
            if (std::string(expected[k]) == "!")
                EXPECT_TRUE(failed(outcomes[k])) << c.name << " in script " << k << ": " << outcomes[k];
            else
                EXPECT_EQ(outcomes[k], expected[k]) << c.name << " in script " << k;
        }
    }
    // PI resolves in all three hosts and must read exactly M_PI; this is an exact double equality,
    // not an approximate one.
    for (script::Host* host : {static_cast<script::Host*>(&main), static_cast<script::Host*>(&sums),
                               static_cast<script::Host*>(&links)}) {
        auto pi = host->resolve("PI");
        ASSERT_TRUE(pi);
        EXPECT_EQ(pi->read().toDouble(), M_PI);
    }
}

// Each name resolves but fails on read, and the message names it. Variables are accepted from 1 to
// 5000, sums in the main host from 1 to 400, and lock states from 0 to 255. "Vx", "L" and "Rx"
// fail because they have no number.
TEST_F(Hosts, NumbersOutsideTheTablesOrNotNumbersFailTheRun)
{
    const std::pair<script::Host*, const char*> cases[] = {
        {&main, "V0"},    {&main, "V5001"}, {&main, "Vx"},      {&main, "V2147483648"}, {&main, "S0"},
        {&main, "S401"},  {&main, "L256"},  {&main, "L"},       {&sums, "V5001"},       {&sums, "R401"},
        {&links, "R0"},   {&links, "R2001"}, {&links, "S401"},  {&links, "Rx"},
    };
    for (auto [host, name] : cases) {
        const std::string outcome = read(*host, name);
        EXPECT_TRUE(failed(outcome)) << name << ": " << outcome;
        EXPECT_NE(outcome.find(name), std::string::npos) << outcome; // the message names the identifier
    }
    // The message states the accepted range in French: "1 à 5000" for variables and "0 à 255" for
    // lock states.
    EXPECT_NE(read(main, "V5001").find("1 à 5000"), std::string::npos);
    EXPECT_NE(read(main, "L256").find("0 à 255"), std::string::npos);
}

// Writing V12 through the main host rounds half to even and converts text and booleans, with true
// storing -1. A value that rounds outside the 32-bit signed range fails and leaves 7 in place. For
// example, 2147483647.5 rounds to 2147483648 and is refused, while -2147483648.5 rounds to
// -2147483648 and fits.
TEST_F(Hosts, AssignmentToAVariableRoundsHalfToEvenAndRefusesWhatDoesNotFit32Bits)
{
    struct Case {
        Value value;
        std::optional<std::int32_t> stored; // nullopt: the run fails, the variable keeps 7
    };
    const Case cases[] = {
        {Value(2.5), 2},
        {Value(3.5), 4},
        {Value(-2.5), -2},
        {Value(2.4999), 2},
        {Value(41LL), 41},
        {Value("3.5"), 4},
        {Value(true), -1},
        {Value(2147483647.4), 2147483647},
        {Value(2147483647.5), std::nullopt},
        {Value(-2147483648.5), -2147483648},
        {Value(3000000000LL), std::nullopt},
        {Value(-1e300), std::nullopt},
    };
    for (const Case& c : cases) {
        // Reset to 7 before every case, so a failed write can be seen to keep the old value.
        data->variables[12].Valeur = 7;
        const std::string outcome = write(main, "V12", c.value);
        if (c.stored) {
            EXPECT_EQ(outcome, "") << c.value;
            EXPECT_EQ(data->variables[12].Valeur, *c.stored) << c.value;
        } else {
            EXPECT_NE(outcome.find("V12"), std::string::npos) << c.value << ": " << outcome;
            EXPECT_EQ(data->variables[12].Valeur, 7) << c.value;
        }
    }
}

// M takes numbers as well as text, so 3.5 is stored as the text "3.5". R5 written through the sums
// host lands in sums[5].Valeur, which the main host then reads as S5. R5 written through the links
// host lands in the article's R and leaves the sum unchanged.
TEST_F(Hosts, WhatEachScriptAssigns)
{
    EXPECT_EQ(write(main, "M", Value(3.5)), "");
    EXPECT_EQ(data->changedList, "3.5");
    EXPECT_EQ(write(main, "M", Value("60,61")), "");
    EXPECT_EQ(data->changedList, "60,61");

    EXPECT_EQ(write(sums, "R5", Value(2.75)), "");
    EXPECT_EQ(data->sums[5].Valeur, 2.75);
    EXPECT_EQ(read(main, "S5"), "2.75");

    EXPECT_EQ(write(links, "R5", Value(12LL)), "");
    EXPECT_EQ(base->articles[5].R, 12.0);
    EXPECT_EQ(data->sums[5].Valeur, 2.75);

    // Read-only and unhandled identifiers.
    for (auto [host, name] : {std::pair<script::Host*, const char*>{&main, "S5"},
                              {&main, "P"},
                              {&main, "L1"},
                              {&main, "PROJET"},
                              {&main, "T_FAMI"},
                              {&main, "PI"},
                              {&sums, "V12"},
                              {&links, "V12"},
                              {&links, "S5"}}) {
        // These names resolve but refuse assignment with a message. That differs from a name the
        // host does not know, which gives "unknown".
        const std::string outcome = write(*host, name, Value(1LL));
        EXPECT_NE(outcome, "") << name;
        EXPECT_NE(outcome, "unknown") << name;
    }
    // The main host does not resolve R at all. V12 still holds the 7 set by the constructor, since
    // no write in this test targeted it.
    EXPECT_EQ(write(main, "R5", Value(1LL)), "unknown");
    EXPECT_EQ(data->variables[12].Valeur, 7);
}

// With no road element, the main host still resolves road names and reads them as empty text
// rather than failing.
TEST_F(Hosts, RoadFieldsReadEmptyWithoutARoadElement)
{
    MainProgramHost withoutRoad(*data, projectKind, nullptr);
    EXPECT_EQ(read(withoutRoad, "T_LARG"), "");
}
