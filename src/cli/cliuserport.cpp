#include "cliuserport.h"

#include <ostream>

namespace kelvo::cli {

namespace {

std::string unixLines(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            result += text[i];
    return result;
}

const char* prefix(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "Erreur : ";
    case Severity::Warning:
        return "Attention : ";
    default:
        return "";
    }
}

} // namespace

void CliUserPort::message(Severity severity, const std::string& text)
{
    err_ << prefix(severity) << unixLines(text) << "\n";
}

Answer CliUserPort::ask(Severity severity, const std::string& text, Buttons)
{
    err_ << prefix(severity) << unixLines(text) << " -> Oui\n";
    return Answer::Yes;
}

std::optional<std::string> CliUserPort::chooseOpenFile(const std::string&, const std::string&, const std::string&)
{
    return std::nullopt;
}

std::optional<std::string> CliUserPort::chooseSaveFile(const std::string&, const std::string&, const std::string&,
                                                       const std::string&)
{
    return std::nullopt;
}

} // namespace kelvo::cli
