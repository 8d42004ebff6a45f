#pragma once
// What a script asks of the program that runs it.
//
// Every identifier a script uses without declaring it (V12, S7, R5, M, PROJET, ...) is given
// to Host::resolve once, when the script is compiled, exactly as written in the script (letter
// case kept). The host answers with a Binding, the accessor the compiled program then calls at
// every read or assignment of that identifier, or nullptr when it does not know the name.
//
// An unknown identifier is not a compile error: the statement that uses it fails when it runs
// ("Identificateur inconnu : X"), after the statements before it have taken effect, and an
// unknown identifier in a branch that never runs does not fail the run.
//
// A binding refuses or fails by throwing HostError (any std::exception is accepted and
// reported the same way): the run stops with its message at the line and column of the
// identifier, and every assignment made before stays made.
//
// Bindings belong to the compiled program, which destroys them with itself; whatever they
// point to must outlive the program. They are called on the thread that runs the program.

#include "script/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo::script {

class HostError : public kelvo::Error {
public:
    using kelvo::Error::Error;
};

class Binding {
public:
    virtual ~Binding();
    // The identifier's current value.
    virtual Value read() = 0;
    // Gives the identifier a new value (the host converts it, e.g. value.toInteger()).
    virtual void write(const Value& value) = 0;
};

class Host {
public:
    virtual ~Host();
    // The accessor of an identifier the script does not declare, or nullptr if unknown.
    virtual std::unique_ptr<Binding> resolve(std::string_view nameAsWritten) = 0;
};

// A binding that refuses to be assigned (a read-only identifier such as PI or PROJET).
class ReadOnlyBinding : public Binding {
public:
    explicit ReadOnlyBinding(std::string name) : name_(std::move(name)) {}
    // "Affectation impossible : X est en lecture seule"
    void write(const Value& value) override;

protected:
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A binding holding a constant value (PI).
class ConstantBinding final : public ReadOnlyBinding {
public:
    ConstantBinding(std::string name, Value value) : ReadOnlyBinding(std::move(name)), value_(std::move(value)) {}
    Value read() override { return value_; }

private:
    Value value_;
};

} // namespace kelvo::script
