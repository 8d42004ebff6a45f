// kelvovrd-cli [--appdir DIR] COMMAND [ARGUMENTS...]
// Parses the global options and hands the rest to the command named (see commands.cpp).

#include "command.h"

#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

namespace {

using namespace kelvo::cli;

// Lists the global options, then each command of the table in order: name and usage on one line,
// with the summary indented below.
void printHelp(std::ostream& out)
{
    out << "Usage : kelvovrd-cli [--appdir DOSSIER] COMMANDE [ARGUMENTS...]\n\n"
           "Options générales :\n"
           "  --appdir DOSSIER  dossier de l'application : initV2.xml, indices.xml, Voirie.lst,\n"
           "                    saisies.xml (par défaut : le dossier data/ à côté du programme)\n"
           "  --help            affiche cette aide\n\n"
           "Commandes :\n";
    for (const Command& c : commands())
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << "\n";
}

// The data folder shipped beside the program: <folder of the executable>/data/.
std::string defaultApplicationFolder(const char* argv0)
{
    std::error_code error;
    // /proc/self/exe names the running program on Linux; when it cannot be read, argv[0] is made
    // absolute against the current folder. For /opt/k/bin/kelvovrd-cli the result is
    // /opt/k/bin/data/; if both fail, the path is empty and the result is the relative "data/".
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        program = std::filesystem::absolute(argv0, error);
    return (program.parent_path() / "data").string() + "/";
}

} // namespace

int main(int argc, char** argv)
{
    CommandContext context{{}, {}, std::cout, std::cerr};
    int i = 1;
    // Global options are read only before the command name: the first other argument ends the
    // loop, a repeated --appdir keeps the last folder, and a --help after the command name is
    // passed to the command instead.
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp(std::cout);
            return kExitOk;
        }
        if (arg == "--appdir") {
            if (i + 1 >= argc) {
                std::cerr << "--appdir : un dossier est attendu\n";
                return kExitUsage;
            }
            context.options.appDir = argv[++i];
            continue;
        }
        break;
    }
    if (i >= argc) {
        printHelp(std::cerr);
        return kExitUsage;
    }
    // The default folder is computed only when --appdir gave nothing, an empty --appdir value
    // included.
    if (context.options.appDir.empty())
        context.options.appDir = defaultApplicationFolder(argv[0]);
    const std::string_view name = argv[i];
    for (const Command& c : commands()) {
        if (name != c.name)
            continue;
        context.args.assign(argv + i + 1, argv + argc);
        try {
            // Only std::bad_alloc is caught here; any other exception leaves main.
            return c.run(context);
        } catch (const std::bad_alloc&) {
            // Reported, not aborted on; files are never left half written (temporary file, then rename).
            std::cerr << "Erreur : mémoire insuffisante : la commande " << name << " est abandonnée.\n";
            return kExitFailure;
        }
    }
    std::cerr << "Commande inconnue : " << name << "\n\n";
    printHelp(std::cerr);
    return kExitUsage;
}
