/*
 * Builds provenance while a program runs. Each statement start trims the stack of per-statement
 * reads to that statement's depth. Reads land in the innermost entry, and an assignment takes a
 * copy of that entry as its reads and the outer entries as its conditions. Assignments to declared
 * variables are kept only so that later reads can point to them, while host assignments are listed
 * and indexed by name.
 */
#include "provenancerecorder.h"

namespace kelvo {

void ProvenanceRecorder::statementStarted(int, int, int depth)
{
    if (depth < 0)
        depth = 0;
    // Entries at or below this depth belong to statements that have finished, so cutting to depth
    // keeps only the enclosing ones: depth 1 keeps entry 0 (say an if) and opens entry 1 for its
    // body.
    statements_.resize(static_cast<std::size_t>(depth));
    statements_.emplace_back();
}

void ProvenanceRecorder::identifierRead(std::string_view name, const script::Value& value, bool declared)
{
    if (statements_.empty())
        statements_.emplace_back();
    RecordedRead read{std::string(name), value, declared, nullptr};
    if (declared) {
        auto it = declared_.find(read.name);
        if (it != declared_.end())
            read.source = it->second;
    }
    statements_.back().push_back(std::move(read));
}

void ProvenanceRecorder::identifierAssigned(std::string_view name, const script::Value& value, int line, int column,
                                            bool declared)
{
    if (statements_.empty())
        statements_.emplace_back();
    auto assignment = std::make_shared<RecordedAssignment>();
    assignment->name = std::string(name);
    assignment->value = value;
    assignment->line = line;
    assignment->column = column;
    // A copy, so reads made later in the same statement are not added to this assignment.
    assignment->reads = statements_.back();
    for (std::size_t i = 0; i + 1 < statements_.size(); ++i)
        assignment->conditions.insert(assignment->conditions.end(), statements_[i].begin(), statements_[i].end());
    // A declared assignment replaces the previous one of that name for later reads, but never
    // appears in assignments() or lastAssignmentTo().
    if (declared) {
        declared_[assignment->name] = assignment;
        return;
    }
    lastByName_[assignment->name] = assignment;
    assignments_.push_back(std::move(assignment));
}

AssignmentPointer ProvenanceRecorder::lastAssignmentTo(std::string_view name) const
{
    auto it = lastByName_.find(std::string(name));
    return it == lastByName_.end() ? nullptr : it->second;
}

} // namespace kelvo
