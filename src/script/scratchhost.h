#pragma once
// A host holding a table of named numbers, for the command-line tool, tests, benchmarks and
// fuzzing: V<n>, S<n> and R<n> (a capital letter and 1 to 10 digits) and every name given
// with set() read and write numbers; they start at 0. Other identifiers are unknown.
// Assigning text that is not a number fails like any conversion.

#include "script/host.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::script {

class ScratchHost : public Host {
public:
    std::unique_ptr<Binding> resolve(std::string_view nameAsWritten) override;

    // Gives a name a value (and makes it known to scripts compiled afterwards).
    void set(const std::string& name, const Value& value);
    // The value of a name, Empty when the table has no such entry.
    Value get(const std::string& name) const;
    // The names a run assigned, with their values, in natural order (V2 before V10).
    std::vector<std::pair<std::string, Value>> assigned() const;
    void clearAssigned();

    // True for V12, S7, R2000: one of V, S, R then 1 to 10 digits.
    static bool isTableName(std::string_view name);

private:
    struct Entry {
        Value value = Value(0);
        bool assigned = false;
    };
    class EntryBinding;

    std::map<std::string, Entry, std::less<>> entries_; // stable addresses for the bindings
};

} // namespace kelvo::script
