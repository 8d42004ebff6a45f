/*
 * Compiles source text into a runnable Program and runs it. compile parses the text, optionally
 * deferring statement errors, and resolves the tree against the host into an Impl that holds the
 * resolved program. Lex, parse and memory errors become a CompileResult error with a line and
 * column. Each run copies the initial slots, builds a frame with the step budget and the observer,
 * executes the body, and maps any failure to a RunResult. A run started while another run of the
 * same program is still going is refused.
 */
#include "script/script.h"

#include "script/lexer.h"
#include "script/parser.h"
#include "script/resolver.h"

#include <new>

namespace kelvo::script {

std::string ScriptError::text() const
{
    return "Ligne " + std::to_string(line) + ", colonne " + std::to_string(column) + " : " + message;
}

struct Program::Impl {
    ResolvedProgram resolved;
    std::vector<Value> slots;
    long long stepBudget = kDefaultStepBudget;
    bool running = false;
    bool observable = false;

    RunResult run(RunObserver* observer);
};

Program::Program(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Program::~Program() = default;

namespace {

RunResult failure(Position pos, std::string message)
{
    RunResult result;
    result.failed = true;
    result.error = {pos.line, pos.column, std::move(message)};
    return result;
}

} // namespace

RunResult Program::run()
{
    return impl_->run(nullptr);
}

RunResult Program::run(RunObserver& observer)
{
    return impl_->run(&observer);
}

bool Program::observable() const
{
    return impl_->observable;
}

RunResult Program::Impl::run(RunObserver* observer)
{
    Impl& p = *this;
    // Refused because a nested run would reassign the slots vector that the outer frame's slots
    // pointer refers to.
    if (p.running)
        return failure({0, 0}, "Programme déjà en cours d'exécution");
    p.running = true;
    // Clears running on every way out of run, including an exception that none of the handlers
    // below catches, so that later runs are accepted.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{p.running};

    try {
        // Copied rather than kept, so values assigned in one run never leak into the next;
        // frame.slots then points into this vector for the whole run.
        p.slots = p.resolved.initialSlots; // each run starts afresh
        exec::Frame frame;
        frame.slots = p.slots.data();
        frame.stepsLeft = p.stepBudget;
        frame.budget = p.stepBudget;
        frame.observer = observer;
        p.resolved.body->exec(frame);
        return {};
    } catch (const exec::Failure& f) {
        return failure(f.pos, f.message);
    } catch (const std::bad_alloc&) {
        return failure({0, 0}, "Mémoire insuffisante");
    } catch (const std::exception& e) {
        return failure({0, 0}, e.what());
    }
}

void Program::setStepBudget(long long steps)
{
    impl_->stepBudget = steps;
}

long long Program::stepBudget() const
{
    return impl_->stepBudget;
}

// On success, result.error is left as default-constructed.
CompileResult compile(std::string_view source, Host& host, const CompileOptions& options)
{
    CompileResult result;
    Position pos;
    std::string message;
    try {
        SyntaxPtr tree = parseProgram(source, options.deferStatementErrors);
        auto impl = std::make_unique<Program::Impl>();
        resolveProgram(*tree, host, impl->resolved, options.deferStatementErrors, options.observable);
        impl->observable = options.observable;
        result.program = std::make_unique<Program>(std::move(impl));
        return result;
    } catch (const LexError& e) {
        pos = e.pos;
        message = e.message;
    } catch (const ParseError& e) {
        pos = e.pos;
        message = e.message;
    } catch (const std::bad_alloc&) {
        // No position is known here, so the error keeps the default Position.
        message = "Mémoire insuffisante";
    }
    result.error = {pos.line, pos.column, std::move(message)};
    return result;
}

} // namespace kelvo::script
