// The language: each statement, operator, conversion and built-in, and the errors with their
// positions.

#include "testhost.h"

#include "script/script.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo::script {
namespace {

using testing::TestHost;

// Compiles and runs; the first error, or none.
struct Outcome {
    // False when either the compile or the run failed; the two cases are not told apart, so tests
    // that need the phase call compile themselves.
    bool ok;
    // The compile error when compiling failed, otherwise the run's error; only read by the tests
    // when ok is false.
    ScriptError error;
};

// Compiles with the given options and, only if that succeeds, runs once under the given step
// budget. The Errors suite passes 1000 so that endless loops fail fast with a known message; other
// callers keep kDefaultStepBudget.
Outcome compileAndRun(const std::string& source, Host& host, long long budget = kDefaultStepBudget,
                      const CompileOptions& options = {})
{
    // A compile failure returns at once, so neither the budget nor the observer is involved and
    // the error positions come from the parser.
    CompileResult compiled = compile(source, host, options);
    if (!compiled.ok())
        return {false, compiled.error};
    // Set on each fresh program before running, because the budget belongs to the compiled
    // program, not to the host.
    compiled.program->setStepBudget(budget);
    // Lives only for this one run; it is passed by reference, so it must outlive run, which it
    // does as a local here.
    RunObserver listener;
    // An observable program is run through the listener overload so the observer path is
    // exercised; any other program takes the plain overload.
    RunResult result = options.observable ? compiled.program->run(listener) : compiled.program->run();
    // Copies the run's status and error out so the CompileResult can be dropped when the function
    // returns.
    return {result.ok(), result.error};
}

// One expression case: the source assigns X, and the value and its kind must match exactly, so
// Value(2) and Value(2.0) are different expectations.
struct ResultCase {
    const char* source;
    // Compared with Value equality, so an integer result where a double is expected, or a string
    // where a number is expected, fails the case.
    Value expected; // the value of X afterwards
};

// Makes gtest print the source text in the name of a failing parameter instead of raw bytes.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.source;
}

// Runs each ResultCase both plainly and compiled as observable, so every instantiation below is
// checked twice.
class Results : public ::testing::TestWithParam<ResultCase> {};

// A fresh TestHost per case, so a name such as Y starts unassigned and reads as Empty.
TEST_P(Results, GiveTheExpectedValue)
{
    TestHost host;
    const Outcome outcome = compileAndRun(GetParam().source, host);
    ASSERT_TRUE(outcome.ok) << outcome.error.text();
    // Reading X through the map creates an Empty entry if the program never assigned it, which
    // then fails against any expected non-empty value.
    EXPECT_EQ(host.values["X"], GetParam().expected);
}

// A program compiled to be observed computes exactly what the ordinary one does.
TEST_P(Results, AreTheSameWhenObservable)
{
    // Compiled directly rather than through compileAndRun, so the default budget of the program is
    // kept.
    TestHost host;
    CompileResult compiled = compile(GetParam().source, host, {.observable = true});
    ASSERT_TRUE(compiled.ok()) << compiled.error.text();
    RunObserver listener; // hears everything and keeps nothing
    const RunResult result = compiled.program->run(listener);
    ASSERT_TRUE(result.ok()) << result.error.text();
    EXPECT_EQ(host.values["X"], GetParam().expected);
}

