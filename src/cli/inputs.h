#pragma once
// What the project commands share: the values typed on the command line ("Vn=VALUE" into the
// input ev_<n>, "n=0|1" onto the check box cv_<n>), typed in the order given, the answer given
// to every question, and the engine started on the application folder.

#include "calc/engine.h"
#include "calc/reportlines.h"
#include "command.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
class Engine;
class Project;
}

namespace kelvo::cli {

struct TypedInput {
    bool checkBox = false;       // cv_<n> clicked (ticked) rather than a value typed into ev_<n>
    bool treeCell = false;       // a cell of a tree or shrub detail grid rather than a tab's input
    int variable = 0;
    std::optional<double> value; // ev_<n>: nullopt empties the field
    bool ticked = false;         // cv_<n>
};

// "Vn=VALUE" (n from 1 to 5000; VALUE a number, or empty to empty the field).
bool parseTypedValue(const std::string& text, TypedInput& typed);
// "n=0" or "n=1" (n from 1 to 5000).
bool parseTick(const std::string& text, TypedInput& typed);

// The message of a wrong "Vn=VALUE" or "n=0|1".
std::string typedValueMistake(const std::string& text);
std::string tickMistake(const std::string& text);

// "n=VALUE" of "--tree": n the variable of a cell of one of the tree and shrub grids.
bool parseTreeCell(const std::string& text, TypedInput& typed);
std::string treeCellMistake(const std::string& text);

// The options the project commands share, at args[i]: "--set Vn=VALUE", "--tick n=0|1",
// "--tree n=VALUE" (added
// to `inputs` in command-line order) and "--answer yes|abort". `i` moves past the option's
// value. Mistake: the reason was written on `err`.
enum class OptionRead { Read, NotShared, Mistake };
OptionRead readSharedOption(const std::vector<std::string>& args, std::size_t& i, std::vector<TypedInput>& inputs,
                            bool& abortQuestions, std::ostream& err);

// The value of "--kind": "B" (building) or "V" (roads) into `kind`; false (the reason written
// on `err`) for anything else.
bool readProjectKind(const std::string& value, std::string& kind, std::ostream& err);

// Each value through the input-change sequence, each tick through the check-box sequence, each
// tree cell through the tree-cell change.
void typeInputs(Engine& engine, const std::vector<TypedInput>& inputs);

// Every value goes to an input the window has: "Vn=VALUE" needs ev_<n>, "n=0|1" needs cv_<n>
// (the application folder's saisies.xml). False, with the reason on `err`, for the first one
// that has none: the command line is refused before anything is read or written.
bool inputsExist(const Engine& engine, const std::vector<TypedInput>& inputs, std::ostream& err);

// Reads the application folder's data into the engine. Unusable (with the message on `err`):
// the calculation model could not be read. Incomplete: another file (indices, catalogue, bound
// inputs) or the model's sums could not be read; the command goes on, its messages are on
// `err`, and it ends with kExitFailure once its results are printed.
enum class ApplicationData { Complete, Incomplete, Unusable };
ApplicationData loadApplication(Engine& engine, std::ostream& err);

// The exit code of a command that ended with `code` on application data in `state`.
int exitCodeWith(ApplicationData state, int code);

// The engine of one command on the application folder (--appdir), its data read, its questions
// answered by `port`. Not usable: the calculation model could not be read (the message is on the
// command's error stream) and the command ends with kExitFailure.
struct CommandEngine {
    CommandEngine(const CommandContext& context, UserPort& port)
        : engine(port, {context.options.appDir, " ", {}}), data(loadApplication(engine, context.err))
    {
    }
    bool usable() const { return data != ApplicationData::Unusable; }
    // A command that ended with `code` fails all the same when a data file could not be read.
    int exitCode(int code) const { return exitCodeWith(data, code); }

    Engine engine;
    ApplicationData data;
};

// The report lines of lot `lot` of a project opened as "Ouvrir" opens it (files only read), after
// the full recalculation. nullopt when the project could not be opened (the port said why).
std::optional<ReportLines> openedLotReportLines(Engine& engine, Project& project, const std::string& path, int lot);

// The end of "new" and "set" on the open project: the inputs typed in order, the full
// recalculation, then the save (nothing written when a script failed). The exit code.
int typeCalculateAndSave(Engine& engine, Project& project, const std::vector<TypedInput>& inputs, std::ostream& out,
                         std::ostream& err);

} // namespace kelvo::cli
