// Any bytes: the indices reader refuses them with kelvo::Error or gives tables that write
// and read back stably.

#include "base/error.h"
#include "pricebase/indices.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const kelvo::IndexTables empty;
    kelvo::IndexTables tables;
    try {
        tables = kelvo::parseIndices(std::string_view(reinterpret_cast<const char*>(data), size), "indices.xml", empty);
    } catch (const kelvo::Error&) {
        return 0;
    }
    const std::string first = kelvo::indicesXml(tables);
    const std::string second = kelvo::indicesXml(kelvo::parseIndices(first, "indices.xml", empty));
    if (kelvo::indicesXml(kelvo::parseIndices(second, "indices.xml", empty)) != second)
        std::abort();
    return 0;
}