// Integer arithmetic truncates toward zero: -7 div 2 gives -3 and -7 mod 2 gives -1, while 7 mod
// -2 gives 1, so mod takes the dividend's sign. 7.5 div 2 gives 4 because 7.5 is first rounded
// half to even to 8. Results beyond the 64-bit range become doubles: 3037000500 squared is about
// 9.2234e18, just over the largest integer. -1 shr 60 gives 15, a logical shift of all-ones. "not
// 1 = 2" is false since not binds first: not 1 is -2. The last two cases show and/or
// short-circuit, so 10 / Y is never divided by zero.
INSTANTIATE_TEST_SUITE_P(Operators, Results, ::testing::Values(
    ResultCase{"X := 1 + 2;", Value(3)},
    ResultCase{"X := 2 + 3 * 4;", Value(14)},
    ResultCase{"X := (2 + 3) * 4;", Value(20)},
    ResultCase{"X := 10 - 4 - 3;", Value(3)},
    ResultCase{"X := 2 * 3 div 4;", Value(1)},
    ResultCase{"X := 7 / 2;", Value(3.5)},
    ResultCase{"X := 6 / 3;", Value(2.0)},
    ResultCase{"X := 7 div 2;", Value(3)},
    ResultCase{"X := -7 div 2;", Value(-3)},
    ResultCase{"X := -7 mod 2;", Value(-1)},
    ResultCase{"X := 7 mod -2;", Value(1)},
    ResultCase{"X := 7.5 div 2;", Value(4)},
    ResultCase{"X := -2 * 3;", Value(-6)},
    ResultCase{"X := 2 * -3;", Value(-6)},
    ResultCase{"X := - -2;", Value(2)},
    ResultCase{"X := +'4';", Value(4)},
    ResultCase{"X := 1.5e3;", Value(1500.0)},
    ResultCase{"X := 2.5E-1;", Value(0.25)},
    ResultCase{"X := $FF;", Value(255)},
    ResultCase{"X := 99999999999999999999;", Value(1e20)},
    ResultCase{"X := 9223372036854775807 + 1;", Value(9223372036854775808.0)},
    ResultCase{"X := 3037000500 * 3037000500;", Value(9.22337203700025e18)},
    ResultCase{"X := 5 shl 2;", Value(20)},
    ResultCase{"X := -1 shr 60;", Value(15)},
    ResultCase{"X := 6 and 3;", Value(2)},
    ResultCase{"X := 6 or 3;", Value(7)},
    ResultCase{"X := 6 xor 3;", Value(5)},
    ResultCase{"X := not 0;", Value(-1)},
    ResultCase{"X := not (1 > 2);", Value(true)},
    ResultCase{"X := not 1 = 2;", Value(false)},
    ResultCase{"X := (1 < 2) and (2 < 3);", Value(true)},
    ResultCase{"X := (1 > 2) or (2 >= 3);", Value(false)},
    ResultCase{"X := true xor true;", Value(false)},
    ResultCase{"X := 1 = 1.0;", Value(true)},
    ResultCase{"X := 2 <> 2;", Value(false)},
    ResultCase{"X := 2.5 <= 2;", Value(false)},
    ResultCase{"X := 3 in [1, 2..4];", Value(true)},
    ResultCase{"X := 5 in [1, 2..4];", Value(false)},
    ResultCase{"X := 'b' in ['a', 'c'];", Value(false)},
    ResultCase{"Y := 0; X := (Y <> 0) and (10 / Y > 1);", Value(false)},
    ResultCase{"Y := 0; X := (Y = 0) or (10 / Y > 1);", Value(true)}));

// Strings meeting numbers convert to numbers, with a comma or a dot as decimal mark and
// surrounding blanks ignored: '1,5' * 2 is 3.0. A pair of strings compares by bytes, so 'B' > 'a'
// is false, but a string against a number compares numerically, so '10' < 9 is false. An empty
// string or unassigned name adds as 0 to a number and as '' to a string.
INSTANTIATE_TEST_SUITE_P(StringsAndConversions, Results, ::testing::Values(
    ResultCase{"X := 'ab' + 'cd';", Value("abcd")},
    ResultCase{"X := 'l''arbre';", Value("l'arbre")},
    ResultCase{"X := 'a'#13#10'b';", Value("a\r\nb")},
    ResultCase{"X := #$41#233;", Value("Aé")},
    ResultCase{"X := '12' + 1;", Value(13)},
    ResultCase{"X := 1 + '12';", Value(13)},
    ResultCase{"X := '1,5' * 2;", Value(3.0)},
    ResultCase{"X := ' 2.5 ' * 2;", Value(5.0)},
    ResultCase{"X := '' + 1;", Value(1)},
    ResultCase{"X := Y + 1;", Value(1)},        // Y never assigned: Empty counts 0
    ResultCase{"X := Y + 'a';", Value("a")},
    ResultCase{"X := 'abc' < 'abd';", Value(true)},
    ResultCase{"X := 'B' > 'a';", Value(false)}, // byte order, case-sensitive
    ResultCase{"X := '10' = 10;", Value(true)},
    ResultCase{"X := '10' < 9;", Value(false)},  // compared as numbers
    ResultCase{"X := true + 1;", Value(0)},      // True is -1, as a Delphi variant
    ResultCase{"Y := 'T'; X := Y = 'T';", Value(true)}));

// Assigning to an integer variable rounds half to even, so 2.5 becomes 2 and 3.5 becomes 4. A
// declared boolean starts false and a variant starts Empty. Declared names are case-insensitive
// (t1 writes T1), and text after the final "end." is not compiled.
INSTANTIATE_TEST_SUITE_P(Declarations, Results, ::testing::Values(
    ResultCase{"var i: integer; begin i := 2.5; X := i; end.", Value(2)},
    ResultCase{"var i: integer; begin i := 3.5; X := i; end.", Value(4)},
    ResultCase{"var i: Integer; begin i := '7'; X := i; end.", Value(7)},
    ResultCase{"var d: double; begin d := 3; X := d; end.", Value(3.0)},
    ResultCase{"var s: string; begin s := 12; X := s + '!'; end.", Value("12!")},
    ResultCase{"var b: boolean; begin X := b; end.", Value(false)},
    ResultCase{"var v: variant; begin X := v; end.", Value()},
    ResultCase{"var n: integer = 5; begin X := n; end.", Value(5)},
    ResultCase{"const K = 10; Nom = 'a' + 'b'; begin X := K * 2; end.", Value(20)},
    ResultCase{"const K: double = 2; begin X := K; end.", Value(2.0)},
    ResultCase{"var T1: double; begin t1 := 4; X := T1; end.", Value(4.0)},
    ResultCase{"program Essai; var a, b: integer; begin a := 1; b := 2; X := a + b; end.", Value(3)},
    ResultCase{"{ accolades } (* étoiles *) X := 1; // fin de ligne", Value(1)},
    ResultCase{"BEGIN If TRUE Then X := 1 ELSE X := 2 END.", Value(1)},
    ResultCase{"begin X := 1; end. X := 2; ce qui suit le point est ignoré", Value(1)}));

