// Any bytes: the bound-input reader refuses them with kelvo::Error or gives inputs whose
// numbers are in range; binding them to the variables stays inside the tables.

#include "base/error.h"
#include "calc/boundinputs.h"
#include "calc/calculationdata.h"

#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    kelvo::BoundInputs inputs;
    try {
        inputs = kelvo::parseBoundInputs(std::string_view(reinterpret_cast<const char*>(data), size), "saisies.xml");
    } catch (const kelvo::Error&) {
        return 0;
    }
    static auto tables = std::make_unique<kelvo::CalculationData>();
    tables->bindInputs(inputs);
    tables->buildGroupMembers();
    for (const kelvo::BoundInput& input : inputs.inputs)
        if (input.number < 1 || input.number > (input.kind == kelvo::InputKind::Link ? 10 : 5000))
            std::abort();
    return 0;
}
