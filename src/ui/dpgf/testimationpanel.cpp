/*
 * Lays out the estimate panel's widgets in a grid and keeps them in step with the engine. The
 * constructor builds the total, the actualisation box and the discount field, connects the two
 * editable controls, then calls ShowTotal once so the panel opens with the engine's values. Each
 * user change goes to the engine first, marks the project modified, then calls ShowTotal, which
 * reads the displayed total, the actualisation flag, the discount and the TP01/TP09 coefficients
 * back from the engine.
 */
#include "testimationpanel.h"

#include "tdecimaledit.h"

#include "base/numbers.h"
#include "base/tglobal.h"
#include "calc/engine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>


namespace kelvo {

TEstimationPanel::TEstimationPanel(Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("EstimationPanel"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    lblTotal = new QLabel(QStringLiteral("Estimation H.T."), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);

    teTOTAL = new QLineEdit(this);
    teTOTAL->setObjectName(QStringLiteral("teTOTAL"));
    teTOTAL->setReadOnly(true);
    teTOTAL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(16);
    teTOTAL->setFont(tahoma);
    QPalette white = teTOTAL->palette();
    white.setColor(QPalette::Base, Qt::white);
    teTOTAL->setPalette(white);

    cbACTUALISER = new QCheckBox(QStringLiteral("Actualiser"), this);
    cbACTUALISER->setObjectName(QStringLiteral("cbACTUALISER"));

    lblRabais = new QLabel(QStringLiteral("Rabais :"), this);
    teRABAIS = new TDecimalEdit(this);
    teRABAIS->setObjectName(QStringLiteral("teRABAIS"));
    teRABAIS->setMaximumWidth(70);
    lblPourcent = new QLabel(QStringLiteral("%"), this);

    // Rows 0 and 1 span all four columns; row 2 holds box, label, field and percent sign, and
    // stretching column 0 lets the box take the spare width so the discount group stays at the
    // right.
    layout->addWidget(lblTotal, 0, 0, 1, 4);
    layout->addWidget(teTOTAL, 1, 0, 1, 4);
    layout->addWidget(cbACTUALISER, 2, 0);
    layout->addWidget(lblRabais, 2, 1, Qt::AlignRight);
    layout->addWidget(teRABAIS, 2, 2);
    layout->addWidget(lblPourcent, 2, 3);
    layout->setColumnStretch(0, 1);

    connect(cbACTUALISER, &QCheckBox::toggled, this, &TEstimationPanel::cbACTUALISERClick);
    connect(teRABAIS, &TDecimalEdit::valueEdited, this, &TEstimationPanel::teRABAISChange);
    ShowTotal();
}

void TEstimationPanel::ShowTotal()
{
    teTOTAL->setText(QString::fromStdString(engine_.displayedTotal()));
    // The box and the discount show the project's own (an opened project brings them back).
    if (cbACTUALISER->isChecked() != engine_.actualisation()) {
        // The blocker stops setChecked from emitting toggled, which would run cbACTUALISERClick
        // and mark the project modified for a mere redisplay.
        const QSignalBlocker quiet(cbACTUALISER);
        cbACTUALISER->setChecked(engine_.actualisation());
    }
    // The discount is left alone while the field has focus, so a value being typed is not
    // overwritten mid-edit; the blocker keeps valueEdited from looping back into teRABAISChange.
    if (!teRABAIS->hasFocus() && teRABAIS->value() != engine_.discount()) {
        const QSignalBlocker quiet(teRABAIS);
        teRABAIS->setValue(engine_.discount());
    }
    const TGlobal& global = engine_.global();
    // Rebuilt on every call so the tooltip shows the engine's current coefficients, each with four
    // decimals.
    cbACTUALISER->setToolTip(QStringLiteral("Coefficient TP01 : %1\nCoefficient TP09 : %2")
                                 .arg(QString::fromStdString(formatFixed(global.CoefTP01, 4)),
                                      QString::fromStdString(formatFixed(global.CoefTP09, 4))));
}

void TEstimationPanel::cbACTUALISERClick(bool ticked)
{
    engine_.setActualisation(ticked);
    // Kept with the project: a change is a change of the project.
    engine_.markProjectModified();
    ShowTotal();
}

void TEstimationPanel::teRABAISChange(double percent)
{
    // Same order as the box: engine first, then the modified flag, then the redisplay that picks
    // up the new total.
    engine_.setDiscount(percent);
    engine_.markProjectModified();
    ShowTotal();
}

} // namespace kelvo