// An else binds to the nearest if, so the second case leaves X at 0. A for loop whose start
// exceeds its end runs zero times, and assigning the loop variable inside the body does not change
// the count: X still reaches 3. After the loop the variable holds its last value, 3. continue
// inside repeat goes to the until test, which is false, so the loop goes on until X is 3 and break
// ends it. exit stops the whole program, even from inside a loop.
INSTANTIATE_TEST_SUITE_P(Statements, Results, ::testing::Values(
    ResultCase{"X := 0; if true then if false then X := 1 else X := 2;", Value(2)},
    ResultCase{"X := 0; if false then if true then X := 1 else X := 2;", Value(0)},
    ResultCase{"Y := 5; if Y < 3 then X := 'a' else if Y < 6 then X := 'b' else X := 'c';", Value("b")},
    ResultCase{"Y := 9; if Y < 3 then X := 'a' else if Y < 6 then X := 'b' else X := 'c';", Value("c")},
    ResultCase{"Y := 4; case Y of 1: X := 'un'; 2, 3: X := 'deux'; 4..6: X := 'quatre'; else X := 'autre'; end;",
               Value("quatre")},
    ResultCase{"Y := 9; case Y of 1: X := 'un'; 4..6: X := 'quatre' else X := 'autre'; X := X + '!' end;",
               Value("autre!")},
    ResultCase{"Y := 'B'; case Y of 'A': X := 1; 'B', 'C': X := 2; end;", Value(2)},
    ResultCase{"Y := 2.0; case Y of -1: X := 1; 2: X := 2; end;", Value(2)},
    ResultCase{"X := 0; for I := 1 to 10 do X := X + I;", Value(55)},
    ResultCase{"X := ''; for I := 3 downto 1 do X := X + IntToStr(I);", Value("321")},
    ResultCase{"X := 0; for I := 5 to 1 do X := 1;", Value(0)},
    ResultCase{"var i: integer; begin for i := 1 to 3 do ; X := i; end.", Value(3)},
    ResultCase{"var i: integer; begin X := 0; for i := 1 to 3 do begin i := 10; X := X + 1; end; end.", Value(3)},
    ResultCase{"X := 0; while X < 5 do X := X + 2;", Value(6)},
    ResultCase{"X := 0; repeat X := X + 1 until X >= 3;", Value(3)},
    ResultCase{"X := 0; while true do begin X := X + 1; if X = 4 then break; end;", Value(4)},
    ResultCase{"X := 0; for I := 1 to 10 do begin if Odd(I) then continue; X := X + I; end;", Value(30)},
    ResultCase{"X := 0; repeat X := X + 1; if X < 3 then continue; break; until false;", Value(3)},
    ResultCase{"X := 1; exit; X := 2;", Value(1)},
    ResultCase{"X := 1; while true do begin X := 2; exit; end; X := 3;", Value(2)},
    ResultCase{"X := 1; Inc(X); Inc(X, 5); Dec(X, 2);", Value(5)},
    ResultCase{"var i: integer; begin Inc(i, 3); Dec(i); X := i; end.", Value(2)},
    ResultCase{"begin begin X := 1; end; ; ; begin end end;", Value(1)}));

