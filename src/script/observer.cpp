/*
 * Gives every RunObserver report an empty default body, so a subclass overrides only the reports
 * it needs.
 */
#include "script/observer.h"

namespace kelvo::script {

RunObserver::~RunObserver() = default;

void RunObserver::statementStarted(int, int, int) {}

void RunObserver::identifierRead(std::string_view, const Value&, bool) {}

void RunObserver::identifierAssigned(std::string_view, const Value&, int, int, bool) {}

} // namespace kelvo::script
