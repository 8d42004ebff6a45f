/*
 * Implements the dialog shared by the lot and chapter forms. It creates one line edit per given
 * name, numbered from 1, and keeps them in Fields in order. "Valider" gathers their texts through
 * Names() and hands them to the subclass's Store before closing. "Annuler" asks first when Modifie
 * is set.
 */
#include "tnamesform.h"

#include "formbuttons.h"

#include "base/userport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo {

TNamesForm::TNamesForm(UserPort& port, const QString& caption, const QString& fieldPrefix, const QString& labelPrefix,
                       const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent), port_(port)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Numbering starts at 1, so field i carries object name and label number i + 1. For example,
    // entry 0 of names becomes teLOT1, labelled "Lot N°1 :".
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* field = new QLineEdit(QString::fromStdString(names[i]), this);
        field->setObjectName(fieldPrefix + QString::number(i + 1));
        field->setMinimumWidth(320);
        form->addRow(labelPrefix + QString::number(i + 1) + QStringLiteral(" :"), field);
        Fields.push_back(field);
    }
    layout->addLayout(form);
    const FormButtons buttons = addFormButtons(this, layout);
    BVALIDER = buttons.valider;
    BANNULER = buttons.annuler;

    // The change handlers come after the filling.
    for (QLineEdit* field : Fields)
        connect(field, &QLineEdit::textChanged, this, [this] { Modifie = true; });
    connect(BVALIDER, &QPushButton::clicked, this, &TNamesForm::BVALIDERClick);
    connect(BANNULER, &QPushButton::clicked, this, &TNamesForm::BANNULERClick);
}

std::vector<std::string> TNamesForm::Names() const
{
    std::vector<std::string> names;
    for (const QLineEdit* field : Fields)
        names.push_back(field->text().toStdString());
    return names;
}

void TNamesForm::BVALIDERClick()
{
    // Store runs before accept(), so the subclass has stored the names before the dialog ends.
    // Store cannot keep the dialog open.
    Store(Names());
    accept();
}

void TNamesForm::BANNULERClick()
{
    // Without changes, the dialog closes at once. With changes, only a Yes to kLeaveNamesQuestion
    // closes it.
    if (Modifie && port_.ask(Severity::Warning, kLeaveNamesQuestion, Buttons::YesNo) != Answer::Yes)
        return;
    reject();
}

} // namespace kelvo
