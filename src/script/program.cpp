#include "script/script.h"

namespace kelvo::script {

std::string ScriptError::text() const
{
    return "Ligne " + std::to_string(line) + ", colonne " + std::to_string(column) + " : " + message;
}

struct Program::Impl {
    long long stepBudget = kDefaultStepBudget;
};

Program::Program(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Program::~Program() = default;

RunResult Program::run()
{
    return {};
}

void Program::setStepBudget(long long steps)
{
    impl_->stepBudget = steps;
}

long long Program::stepBudget() const
{
    return impl_->stepBudget;
}

CompileResult compile(std::string_view, Host&)
{
    CompileResult result;
    result.error = {1, 1, "Interpréteur en cours de construction"};
    return result;
}

} // namespace kelvo::script
