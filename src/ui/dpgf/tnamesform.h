#pragma once
// A form naming a fixed list of things (the 12 lots, the 15 chapters): one text field per
// entry, "Valider" and "Annuler". Any text is accepted, empty included. The form keeps a
// modified flag, set by any change of a field once the form is filled; "Annuler" then asks
// before closing without storing.

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kelvo {

class UserPort;

inline constexpr const char* kLeaveNamesQuestion = "Voulez-vous sortir sans enregistrer vos modifications ?";

class TNamesForm : public QDialog {
    Q_OBJECT
public:
    // Fields named `<fieldPrefix><n>`, labelled "<labelPrefix><n> :", filled with `names`.
    TNamesForm(UserPort& port, const QString& caption, const QString& fieldPrefix, const QString& labelPrefix,
               const std::vector<std::string>& names, QWidget* parent = nullptr);

    void BVALIDERClick();
    void BANNULERClick();

    std::vector<std::string> Names() const;
    bool Modifie = false;

    std::vector<QLineEdit*> Fields;
    QPushButton* BVALIDER = nullptr;
    QPushButton* BANNULER = nullptr;

protected:
    // Stores the names ("Valider").
    virtual void Store(const std::vector<std::string>& names) = 0;

private:
    UserPort& port_;
};

} // namespace kelvo