// Round rounds half to even (2.5 gives 2, -2.5 gives -2), and RoundTo does too (0.125 to two
// places gives 0.12), but FormatFloat rounds half away from zero: '0' on 2.5 gives "3" and '0.0'
// on -2.25 gives "-2.3". Int keeps a double while Trunc, Ceil and Floor give integers. Length,
// Copy, Pos and Ord count characters, not bytes: Ord('é') is 233 and Copy('été', 2, 5) gives "té".
// The thousands separator is a space, and a value that rounds to zero loses its minus sign. IfThen
// does not evaluate 10 / Y when the condition is false.
INSTANTIATE_TEST_SUITE_P(Builtins, Results, ::testing::Values(
    ResultCase{"X := Round(2.5);", Value(2)},
    ResultCase{"X := Round(3.5);", Value(4)},
    ResultCase{"X := Round(-2.5);", Value(-2)},
    ResultCase{"X := ROUND(2.6);", Value(3)},
    ResultCase{"X := Trunc(-2.7);", Value(-2)},
    ResultCase{"X := Int(2.7);", Value(2.0)},
    ResultCase{"X := Frac(2.75);", Value(0.75)},
    ResultCase{"X := Abs(-3);", Value(3)},
    ResultCase{"X := Abs(-2.5);", Value(2.5)},
    ResultCase{"X := Sqr(3);", Value(9)},
    ResultCase{"X := Sqr(1.5);", Value(2.25)},
    ResultCase{"X := Sqrt(16);", Value(4.0)},
    ResultCase{"X := Exp(0);", Value(1.0)},
    ResultCase{"X := Ln(1);", Value(0.0)},
    ResultCase{"X := Log10(1000);", Value(3.0)},
    ResultCase{"X := Power(2, 10);", Value(1024.0)},
    ResultCase{"X := Min(3, 2);", Value(2)},
    ResultCase{"X := Max(3, 2.5);", Value(3.0)},
    ResultCase{"X := Max(1, 7, 4);", Value(7)},
    ResultCase{"X := Sin(0) + Cos(0) + ArcTan(0) + Tan(0);", Value(1.0)},
    ResultCase{"X := Pi;", Value(3.141592653589793)},
    ResultCase{"X := Odd(3);", Value(true)},
    ResultCase{"X := Ord('A');", Value(65)},
    ResultCase{"X := Ord('é');", Value(233)},
    ResultCase{"X := Ord(true);", Value(1)},
    ResultCase{"X := Chr(65);", Value("A")},
    ResultCase{"X := Length('été');", Value(3)},
    ResultCase{"X := Copy('abcdef', 2, 3);", Value("bcd")},
    ResultCase{"X := Copy('abc', 0, 2);", Value("ab")},
    ResultCase{"X := Copy('abc', 5, 1);", Value("")},
    ResultCase{"X := Copy('été', 2, 5);", Value("té")},
    ResultCase{"X := Copy('abcdef', 3);", Value("cdef")},
    ResultCase{"X := Pos('cd', 'abcdef');", Value(3)},
    ResultCase{"X := Pos('t', 'été');", Value(2)},
    ResultCase{"X := Pos('x', 'abc');", Value(0)},
    ResultCase{"X := UpperCase('abé');", Value("ABé")},
    ResultCase{"X := LowerCase('AB');", Value("ab")},
    ResultCase{"X := Trim('  a b  ');", Value("a b")},
    ResultCase{"X := IntToStr(42);", Value("42")},
    ResultCase{"X := StrToInt(' 42 ');", Value(42)},
    ResultCase{"X := StrToIntDef('x', 7);", Value(7)},
    ResultCase{"X := FloatToStr(2.5);", Value("2.5")},
    ResultCase{"X := FloatToStr(1 / 3);", Value("0.333333333333333")},
    ResultCase{"X := StrToFloat('2,5') + StrToFloat('2.5');", Value(5.0)},
    ResultCase{"X := StrToFloatDef('abc', 1.5);", Value(1.5)},
    ResultCase{"X := FormatFloat('0.00', 2.5);", Value("2.50")},
    ResultCase{"X := FormatFloat('#,##0.00', 1234567.891);", Value("1 234 567.89")},
    ResultCase{"X := FormatFloat('0', 2.5);", Value("3")},
    ResultCase{"X := FormatFloat('0.##', 1.5);", Value("1.5")},
    ResultCase{"X := FormatFloat('#.##', 0.5);", Value(".5")},
    ResultCase{"X := FormatFloat('0.00 ''€''', 3);", Value("3.00 €")},
    ResultCase{"X := FormatFloat('0;(0)', -5);", Value("(5)")},
    ResultCase{"X := FormatFloat('0.00;-0.00;zéro', 0);", Value("zéro")},
    ResultCase{"X := FormatFloat('0.00', -0.001);", Value("0.00")},
    ResultCase{"X := FormatFloat('0.0', -2.25);", Value("-2.3")},
    ResultCase{"X := Ceil(2.1);", Value(3)},
    ResultCase{"X := Floor(-2.1);", Value(-3)},
    ResultCase{"X := RoundTo(0.125, -2);", Value(0.12)},
    ResultCase{"X := RoundTo(1234567, 3);", Value(1235000.0)},
    ResultCase{"X := Sign(-3);", Value(-1)},
    ResultCase{"X := IfThen(1 > 0, 'a', 'b');", Value("a")},
    ResultCase{"Y := 0; X := IfThen(Y <> 0, 10 / Y, 0);", Value(0)}));

// One failing program and where its first error must be reported; line and column are 1-based and
// checked exactly.
struct ErrorCase {
    std::string source;
    int line;
    int column;
    // Compared against ScriptError::message, which holds the text without the position prefix.
    const char* message;
};

// Cuts the source to 80 characters so the 600-parenthesis case stays readable in gtest output.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.source.substr(0, 80);
}

// Each ErrorCase is checked three ways: plain, observable, and with statement errors deferred to
// the run.
class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, ReportLineColumnAndMessage)
{
    TestHost host;
    // A budget of 1000 steps makes the endless-loop cases fail quickly with "plus de 1000 étapes".
    const Outcome outcome = compileAndRun(GetParam().source, host, 1000);
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.message, GetParam().message);
    EXPECT_EQ(outcome.error.line, GetParam().line);
    EXPECT_EQ(outcome.error.column, GetParam().column);
}

