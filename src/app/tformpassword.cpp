/*
 * Builds the developer password dialog: a label, a plain line edit and a default "Valider" button.
 * Clicking the button checks the typed text against the stored settings, then closes the dialog.
 */
#include "tformpassword.h"

#include "developerpassword.h"
#include "processsetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace kelvo {

TFormPASSWORD::TFormPASSWORD(TGlobal& global, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      global_(global)
{
    setObjectName(QStringLiteral("FormPASSWORD"));
    setWindowTitle(QStringLiteral("Veuillez saisir le mot de passe"));
    setFixedSize(349, 94);

    lblPassword = new QLabel(QStringLiteral("Mot de passe : "), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setGeometry(14, 18, 100, 22);

    tePASSWORD = new QLineEdit(this);
    tePASSWORD->setObjectName(QStringLiteral("tePASSWORD"));
    tePASSWORD->setGeometry(116, 18, 219, 22);

    BVALID = new QPushButton(QStringLiteral("Valider"), this);
    BVALID->setObjectName(QStringLiteral("BVALID"));
    BVALID->setGeometry(250, 56, 85, 26);
    // Because this is the default button, pressing Enter in the line edit also runs BVALIDClick.
    BVALID->setDefault(true);
    connect(BVALID, &QPushButton::clicked, this, &TFormPASSWORD::BVALIDClick);
}

void TFormPASSWORD::BVALIDClick()
{
    if (checkDeveloperPassword(*kelvoSettings(), tePASSWORD->text()))
        global_.ModeDev = true;
    // The dialog is accepted in both cases, so exec()'s result cannot tell a right password from a
    // wrong one; only ModeDev shows the outcome.
    accept();
}

} // namespace kelvo
