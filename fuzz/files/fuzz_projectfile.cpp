// Any bytes as a project file (".am"): the reader either refuses them with kelvo::Error (a
// French message naming the file) or gives a header and a body that write and read back
// stably (from the second write on, the files are identical). Both kinds are read: the road
// elements only exist in a road project.

#include "base/error.h"
#include "project/projectfile.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One file, rewritten for every input, in a folder of this process.
const std::string& projectPath()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvo-fuzz-projectfile-XXXXXX";
        if (!::mkdtemp(folder.data()))
            std::abort();
        return folder + "/fuzz.am";
    }();
    return path;
}

std::string rewritten(std::string_view bytes)
{
    {
        std::ofstream out(projectPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    kelvo::ProjectFileContent content;
    content.header = kelvo::readProjectHeader(projectPath());
    auto body = std::make_unique<kelvo::ProjectBody>(
        kelvo::readProjectBody(projectPath(), false, content.header.TypeProjet));
    content.version = "1.0.0.0";
    content.lastModif = "01/01/2024 00:00:00";
    content.body = body.get();
    return kelvo::projectFileBytes(content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::string first;
    try {
        first = rewritten(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kelvo::Error& e) {
        // A refusal names the file and says why.
        if (std::string_view(e.what()).find("fuzz.am") == std::string_view::npos)
            std::abort();
        return 0;
    }
    // What the program wrote, it reads back.
    const std::string second = rewritten(first);
    if (rewritten(second) != second)
        std::abort();
    return 0;
}
