#pragma once
// Listens to a run of an observable program (script/observer.h) and keeps, for every
// assignment, the values it was computed from. A declared variable read by an assignment
// carries the assignment that last gave it its value, so "V4201 := x" leads back through
// "x := V5 + V6" to V5 and V6.

#include "script/observer.h"
#include "script/value.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

struct RecordedAssignment;

struct RecordedRead {
    std::string name;
    script::Value value;
    bool declared = false;
    // For a declared variable: the assignment that gave it the value read (null: its initial
    // value).
    std::shared_ptr<const RecordedAssignment> source;
};

struct RecordedAssignment {
    std::string name;
    script::Value value;
    int line = 0;
    int column = 0;
    std::vector<RecordedRead> reads;      // read by the assignment's own statement, in order
    std::vector<RecordedRead> conditions; // read by the statements enclosing it (if, case, loops)
};

using AssignmentPointer = std::shared_ptr<const RecordedAssignment>;

class ProvenanceRecorder final : public script::RunObserver {
public:
    void statementStarted(int line, int column, int depth) override;
    void identifierRead(std::string_view name, const script::Value& value, bool declared) override;
    void identifierAssigned(std::string_view name, const script::Value& value, int line, int column,
                            bool declared) override;

    // Assignments to host identifiers, in the order they were made.
    const std::vector<AssignmentPointer>& assignments() const { return assignments_; }
    // The last assignment to the host identifier `name`, or null.
    AssignmentPointer lastAssignmentTo(std::string_view name) const;

private:
    std::vector<std::vector<RecordedRead>> statements_; // reads of each statement being run, outermost first
    std::unordered_map<std::string, AssignmentPointer> declared_;
    std::vector<AssignmentPointer> assignments_;
    std::unordered_map<std::string, AssignmentPointer> lastByName_;
};

} // namespace kelvo
