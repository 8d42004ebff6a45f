#pragma once
// The user is a port: core operations that ask a question, choose a file or show a
// message call this interface. The GUI answers with Qt dialogs; tests and the command-line
// tool answer with scripted replies.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

enum class Severity { Plain, Information, Warning, Error, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel, YesCancel, YesAbort };
enum class Answer { Ok, Yes, No, Cancel, Abort };

class UserPort {
public:
    virtual ~UserPort() = default;

    virtual void message(Severity severity, const std::string& text) = 0;
    virtual Answer ask(Severity severity, const std::string& text, Buttons buttons) = 0;
    // filter in the "Label (*.ext)|*.ext" form of the dialogues. nullopt when cancelled.
    // `folder` is where the dialogue starts: a folder, or for a save a proposed file in its folder.
    virtual std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                                      const std::string& folder) = 0;
    virtual std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& filter,
                                                      const std::string& defaultSuffix, const std::string& folder) = 0;

    void error(const std::string& text) { message(Severity::Error, text); }
    void warning(const std::string& text) { message(Severity::Warning, text); }
};

// Replies from queues; records everything it was shown. When a queue is empty:
// questions get `defaultAnswer`, file choices are cancelled.
class ScriptedUserPort : public UserPort {
public:
    struct Shown {
        Severity severity;
        std::string text;
        bool question;
    };

    // A file dialogue as it was asked for.
    struct FileDialog {
        bool save = false;
        std::string title;
        std::string filter;
        std::string defaultSuffix;
        std::string folder;
    };

    Answer defaultAnswer = Answer::Yes;
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> files;
    std::vector<Shown> shown;
    std::vector<FileDialog> dialogs;

    void message(Severity severity, const std::string& text) override;
    Answer ask(Severity severity, const std::string& text, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& defaultSuffix, const std::string& folder) override;

    // Texts shown so far (messages and questions), in order.
    std::vector<std::string> texts() const;

private:
    std::optional<std::string> nextFile();
};

} // namespace kelvo
