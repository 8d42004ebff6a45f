/*
 * Out-of-line destructors for the interfaces, and the read-only binding's refusal of every
 * assignment.
 */
#include "script/host.h"

namespace kelvo::script {

Binding::~Binding() = default;

Host::~Host() = default;

void ReadOnlyBinding::write(const Value&)
{
    throw HostError("Affectation impossible : " + name_ + " est en lecture seule");
}

} // namespace kelvo::script
