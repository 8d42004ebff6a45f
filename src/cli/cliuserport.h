#pragma once
// The user port of the command-line tool: messages and questions go to standard error (line
// breaks "\r\n" written as "\n"); every question gets the command's answer (Yes by default;
// "--answer abort" gives Abort, or Cancel / No where the question has no Abort); file dialogues
// choose the files the command was given, in order, and are cancelled when there is none left.

#include "base/userport.h"

#include <deque>
#include <iosfwd>

namespace kelvo::cli {

class CliUserPort final : public UserPort {
public:
    explicit CliUserPort(std::ostream& err, bool abortQuestions = false) : err_(err), abort_(abortQuestions) {}

    std::deque<std::string> openFiles;
    std::deque<std::string> saveFiles;

    void message(Severity severity, const std::string& text) override;
    Answer ask(Severity severity, const std::string& text, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& defaultSuffix, const std::string& folder) override;

private:
    std::ostream& err_;
    bool abort_;
};

} // namespace kelvo::cli
