// Any text given to the interpreter: compiling and running it must end with success or a
// French error at a position, never a crash, a hang, undefined behaviour or a leak.

#include "script/scratchhost.h"
#include "script/script.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using namespace kelvo::script;

// The scratch table's V<n>, S<n>, R<n>, plus identifiers that hold any value (M, PROJET,
// T_LARG), one that refuses every access and one read-only constant.
class FuzzHost : public Host {
public:
    std::unique_ptr<Binding> resolve(std::string_view name) override
    {
        if (name == "Refuse")
            return std::make_unique<Refusing>();
        if (name == "PI")
            return std::make_unique<ConstantBinding>("PI", Value(3.1415926535897932385));
        if (name == "M" || name == "PROJET" || name == "T_LARG" || name == "X")
            return std::make_unique<Slot>(values_[std::string(name)]);
        return table_.resolve(name);
    }

private:
    class Slot final : public Binding {
    public:
        explicit Slot(Value& value) : value_(value) {}
        Value read() override { return value_; }
        void write(const Value& value) override { value_ = value; }

    private:
        Value& value_;
    };
    class Refusing final : public Binding {
    public:
        Value read() override { throw HostError("refusé"); }
        void write(const Value&) override { throw HostError("refusé"); }
    };

    ScratchHost table_;
    std::map<std::string, Value> values_;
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
