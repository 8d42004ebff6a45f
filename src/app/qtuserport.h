#pragma once
// The user port answered with Qt's dialogues: message boxes (French buttons through the
// translation installed at start-up) and file dialogues.

#include "base/userport.h"

#include <QString>

class QWidget;

namespace kelvo {

// "Label (*.ext)|*.ext|Other (*.a;*.b)|*.a;*.b" -> "Label (*.ext);;Other (*.a *.b)".
QString qtFileFilter(const std::string& filter);

class QtUserPort : public UserPort {
public:
    void message(Severity severity, const std::string& text) override;
    Answer ask(Severity severity, const std::string& text, Buttons buttons) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) override;
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& filter,
                                              const std::string& defaultSuffix, const std::string& folder) override;

private:
    static QWidget* dialogParent();
};

} // namespace kelvo
