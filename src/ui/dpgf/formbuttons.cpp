/*
 * Builds a right-aligned Valider/Annuler row, with an optional button at the far left, appends it
 * to the form's layout and returns both new buttons for the caller to connect.
 */
#include "formbuttons.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kelvo {

FormButtons addFormButtons(QWidget* form, QBoxLayout* layout, QPushButton* leading)
{
    auto* row = new QHBoxLayout;
    if (leading)
        row->addWidget(leading);
    row->addStretch();
    FormButtons buttons;
    buttons.valider = new QPushButton(QStringLiteral("Valider"), form);
    buttons.valider->setObjectName(QStringLiteral("BVALIDER"));
    // With autoDefault off, focusing the button does not make it the dialog's default.
    buttons.valider->setAutoDefault(false);
    buttons.annuler = new QPushButton(QStringLiteral("Annuler"), form);
    buttons.annuler->setObjectName(QStringLiteral("BANNULER"));
    buttons.annuler->setAutoDefault(false);
    row->addWidget(buttons.valider);
    row->addWidget(buttons.annuler);
    layout->addLayout(row);
    return buttons;
}

} // namespace kelvo
