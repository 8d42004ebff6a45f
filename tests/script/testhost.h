#pragma once
// A host for the interpreter tests: keeps every value exactly as assigned (no conversion),
// counts how often each identifier is asked for, and has a few identifiers that misbehave.
//   Inconnu...  unknown (resolve gives nullptr)
//   Refuse      a binding whose read and write fail with "Valeur refusée"
//   Lecture     read-only, 42
//   Rejete      resolve itself throws "Nom rejeté : Rejete"
// Every other identifier reads Empty until assigned.

#include "script/host.h"

#include <map>
#include <string>

namespace kelvo::script::testing {

class TestHost : public Host {
public:
    std::unique_ptr<Binding> resolve(std::string_view name) override
    {
        std::string key(name);
        ++asked[key];
        if (key.rfind("Inconnu", 0) == 0)
            return nullptr;
        if (key == "Rejete")
            throw HostError("Nom rejeté : Rejete");
        if (key == "Refuse")
            return std::make_unique<Refusing>();
        if (key == "Lecture")
            return std::make_unique<ConstantBinding>(key, Value(42));
        return std::make_unique<Slot>(values[key]);
    }

    std::map<std::string, Value> values;
    std::map<std::string, int> asked;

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
        Value read() override { throw HostError("Valeur refusée"); }
        void write(const Value&) override { throw HostError("Valeur refusée"); }
    };
};

} // namespace kelvo::script::testing
