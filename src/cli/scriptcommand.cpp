// kelvovrd-cli script FICHIER [--runs N] [--set NOM=VALEUR ...] [--time]
// Compiles a calculation script once and runs it N times against a scratch table, for people
// who write calculation models and for speed comparisons. Prints every identifier the script
// assigned, NAME=VALUE, one a line, in natural order; errors go to standard error with their
// line and column.

#include "command.h"

#include "base/encoding.h"
#include "base/error.h"
#include "base/safefile.h"
#include "script/scratchhost.h"
#include "script/script.h"

#include <charconv>
#include <ctime>
#include <ostream>

namespace kelvo::cli {

namespace {

struct ScriptOptions {
    std::string file;
    long long runs = 1;
    bool time = false;
    std::vector<std::pair<std::string, script::Value>> values;
};

// Reads the command's arguments; on a mistake writes why and returns false.
bool parseOptions(const std::vector<std::string>& args, ScriptOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--runs" || arg == "--set") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "--runs") {
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.runs);
                if (ec != std::errc() || end != value.data() + value.size() || options.runs < 1) {
                    err << "--runs : nombre d'exécutions incorrect : " << value << "\n";
                    return false;
                }
                continue;
            }
            const std::size_t equal = value.find('=');
            double real = 0;
            long long integer = 0;
            bool isInteger = false;
            if (equal == std::string::npos || equal == 0 ||
                !script::parseNumber(std::string_view(value).substr(equal + 1), real, integer, isInteger)) {
                err << "--set : NOM=VALEUR numérique attendu : " << value << "\n";
                return false;
            }
            options.values.emplace_back(value.substr(0, equal), isInteger ? script::Value(integer) : script::Value(real));
        } else if (arg == "--time") {
            options.time = true;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "Option inconnue : " << arg << "\n";
            return false;
        } else if (options.file.empty()) {
            options.file = arg;
        } else {
            err << "Un seul fichier est attendu : " << arg << "\n";
            return false;
        }
    }
    if (options.file.empty()) {
        err << "Usage : kelvovrd-cli script FICHIER [--runs N] [--set NOM=VALEUR ...] [--time]\n";
        return false;
    }
    return true;
}

} // namespace

int runScriptCommand(const CommandContext& context)
{
    ScriptOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;

    std::string source;
    try {
        source = readFileBytes(options.file, kTextFileLimit);
    } catch (const kelvo::Error& e) {
        context.err << "Erreur : " << e.what() << "\n";
        return kExitFailure;
    }
    // Models written on Windows may be in its code page, or in UTF-16 with its mark ("Unicode"
    // in Notepad), rather than UTF-8.
    if (hasUtf16ByteOrderMark(source))
        source = utf16ToUtf8(source);
    else if (source.starts_with("\xEF\xBB\xBF"))
        source.erase(0, 3);
    else if (!isValidUtf8(source))
        source = cp1252ToUtf8(source);

    script::ScratchHost host;
    for (const auto& [name, value] : options.values)
        host.set(name, value);
    script::CompileResult compiled = script::compile(source, host);
    if (!compiled.ok()) {
        context.err << options.file << " : " << compiled.error.text() << "\n";
        return kExitFailure;
    }

    const std::clock_t start = std::clock(); // processor time: fair on a busy machine
    script::RunResult result;
    long long done = 0;
    while (done < options.runs) {
        result = compiled.program->run();
        ++done;
        if (!result.ok())
            break;
    }
    const double micros = static_cast<double>(std::clock() - start) * 1e6 / CLOCKS_PER_SEC;

    for (const auto& [name, value] : host.assigned())
        context.out << name << '=' << value.toString() << '\n';
    if (options.time)
        context.err << done << " exécution(s), " << script::formatFloat(micros / static_cast<double>(done))
                    << " µs de processeur par exécution\n";
    if (!result.ok()) {
        context.err << options.file << " : " << result.error.text() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace kelvo::cli
