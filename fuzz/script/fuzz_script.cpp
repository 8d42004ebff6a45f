// Any text given to the interpreter: compiling and running it must end with success or a
// French error at a position, never a crash, a hang, undefined behaviour or a leak.

#include "script/scratchhost.h"
#include "script/script.h"
#include "testhost.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace kelvo::script;

// The scratch table's V<n>, S<n>, R<n>; from the tests' host, identifiers that hold any value
// (M, PROJET, T_LARG, X) and one that refuses every access; one read-only constant.
class FuzzHost : public Host {
public:
    std::unique_ptr<Binding> resolve(std::string_view name) override
    {
        if (name == "PI")
            return std::make_unique<ConstantBinding>("PI", Value(3.1415926535897932385));
        if (name == "Refuse" || name == "M" || name == "PROJET" || name == "T_LARG" || name == "X")
            return named_.resolve(name);
        return table_.resolve(name);
    }

private:
    kelvo::script::testing::TestHost named_;
    ScratchHost table_;
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzHost host;
    CompileResult compiled = compile(text, host);
    // Deferring errors never refuses what compiles strictly.
    FuzzHost deferredHost;
    CompileResult deferred = compile(text, deferredHost, {.deferStatementErrors = true});
    check(deferred.ok() || (!compiled.ok() && !deferred.error.message.empty()));
    if (!compiled.ok()) {
        check(!compiled.error.message.empty());
        check(compiled.error.line >= 1 && compiled.error.column >= 1);
    }
    for (CompileResult* result : {&compiled, &deferred}) {
        if (!result->ok())
            continue;
        result->program->setStepBudget(20000);
        for (int run = 0; run < 2; ++run) {
            const RunResult outcome = result->program->run();
            check(outcome.ok() || !outcome.error.message.empty());
        }
    }
    return 0;
}
