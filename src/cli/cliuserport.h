#pragma once
// The user port of the command-line tool: messages and questions go to standard error (line
// breaks "\r\n" written as "\n"), every question is answered Yes, file choices are cancelled.

#include "base/userport.h"

#include <iosfwd>

namespace kelvo::cli {

class CliUserPort final : public UserPort {
public:
    explicit CliUserPort(std::ostream& err) : err_(err) {}

    void message(Severity severity, const std::string& text) override;
    Answer ask(Severity severity, const std::string& text, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& defaultSuffix, const std::string& folder) override;

private:
    std::ostream& err_;
};

} // namespace kelvo::cli
