// Any bytes as the file given to a command of kelvovrd-cli, run in-process on the small test
// model. The first byte chooses the command:
//   0 calc PROJET.am --json      1 set PROJET.am V5=3      2 calc --base BASE.dpg
//   3 script FICHIER --runs 2
// the rest is the file (a project names "base.dpg", a copy of the test model's price base
// beside it, as the seeds do). Every command ends with exit code 0 or 1 (the command line
// itself is right), without crash, leak or hang, and writes nothing outside its own folder:
// the model's folder is unchanged.

#include "base/error.h"
#include "base/safefile.h"
#include "cli/command.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kModel = std::string(KELVO_SOURCE_DIR) + "/tests/calc/fixtures/petit-modele/";

std::map<std::string, std::string> filesOf(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = kelvo::readFileBytes(entry.path().string());
    return files;
}

const std::map<std::string, std::string>& modelFiles()
{
    static const std::map<std::string, std::string> files = filesOf(kModel);
    return files;
}

const fs::path& workFolder()
{
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvo-fuzz-cli-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void put(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fs::path& folder = workFolder();
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    put(folder / "base.dpg", modelFiles().at("petite-base.dpg"));

    const std::string project = (folder / "fuzz.am").string();
    std::vector<std::string> args;
    kelvo::cli::CommandFunction run = nullptr;
    switch (data[0] % 4) {
    case 0:
        put(project, file);
        args = {project, "--json"};
        run = kelvo::cli::runCalcCommand;
        break;
    case 1:
        put(project, file);
        args = {project, "V5=3"};
        run = kelvo::cli::runSetCommand;
        break;
    case 2:
        put(folder / "fuzz.dpg", file);
        args = {"--base", (folder / "fuzz.dpg").string()};
        run = kelvo::cli::runCalcCommand;
        break;
    default:
        put(folder / "fuzz.pas", file);
        args = {(folder / "fuzz.pas").string(), "--runs", "2"};
        run = kelvo::cli::runScriptCommand;
        break;
    }
    std::ostringstream out, err;
    kelvo::cli::CommandContext context{{kModel}, args, out, err};
    const int code = run(context);
    if (code != kelvo::cli::kExitOk && code != kelvo::cli::kExitFailure)
        std::abort();
    if (filesOf(kModel) != modelFiles())
        std::abort();
    return 0;
}