TEST_P(Errors, AreTheSameWhenObservable)
{
    TestHost host;
    const Outcome outcome = compileAndRun(GetParam().source, host, 1000, {.observable = true});
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.message, GetParam().message);
    EXPECT_EQ(outcome.error.line, GetParam().line);
    EXPECT_EQ(outcome.error.column, GetParam().column);
}

// Deferred, every error is the same; those of the statements come from the run.
TEST_P(Errors, AreTheSameWhenDeferred)
{
    TestHost host;
    // With deferral, a statement-level compile error surfaces from the run instead, but must carry
    // the same message and position, so these cases also pin the deferred path.
    const Outcome outcome = compileAndRun(GetParam().source, host, 1000, {.deferStatementErrors = true});
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.message, GetParam().message);
    EXPECT_EQ(outcome.error.line, GetParam().line);
    EXPECT_EQ(outcome.error.column, GetParam().column);
}

// Positions point at the offending token: in "X := ;" column 6 is the ';'. In the nesting case "X
// := " fills columns 1 to 5, so column 205 is the 200th '(' and the limit is reached there. A
// constant expression is evaluated at compile time, so "1 div 0" in a const fails the compile
// rather than the run.
INSTANTIATE_TEST_SUITE_P(Compile, Errors, ::testing::Values(
    ErrorCase{"X := ;", 1, 6, "Expression attendue mais ';' trouvé"},
    ErrorCase{"X := 1 Y := 2;", 1, 8, "';' attendu mais 'Y' trouvé"},
    ErrorCase{"begin X := 1;", 1, 14, "';' ou 'end' attendu mais fin du texte trouvé"},
    ErrorCase{"repeat X := 1;", 1, 15, "';' ou 'until' attendu mais fin du texte trouvé"},
    ErrorCase{"X := 1 < 2 < 3;", 1, 12, "';' attendu mais '<' trouvé"},
    ErrorCase{"if X then X := 1; else X := 2;", 1, 19, "';' interdit avant 'else'"},
    ErrorCase{"X := 'abc;", 1, 6, "Chaîne non terminée"},
    ErrorCase{"X := 1;\n{ jamais fermé", 2, 1, "Commentaire non terminé"},
    ErrorCase{"X := 1 ? 2;", 1, 8, "Caractère inattendu : '?'"},
    ErrorCase{"X := 1e999;", 1, 6, "Nombre trop grand : '1e999'"},
    ErrorCase{"X := $;", 1, 6, "Nombre hexadécimal incorrect : '$'"},
    ErrorCase{"X := #55296;", 1, 6, "Code de caractère incorrect"},
    ErrorCase{"X := Round(1, 2);", 1, 6, "Nombre d'arguments incorrect pour Round : 1 attendu"},
    ErrorCase{"X := Inc(X);", 1, 6, "Inc ne renvoie pas de valeur"},
    ErrorCase{"Inc(2);", 1, 5, "Inc : une variable est attendue"},
    ErrorCase{"const K = 1; begin K := 2; end.", 1, 20, "Affectation impossible à la constante K"},
    ErrorCase{"var a: entier; begin end.", 1, 8, "Type inconnu : entier"},
    ErrorCase{"var a, A: integer; begin end.", 1, 8, "Identificateur déjà déclaré : A"},
    ErrorCase{"const K = X; begin end.", 1, 11, "Expression constante attendue"},
    ErrorCase{"const K = 1 div 0; begin end.", 1, 13, "Division par zéro"},
    ErrorCase{"case X of Y: ; end;", 1, 11, "Expression constante attendue"},
    ErrorCase{"X := 1 in 2;", 1, 11, "Ensemble attendu après 'in'"},
    ErrorCase{"break;", 1, 1, "Break en dehors d'une boucle"},
    ErrorCase{"var i: integer; begin i; end.", 1, 23, "':=' attendu après i"},
    ErrorCase{"X := " + std::string(300, '(') + "1" + std::string(300, ')') + ";", 1, 205,
              "Imbrication trop profonde (plus de 200 niveaux)"}));

