/*
 * Builds a modal dialog from a TreeGrid description: a heading, column and row titles, and one
 * TNumberEdit per row and column bound to the variable the grid maps that cell to. Each committed
 * cell goes to the engine's treeCellChanged and is then redrawn with the value and state the
 * engine holds afterwards. The three named forms differ only in the grid they look up.
 * showTreeForm picks the grid from a button name and runs the dialog until it closes.
 */
#include "ttreegridform.h"

#include "ui/input/tnumberedit.h"

#include "calc/calculationdata.h"
#include "calc/engine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo {

namespace {

// Looks up a grid by form name; when no grid bears that name, the first grid of treeGrids() is
// used.
const TreeGrid& gridNamed(const char* formName)
{
    for (const TreeGrid& grid : treeGrids())
        if (grid.formName == formName)
            return grid;
    return treeGrids().front();
}

QString hintFor(int n, const TVariable& variable)
{
    QString hint = QStringLiteral("Variable N° %1").arg(n);
    if (variable.DeclDesc)
        hint += QStringLiteral("\nCalcul Descendant");
    if (variable.DeclAsc)
        hint += QStringLiteral("\nCalcul Acendant");
    if (variable.DeclGen)
        hint += QStringLiteral("\nCalcul Général");
    if (variable.Liee)
        hint += QStringLiteral("\nVariable Liée");
    return hint;
}

} // namespace

TTreeGridForm::TTreeGridForm(Engine& engine, const TreeGrid& grid, QWidget* parent)
    : QDialog(parent), engine_(engine), grid_(grid)
{
    setObjectName(QString::fromStdString(grid.formName));
    setWindowTitle(QString::fromStdString(grid.caption));
    setModal(true);

    // Row 0 holds the heading over every value column, row 1 the column titles, and column 0 the
    // row titles. Value cells start at row 2, column 1, so the description's row 0, column 0 sits
    // at (2, 1).
    auto* layout = new QVBoxLayout(this);
    auto* cells = new QGridLayout;
    cells->setHorizontalSpacing(4);
    cells->setVerticalSpacing(2);
    auto* heading = new QLabel(QString::fromStdString(grid.heading), this);
    heading->setObjectName(QStringLiteral("lbHeading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    cells->addWidget(heading, 0, 1, 1, static_cast<int>(grid.columns.size()));
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
        auto* label = new QLabel(QString::fromStdString(grid.columns[c]), this);
        label->setObjectName(QStringLiteral("lbColumn%1").arg(c));
        label->setAlignment(Qt::AlignCenter);
        cells->addWidget(label, 1, static_cast<int>(c) + 1);
    }
    const CalculationData& data = engine.data();
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        auto* label = new QLabel(QString::fromStdString(grid.rows[r]), this);
        label->setObjectName(QStringLiteral("lbRow%1").arg(r));
        cells->addWidget(label, static_cast<int>(r) + 2, 0);
        for (std::size_t c = 0; c < grid.columns.size(); ++c) {
            // The description turns a row and column into the variable number n, which names the
            // field ev_<n> and indexes the engine's variables.
            const int n = grid.variable(static_cast<int>(r), static_cast<int>(c));
            auto* field = new TNumberEdit(this);
            field->setObjectName(QStringLiteral("ev_%1").arg(n));
            field->setLimits(0, 0);
            field->setCommitMode(CommitMode::OnLeave);
            field->setFixedWidth(58);
            const TVariable& variable = data.variables[n];
            // Shown before the handler is attached: loading is not a change.
            field->showValue(variable.Valeur);
            // Every cell gets the tooltip when the grid asks for it, and any grid does in debug
            // mode.
            if (grid.hintAlways || engine.global().ModeDebug)
                field->setToolTip(hintFor(n, variable));
            styleCell(field, n);
            connect(field, &TNumberEdit::valueCommitted, this, [this, field, n] { CellChange(field, n); });
            cells->addWidget(field, static_cast<int>(r) + 2, static_cast<int>(c) + 1);
        }
    }
    layout->addLayout(cells);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* validate = new QPushButton(QStringLiteral("Valider"), this);
    validate->setObjectName(QStringLiteral("BVALIDER"));
    // Not an auto-default button, so Enter pressed in a cell does not press Valider and close the
    // form.
    validate->setAutoDefault(false);
    connect(validate, &QPushButton::clicked, this, &TTreeGridForm::BVALIDERClick);
    buttons->addWidget(validate);
    layout->addLayout(buttons);
}

TNumberEdit* TTreeGridForm::cell(int n) const
{
    // Only direct children are searched, which is where every ev_<n> field is created; a number
    // the grid does not use gives nullptr.
    return findChild<TNumberEdit*>(QStringLiteral("ev_%1").arg(n), Qt::FindDirectChildrenOnly);
}

void TTreeGridForm::CellChange(TNumberEdit* field, int n)
{
    // The engine takes the typed value and may change it; the field then shows the engine's stored
    // value, not what was typed.
    engine_.treeCellChanged(n, field->typedValue());
    field->showValue(engine_.data().variables[n].Valeur);
    styleCell(field, n);
    // Set after styling, so every cell committed in this dialog stays emphasised whatever its
    // state.
    field->setEmphasis(true, field->isSmall());
    field->update();
}

void TTreeGridForm::BVALIDERClick() { close(); }

// Border and weight after the variable's state (0 black, 1 green, 2 red and bold), on the forms
// that show states; the other keeps its cells as designed.
void TTreeGridForm::styleCell(TNumberEdit* field, int n)
{
    if (!grid_.stateColours)
        return;
    const int state = engine_.data().variables[n].Etat;
    // Any state other than 1 or 2 gets the black border; only state 2 is emphasised.
    const char* border = state == 2 ? "#ff4444" : state == 1 ? "#228822" : "#000000";
    field->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(QLatin1String(border)));
    field->setEmphasis(state == 2, field->isSmall());
}

TFormARBRALIGN::TFormARBRALIGN(Engine& engine, QWidget* parent)
    : TTreeGridForm(engine, gridNamed("TFormARBRALIGN"), parent)
{
}

TFormARBRORN::TFormARBRORN(Engine& engine, QWidget* parent)
    : TTreeGridForm(engine, gridNamed("TFormARBRORN"), parent)
{
}

TFormARBRISOL::TFormARBRISOL(Engine& engine, QWidget* parent)
    : TTreeGridForm(engine, gridNamed("TFormARBRISOL"), parent)
{
}

bool showTreeForm(Engine& engine, const std::string& button, QWidget* parent)
{
    // A button name with no grid gives nullptr, so nothing is shown and false is returned.
    const TreeGrid* grid = treeGridForButton(button);
    if (!grid)
        return false;
    TTreeGridForm form(engine, *grid, parent);
    form.exec();
    return true;
}

} // namespace kelvo
