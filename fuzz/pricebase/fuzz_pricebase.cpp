// Any bytes: the price-base reader either refuses them with kelvo::Error or gives tables
// that write and read back stably (from the second write on, files are identical).

#include "base/error.h"
#include "base/userport.h"
#include "pricebase/pricebasefile.h"

#include <cstdlib>
#include <string_view>

namespace {

class SilentPort : public kelvo::ScriptedUserPort {};

std::string rewritten(std::string_view bytes, const kelvo::IndexTables& indices)
{
    SilentPort port;
    kelvo::PriceBaseReading reading = kelvo::parsePriceBase(bytes, "fuzz.dpg", indices, port);
    return kelvo::priceBaseXml(*reading.base, reading.header.DateTP01, reading.header.DateTP09, "01/01/2024 00:00:00");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const kelvo::IndexTables indices;
    std::string first;
    try {
        first = rewritten(std::string_view(reinterpret_cast<const char*>(data), size), indices);
    } catch (const kelvo::Error&) {
        return 0;
    }
    const std::string second = rewritten(first, indices);
    if (rewritten(second, indices) != second)
        std::abort();
    return 0;
}