// Run errors of an operator point at the operator, not at the statement: in "X := 1; Y := X div
// 0;" column 16 is the 'd' of div. Unknown names fail only here, at run time, at the name's
// position. Integer overflow reports "Dépassement de capacité", for instance the smallest 64-bit
// integer divided by -1, and a double multiplication past the finite range fails the same way. The
// Refuse, Lecture and Rejete cases show that errors raised by the host are reported at the
// position of the name involved.
INSTANTIATE_TEST_SUITE_P(Run, Errors, ::testing::Values(
    ErrorCase{"X := 1; Y := X div 0;", 1, 16, "Division par zéro"},
    ErrorCase{"X := 1 / 0;", 1, 8, "Division par zéro"},
    ErrorCase{"X := 0; Y := 1 mod X;", 1, 16, "Division par zéro"},
    ErrorCase{"begin\n  X := 1;\n  Y := X div (X - 1);\nend.", 3, 10, "Division par zéro"},
    ErrorCase{"X := Inconnu1 + 1;", 1, 6, "Identificateur inconnu : Inconnu1"},
    ErrorCase{"Inconnu2 := 1;", 1, 1, "Identificateur inconnu : Inconnu2"},
    ErrorCase{"X := 'é' + Inconnu3;", 1, 12, "Identificateur inconnu : Inconnu3"},
    ErrorCase{"X := 1;\r\nInconnu4;", 2, 1, "Identificateur inconnu : Inconnu4"},
    ErrorCase{"X := Foo(1);", 1, 6, "Fonction inconnue : Foo"},
    ErrorCase{"X := 'abc' * 2;", 1, 12, "Impossible de convertir 'abc' en nombre"},
    ErrorCase{"X := 'x' + 2.5;", 1, 10, "Impossible de convertir 'x' en nombre"},
    ErrorCase{"if 'oui' then X := 1;", 1, 4, "Impossible de convertir 'oui' en booléen"},
    ErrorCase{"X := Sqrt(-1);", 1, 6, "Racine carrée d'un nombre négatif"},
    ErrorCase{"X := Ln(0);", 1, 6, "Logarithme d'un nombre négatif ou nul"},
    ErrorCase{"X := StrToInt('12a');", 1, 6, "'12a' n'est pas une valeur entière correcte"},
    ErrorCase{"X := StrToFloat('');", 1, 6, "'' n'est pas une valeur en virgule flottante correcte"},
    ErrorCase{"X := 1e308 * 10;", 1, 12, "Dépassement de capacité"},
    ErrorCase{"X := Round(1e30);", 1, 6, "Valeur hors des limites des entiers : 1E30"},
    ErrorCase{"X := -9223372036854775807 - 1; Y := X div -1;", 1, 39, "Dépassement de capacité"},
    ErrorCase{"X := Refuse;", 1, 6, "Valeur refusée"},
    ErrorCase{"Refuse := 1;", 1, 1, "Valeur refusée"},
    ErrorCase{"Lecture := 1;", 1, 1, "Affectation impossible : Lecture est en lecture seule"},
    ErrorCase{"X := Rejete;", 1, 6, "Nom rejeté : Rejete"},
    ErrorCase{"X := 0;\nwhile true do ;", 2, 1, "Exécution interrompue : plus de 1000 étapes (boucle sans fin ?)"},
    ErrorCase{"repeat X := 1 until false;", 1, 8, "Exécution interrompue : plus de 1000 étapes (boucle sans fin ?)"},
    ErrorCase{"var i: integer; begin i := 'abc'; end.", 1, 23, "Impossible de convertir 'abc' en nombre"}));

// What the product relies on: a failing statement keeps every earlier assignment.
TEST(Failures, KeepEarlierAssignments)
{
    // A fresh host with V1 set so that only the division by zero can fail.
    TestHost host;
    host.values["V1"] = Value(10);
    const Outcome outcome = compileAndRun("begin\n  M := '12,15';\n  V3 := V1 div 0;\n  V4 := 1;\nend.", host);
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.line, 3);
    EXPECT_EQ(host.values["M"], Value("12,15"));
    // isEmpty rather than equality, because V4 must have been left untouched rather than set to
    // some value.
    EXPECT_TRUE(host.values["V4"].isEmpty());
}

