/*
 * Answers the engine's user prompts on the command line: messages and questions go to the error
 * stream with a severity prefix, and every question is answered without waiting for input. File
 * dialogs take their paths in turn from two queues, openFiles and saveFiles.
 */
#include "cliuserport.h"

#include <ostream>
#include <string>

namespace kelvo::cli {

namespace {

// Drops a CR only when an LF follows it: "a\r\nb" becomes "a\nb", while a lone CR is kept.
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

Answer CliUserPort::ask(Severity severity, const std::string& text, Buttons buttons)
{
    // Yes by default; once abort_ is set the answer follows the buttons: YesAbort gives Abort,
    // YesNo gives No, Ok gives Ok and any other set gives Cancel.
    Answer answer = Answer::Yes;
    if (abort_) {
        switch (buttons) {
        case Buttons::YesAbort:
            answer = Answer::Abort;
            break;
        case Buttons::YesNo:
            answer = Answer::No;
            break;
        case Buttons::Ok:
            answer = Answer::Ok;
            break;
        default:
            answer = Answer::Cancel;
            break;
        }
    }
    // Indexed by the answer's integer value, so the words must stay in the order in which Answer
    // declares its values.
    static const char* const kWords[] = {"OK", "Oui", "Non", "Annuler", "Abandon"};
    err_ << prefix(severity) << unixLines(text) << " -> " << kWords[static_cast<int>(answer)] << "\n";
    return answer;
}

namespace {

// First in, first out; an empty queue gives no file.
std::optional<std::string> next(std::deque<std::string>& files)
{
    if (files.empty())
        return std::nullopt;
    std::string file = files.front();
    files.pop_front();
    return file;
}

} // namespace

std::optional<std::string> CliUserPort::chooseOpenFile(const std::string&, const std::string&, const std::string&)
{
    return next(openFiles);
}

std::optional<std::string> CliUserPort::chooseSaveFile(const std::string&, const std::string&, const std::string&,
                                                       const std::string&)
{
    return next(saveFiles);
}

} // namespace kelvo::cli
