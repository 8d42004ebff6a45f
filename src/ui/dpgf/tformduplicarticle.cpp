/*
 * Runs the "Dupliquer un article" dialog. The constructor lists every DPGF row whose H1 is unset,
 * presets the current article and wires the two buttons. "Valider" checks things in a fixed order:
 * first the new number, then that the source article exists, then whether a creation is allowed.
 * Only then does it call duplicateArticle, and the dialog closes with accept() only when that
 * reports the copy stored. Any other outcome leaves the dialog open so the number can be
 * corrected.
 */
#include "tformduplicarticle.h"

#include "ui/common/balloonhint.h"
#include "formbuttons.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "pricebase/pricebase.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo {

TFormDUPLICARTICLE::TFormDUPLICARTICLE(Engine& engine, UserPort& port, const std::string& currentId, QWidget* parent)
    : QDialog(parent), engine_(engine), port_(port)
{
    setObjectName(QStringLiteral("FormDUPLICARTICLE"));
    setWindowTitle(QStringLiteral("Dupliquer un article"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    teOLDID = new QComboBox(this);
    teOLDID->setObjectName(QStringLiteral("teOLDID"));
    for (const MdlotRow& row : engine.dpgf().mdlot)
        if (!row.H1)
            teOLDID->addItem(QString::fromStdString(row.ID));
    // When currentId is not in the list, findText gives -1 and the combo starts with no selection.
    teOLDID->setCurrentIndex(teOLDID->findText(QString::fromStdString(currentId)));
    teID = new QLineEdit(this);
    teID->setObjectName(QStringLiteral("teID"));
    teID->setMaxLength(static_cast<int>(kMaxIdLength));
    form->addRow(QStringLiteral("PRIX D'ORIGINE"), teOLDID);
    form->addRow(QStringLiteral("NOUVEAU PRIX"), teID);
    layout->addLayout(form);
    const FormButtons buttons = addFormButtons(this, layout);
    BVALIDER = buttons.valider;
    BANNULER = buttons.annuler;
    connect(BVALIDER, &QPushButton::clicked, this, &TFormDUPLICARTICLE::BVALIDERClick);
    connect(BANNULER, &QPushButton::clicked, this, &TFormDUPLICARTICLE::BANNULERClick);
    teID->setFocus();
}

// Shows the refusal as a balloon on the new-number field and puts the focus back there, so the
// user can retype at once.
bool TFormDUPLICARTICLE::refuse(const char* hint)
{
    showBalloonHint(teID, QString::fromUtf8(hint));
    teID->setFocus();
    return false;
}

void TFormDUPLICARTICLE::BVALIDERClick()
{
    const std::string id = teID->text().toStdString();
    PriceBase& base = engine_.priceBase();
    // The number is checked before anything else, so an unusable number is reported even when the
    // source or the table would also fail.
    switch (checkArticleNumber(base, id, port_)) {
    case NumberProblem::None: break;
    case NumberProblem::Missing: refuse(kNumberMissing); return;
    case NumberProblem::ChapterCode: refuse(kNumberChapterCode); return;
    case NumberProblem::Used: refuse(kNumberUsed); return;
    }
    const std::string source = teOLDID->currentText().toStdString();
    // Position 0 means the source is not in the price base; the dialog then stays open without a
    // hint.
    if (base.find(source) == 0)
        return;
    switch (checkCreation(engine_, id)) {
    case CreationCheck::Allowed: break;
    // A full table ends the click without a hint of its own; the dialog stays open.
    case CreationCheck::TableFull: return;
    case CreationCheck::VariantRefused: refuse(kCreationRefusedHint); return;
    }
    // Any result other than Stored keeps the dialog open, so nothing is closed on a failed copy.
    if (duplicateArticle(engine_, source, id) == StoreResult::Stored)
        accept();
}

void TFormDUPLICARTICLE::BANNULERClick()
{
    reject();
}

} // namespace kelvo