// Deferred compile errors: which of A, B, C, D, E ran before the run failed at the error.
TEST(Failures, DeferredCompileErrorsRunWhatComesBefore)
{
    // One deferred-error program: ran lists, in order, which of A to E were assigned before the
    // run stopped.
    struct Case {
        const char* source;
        const char* ran;
        int line;
        int column;
        const char* message;
    };
    // The whole statement containing the error is dropped, even a compound one: in the if case, B
    // := 2 sits inside the faulty block so only A runs. In the unterminated-string case everything
    // after the bad token is lost, so B is never assigned.
    const Case cases[] = {
        {"A := 1;\nB := 2;\nC := V1 +* 2;\nD := 4;", "AB", 3, 10, "Expression attendue mais '*' trouvé"},
        // The shape of the generated programs: declarations, then one block.
        {"var T1: double;\nbegin\nA := 1;\n T1 := 2; B := T1; \nC := (1;\nD := 4;\nend;", "AB", 5, 8,
         "')' attendu mais ';' trouvé"},
        {"begin A := 1; begin B := 2; C := ; D := 4 end; E := 5 end.", "AB", 1, 34,
         "Expression attendue mais ';' trouvé"},
        // The statement holding the error is given up as a whole, taken branch or not.
        {"A := 1; if true then begin B := 2; C := ; end; D := 4;", "A", 1, 41, "Expression attendue mais ';' trouvé"},
        {"A := 1; if false then B := ) else C := 3; D := 4;", "A", 1, 28, "Expression attendue mais ')' trouvé"},
        {"A := 1; if true then begin B := 2; begin C := 3; D := ) end end; E := 5;", "A", 1, 55,
         "Expression attendue mais ')' trouvé"},
        {"A := 1; while A < 3 do begin B := 2; break; C := Inc(A) end; D := 4;", "A", 1, 50,
         "Inc ne renvoie pas de valeur"},
        {"A := 1; case A of 1: B := 2; else C := ; end; D := 4;", "A", 1, 40, "Expression attendue mais ';' trouvé"},
        {"A := 1; repeat B := 2; C := ) until true; D := 4;", "A", 1, 29, "Expression attendue mais ')' trouvé"},
        {"A := 1; B := 2 C := 3; D := 4;", "A", 1, 16, "';' attendu mais 'C' trouvé"},
        {"A := 1; if true then B := 2; else C := 3;", "A", 1, 30, "';' interdit avant 'else'"},
        {"A := 1;\nB := 'abc;", "A", 2, 6, "Chaîne non terminée"},
        {"A := 1; B := 2;\n? C := 3;", "AB", 2, 1, "Caractère inattendu : '?'"},
        {"A := 1; begin B := 2; C := Round(1, 2); D := 4 end; E := 5;", "AB", 1, 28,
         "Nombre d'arguments incorrect pour Round : 1 attendu"},
        {"A := 1; begin B := 2; break; C := 3 end;", "AB", 1, 23, "Break en dehors d'une boucle"},
    };
    for (const Case& c : cases) {
        TestHost host;
        // The same source must fail a strict compile, proving each case really has a compile-time
        // error.
        EXPECT_FALSE(compile(c.source, host).ok()) << c.source; // strict by default
        // With deferral the compile succeeds and the error is moved into the run at the place of
        // the dropped statement.
        CompileResult compiled = compile(c.source, host, {.deferStatementErrors = true});
        ASSERT_TRUE(compiled.ok()) << c.source << ": " << compiled.error.text();
        for (int run = 0; run < 2; ++run) { // each run fails at the same place
            for (auto& entry : host.values) // the bindings refer to these entries
                entry.second = Value();
            // Values are reset first, so ran only shows what this run assigned, and the second
            // pass proves the failure repeats with the same result.
            const RunResult result = compiled.program->run();
            ASSERT_FALSE(result.ok()) << c.source;
            // Compared as formatted text so line, column and message are all checked at once.
            EXPECT_EQ(result.error.text(), ScriptError({c.line, c.column, c.message}).text()) << c.source;
            std::string ran;
            // Builds ran by name order; any assigned name not in the case's ran string, or a
            // missing one, fails the comparison.
            for (const char* name : {"A", "B", "C", "D", "E"})
                if (!host.values[name].isEmpty())
                    ran += name;
            EXPECT_EQ(ran, c.ran) << c.source;
        }
    }
}

// Deferral only covers statements: a bad type, a declaration without a type or a program header
// without a name still fail the compile.
TEST(Failures, DeferredErrorsOutsideTheStatementsStillFailTheCompile)
{
    TestHost host;
    for (const char* source : {"var a: entier; begin A := 1; end.", "var a; begin A := 1; end.",
                               "program; begin A := 1; end."})
        EXPECT_FALSE(compile(source, host, {.deferStatementErrors = true}).ok()) << source;
    // An exit before the error ends the run without reaching it.
    CompileResult compiled = compile("A := 1; exit; B := ;", host, {.deferStatementErrors = true});
    ASSERT_TRUE(compiled.ok());
    EXPECT_TRUE(compiled.program->run().ok());
}

TEST(Failures, UnknownIdentifierInABranchThatDoesNotRunIsHarmless)
{
    TestHost host;
    host.values["V1"] = Value(1);
    // Each unknown name is in code that does not execute: a false if branch, a case label that
    // does not match, the right side of a short-circuited and, and the unused IfThen argument.
    const Outcome outcome = compileAndRun(
        "begin if V1 > 2 then V2 := Inconnu5 else V3 := 2; case V1 of 7: Inconnu6 := 1; end; "
        "if (V1 = 0) and (Inconnu7 > 1) then V3 := 0; V4 := IfThen(V1 > 0, 3, Inconnu8); end.",
        host);
    EXPECT_TRUE(outcome.ok) << outcome.error.text();
    EXPECT_EQ(host.values["V3"], Value(2));
    EXPECT_EQ(host.values["V4"], Value(3));
    // V2 stays Empty because its branch was never taken.
    EXPECT_TRUE(host.values["V2"].isEmpty());
}

TEST(Failures, AnUnknownIdentifierFailsOnlyWhenItsStatementRuns)
{
    TestHost host;
    // Compiles even though Inconnu9 is unknown; the name is only looked up when that assignment
    // runs.
    CompileResult compiled = compile("V1 := V1 + 1; if V1 > 1 then V2 := Inconnu9;", host);
    ASSERT_TRUE(compiled.ok());
    // First run: V1 goes from Empty, read as 0, to 1, so the if is skipped and the run succeeds.
    EXPECT_TRUE(compiled.program->run().ok());
    // Second run: V1 becomes 2, the branch is taken and Inconnu9 fails it.
    const RunResult second = compiled.program->run();
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.error.message, "Identificateur inconnu : Inconnu9");
    // The increment before the failing statement is kept.
    EXPECT_EQ(host.values["V1"], Value(2));
}

