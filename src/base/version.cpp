#include "version.h"

#include "kelvo_version.h"
#include "text.h"

namespace kelvo {

std::string GetVersionValue(std::string_view key)
{
    if (key != "Version")
        return {};
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionPatch) + "." + std::to_string(kVersionBuild);
}

namespace {

// Byte-wise comparison after upper-casing A-Z: the sign of the first difference, or of the
// length difference.
int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::string upperA = toUpperAscii(a);
    const std::string upperB = toUpperAscii(b);
    const int order = upperA.compare(upperB);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Cuts the part before the first "." off `text` (all of it when there is none).
std::string takePart(std::string_view& text)
{
    const std::size_t dot = text.find('.');
    std::string part(text.substr(0, dot));
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    return part;
}

// One-based position of the last digit or "*", 0 when there is none.
std::size_t alignmentPosition(const std::string& part)
{
    for (std::size_t i = part.size(); i > 0; --i) {
        const char c = part[i - 1];
        if ((c >= '0' && c <= '9') || c == '*')
            return i;
    }
    return 0;
}

} // namespace

int CompareVersions(std::string_view a, std::string_view b)
{
    int result = compareIgnoringCase(a, b);
    while (!a.empty() && !b.empty()) {
        std::string partA = takePart(a);
        std::string partB = takePart(b);
        const std::size_t positionA = alignmentPosition(partA);
        const std::size_t positionB = alignmentPosition(partB);
        if (positionA < positionB)
            partA.insert(0, positionB - positionA, ' ');
        else if (positionB < positionA)
            partB.insert(0, positionA - positionB, ' ');
        if (partA == "*" || partB == "*")
            return result;
        result = compareIgnoringCase(partA, partB);
        if (result != 0)
            return result;
    }
    return result;
}

} // namespace kelvo
