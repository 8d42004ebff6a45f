#pragma once
// Builds the explanation of one DPGF line (explanation.h) from an engine, without changing it.
//
// The project's tables hold values, not their history: a project read from its file has no
// record of which pass set what. So the explainer replays, on its own scratch copy of the
// values, the passes that can give a value, with observable copies of the engine's three
// programs (compiled once per program text and kept), and keeps what each replay read and
// assigned:
// - the sums script and the links script once per explanation: every R and every sum with the
//   values of its operands;
// - for a variable that is not typed: the general pass (P = 0), the descending passes of its
//   ancestors (and of the other typed variables with a descending trigger), the road elements
//   one by one (P = 1), and its ascending row. The first that gives back the variable's
//   current value explains it, in the order the input sequence runs them last first: general,
//   road elements, descending, ascending. A pass that finds a variable already right skips the
//   assignment ("if V61 <> x then ..."), so each replay starts from a copy where the variable
//   holds another value.
// The engine's own programs and tables are only read: explaining changes no value, state, lock
// or modified flag, and the passes the product runs carry no recording at all.
//
//   Explainer explainer(appDir);            // reads variables.tsv and sommes.tsv
//   Explanation e = explainer.explain(engine, "0305", 1);

#include "explanation.h"
#include "modeldictionary.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

class Engine;

struct ExplainOptions {
    int lot = 1;    // 1..12
    int depth = -1; // levels below the amount; -1: no limit
};

class Explainer {
public:
    // `appDir`: where variables.tsv and sommes.tsv are (the engine's application folder).
    explicit Explainer(const std::string& appDir);
    ~Explainer();
    Explainer(const Explainer&) = delete;
    Explainer& operator=(const Explainer&) = delete;

    // The explanation of article `articleId` in a lot. An unknown article or a lot outside
    // 1..12 gives !ok with a French message.
    Explanation explain(const Engine& engine, std::string_view articleId, const ExplainOptions& options = {});

    const ModelDictionary& dictionary() const { return dictionary_; }

private:
    class Session;
    struct Replay;

    ModelDictionary dictionary_;
    std::unique_ptr<Replay> replay_;
};

} // namespace kelvo