TEST(Resolution, AsksTheHostOncePerSpellingAtCompileTime)
{
    TestHost host;
    // V1 appears five times and v1 once; V9 only in a dead branch, which is still resolved at
    // compile time.
    CompileResult compiled = compile("V1 := V1 + V1 * V1; v1 := 2; if false then V9 := V1;", host);
    ASSERT_TRUE(compiled.ok());
    // One question per spelling, however often it occurs.
    EXPECT_EQ(host.asked["V1"], 1);
    EXPECT_EQ(host.asked["v1"], 1); // identifiers reach the host as written
    EXPECT_EQ(host.asked["V9"], 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(compiled.program->run().ok());
    // Running three times asks nothing more: names are bound once when compiled.
    EXPECT_EQ(host.asked["V1"], 1);
    // Declared names, keywords and built-ins are never asked for.
    TestHost other;
    // t1 is the declared T1, Round and Pi are built-ins and TRUE is a keyword, so only X reaches
    // the host.
    ASSERT_TRUE(compile("var T1: double; begin t1 := Round(Pi); X := TRUE; end.", other).ok());
    EXPECT_EQ(other.asked.size(), 1u);
    EXPECT_EQ(other.asked.count("X"), 1u);
}

TEST(Runs, StartEachRunWithFreshDeclaredVariables)
{
    TestHost host;
    // T1 is declared, so the program owns it; V1 and R come from the host.
    CompileResult compiled = compile("var T1: double; begin T1 := T1 + V1; R := T1; end.", host);
    ASSERT_TRUE(compiled.ok());
    host.values["V1"] = Value(2.0);
    // First run: T1 is 0 + 2, so R is 2.0.
    ASSERT_TRUE(compiled.program->run().ok());
    host.values["V1"] = Value(5.0);
    ASSERT_TRUE(compiled.program->run().ok());
    // 5.0 rather than 7.0 proves T1 started again from 0 on the second run instead of keeping 2.
    EXPECT_EQ(host.values["R"], Value(5.0));
}

TEST(Runs, StepBudgetIsSettableAndGenerousByDefault)
{
    TestHost host;
    // 100000 iterations pass under the default budget, so the default is well above that.
    CompileResult compiled = compile("X := 0; for I := 1 to 100000 do X := X + 1;", host);
    ASSERT_TRUE(compiled.ok());
    EXPECT_EQ(compiled.program->stepBudget(), kDefaultStepBudget);
    EXPECT_TRUE(compiled.program->run().ok());
    // The budget can be changed after compiling and applies to the next run.
    compiled.program->setStepBudget(50);
    const RunResult limited = compiled.program->run();
    EXPECT_FALSE(limited.ok());
    EXPECT_EQ(limited.error.message, "Exécution interrompue : plus de 50 étapes (boucle sans fin ?)");
    // With 50 steps the run stops after 48 increments; X keeps that partial result because
    // assignments are not undone.
    EXPECT_EQ(host.values["X"], Value(48)); // what ran before the limit stays
}

TEST(Runs, GrowingAStringEndsWithinTheBudget)
{
    TestHost host;
    // Doubling from two characters passes the 16 MB string limit after about two dozen iterations,
    // long before the default step budget, so the length error comes first.
    const Outcome outcome = compileAndRun("X := 'ab'; while true do X := X + X;", host);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.message, "Chaîne trop longue (plus de 16 Mo)");
    // Appending 8 characters per iteration, a million steps at most give under 8 MB, so here the
    // step budget is reached before the length limit.
    const Outcome slow = compileAndRun("X := ''; while true do X := X + 'abcdefgh';", host, 1'000'000);
    EXPECT_FALSE(slow.ok);
    EXPECT_NE(slow.error.message.find("Exécution interrompue"), std::string::npos);
}

TEST(Runs, LongSourcesNeitherOverflowTheStackNorFail)
{
    TestHost host;
    // 20000 additions in one expression, which must compile and evaluate without exhausting the
    // stack.
    std::string sum = "X := 0";
    for (int i = 0; i < 20000; ++i)
        sum += "+1";
    // An else-if chain of 5000 branches; Y is 3, so the fourth branch sets X.
    std::string chain = "Y := 3; if Y = 0 then X := 0";
    for (int i = 1; i < 5000; ++i)
        chain += " else if Y = " + std::to_string(i) + " then X := " + std::to_string(i);
    const Outcome first = compileAndRun(sum + ";", host);
    ASSERT_TRUE(first.ok) << first.error.text();
    EXPECT_EQ(host.values["X"], Value(20000));
    const Outcome second = compileAndRun(chain + ";", host);
    ASSERT_TRUE(second.ok) << second.error.text();
    EXPECT_EQ(host.values["X"], Value(3));
    // A literal of 5001 digits must fail cleanly rather than crash; the test checks only that it
    // fails.
    const Outcome literal = compileAndRun("X := 1" + std::string(5000, '0') + ";", host);
    EXPECT_FALSE(literal.ok);
}

} // namespace
} // namespace kelvo::script
