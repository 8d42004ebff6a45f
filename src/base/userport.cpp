/*
 * Scripted answers for UserPort. Every message and question is recorded in `shown`, and every file
 * dialogue in `dialogs`. Replies are taken from the front of the `answers` and `files` queues, so
 * a test fills them in the order the operation will ask.
 */
#include "userport.h"

namespace kelvo {

void ScriptedUserPort::message(Severity severity, const std::string& text)
{
    shown.push_back({severity, text, false});
}

Answer ScriptedUserPort::ask(Severity severity, const std::string& text, Buttons)
{
    shown.push_back({severity, text, true});
    // An exhausted queue gives defaultAnswer, and the question is still recorded in `shown`.
    if (answers.empty())
        return defaultAnswer;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUserPort::nextFile()
{
    if (files.empty())
        return std::nullopt;
    // A queued nullopt plays a cancelled dialogue, just as an empty queue does.
    auto file = files.front();
    files.pop_front();
    return file;
}

std::optional<std::string> ScriptedUserPort::chooseOpenFile(const std::string& title, const std::string& filter,
                                                            const std::string& folder)
{
    dialogs.push_back({false, title, filter, {}, folder});
    return nextFile();
}

std::optional<std::string> ScriptedUserPort::chooseSaveFile(const std::string& title, const std::string& filter,
                                                            const std::string& defaultSuffix,
                                                            const std::string& folder)
{
    dialogs.push_back({true, title, filter, defaultSuffix, folder});
    return nextFile();
}

std::vector<std::string> ScriptedUserPort::texts() const
{
    std::vector<std::string> result;
    result.reserve(shown.size());
    for (const auto& s : shown)
        result.push_back(s.text);
    return result;
}

} // namespace kelvo
