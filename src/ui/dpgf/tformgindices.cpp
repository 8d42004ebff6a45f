/*
 * Edits the monthly TP01 and TP09 index values in two tabbed grids. Each grid is built from
 * engine.indices() through indexGrid and makeGrid. Each grid row is a read-only year followed by
 * twelve month cells, edited through a decimal-only delegate. On "Valider", rowsOf turns each grid
 * back into IndexYearRow values and stops at the first cell that is not a number. Both sets then
 * go to validateIndices, and the dialog closes only when that succeeds. Any itemChanged signal
 * sets Modifie, which makes "Annuler" ask before discarding.
 */
#include "tformgindices.h"

#include "formbuttons.h"
#include "tdecimaledit.h"

#include "base/numbers.h"
#include "base/userport.h"
#include "calc/engine.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo {

namespace {

// Used both as the grid's column headers and to name the month in rowsOf's error message, so the
// order must stay January to December.
const char* const kMonthCaptions[12] = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                                        "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// Index cells are typed in decimal fields ("." or ",").
class IndexCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each edited cell gets a frameless TDecimalEdit, so only decimal text can be typed into an
    // index cell.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new TDecimalEdit(parent);
        editor->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<TDecimalEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    // When the field holds no valid value, the model is left untouched and the cell keeps its
    // previous text. Otherwise the value is written back through formatFixed with 2 decimals, so
    // all cells share one format.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* field = static_cast<TDecimalEdit*>(editor);
        if (field->hasValidValue())
            model->setData(index, QString::fromStdString(formatFixed(field->value(), 2)));
    }
};

} // namespace

TFormGINDICES::TFormGINDICES(Engine& engine, UserPort& port, int currentYear, QWidget* parent)
    : QDialog(parent), engine_(engine), port_(port)
{
    setObjectName(QStringLiteral("FormGINDICES"));
    setWindowTitle(QStringLiteral("Indices TP01 & TP09"));
    // A currentYear of 0 means this year, taken from the system date.
    if (currentYear == 0)
        currentYear = QDate::currentDate().year();

    auto* layout = new QVBoxLayout(this);
    pcIndices = new QTabWidget(this);
    pcIndices->setObjectName(QStringLiteral("pcIndices"));
    // indexGrid turns the engine's stored TP01 table into one row per year, up to currentYear.
    gridTP01 = makeGrid("gridTP01", indexGrid(engine.indices().TP01, currentYear));
    gridTP09 = makeGrid("gridTP09", indexGrid(engine.indices().TP09, currentYear));
    pcIndices->addTab(gridTP01, QStringLiteral("Indice TP01"));
    pcIndices->addTab(gridTP09, QStringLiteral("Indice TP09"));
    layout->addWidget(pcIndices);

    const FormButtons buttons = addFormButtons(this, layout);
    BVALIDER = buttons.valider;
    BANNULER = buttons.annuler;
    connect(BVALIDER, &QPushButton::clicked, this, &TFormGINDICES::BVALIDERClick);
    connect(BANNULER, &QPushButton::clicked, this, &TFormGINDICES::BANNULERClick);

    // Filled: the modified flag starts cleared.
    for (QTableWidget* grid : {gridTP01, gridTP09})
        connect(grid, &QTableWidget::itemChanged, this, [this] { Modifie = true; });
    // Reset after the grids are filled and wired, so the dialog opens as unmodified.
    Modifie = false;
    resize(1000, 520);
}

QTableWidget* TFormGINDICES::makeGrid(const char* name, const std::vector<IndexYearRow>& rows)
{
    // 13 columns: the year in column 0, then months 1 to 12 in columns 1 to 12.
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), 13, this);
    grid->setObjectName(QLatin1String(name));
    QStringList captions{QStringLiteral("Année")};
    for (const char* month : kMonthCaptions)
        captions << QString::fromUtf8(month);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setItemDelegate(new IndexCellDelegate(grid));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* year = new QTableWidgetItem(QString::number(rows[static_cast<std::size_t>(r)].year));
        // The year cell lacks Qt::ItemIsEditable, which keeps column 0 read-only. rowsOf relies on
        // that column to rebuild the year.
        year->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(r, 0, year);
        for (int m = 0; m < 12; ++m) {
            auto* cell = new QTableWidgetItem(
                QString::fromStdString(formatFixed(rows[static_cast<std::size_t>(r)].months[static_cast<std::size_t>(m)], 2)));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, m + 1, cell);
        }
    }
    return grid;
}

std::optional<std::vector<IndexYearRow>> TFormGINDICES::rowsOf(QTableWidget* grid, const char* index)
{
    std::vector<IndexYearRow> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        IndexYearRow row;
        row.year = grid->item(r, 0)->text().toInt();
        for (int m = 0; m < 12; ++m) {
            const QTableWidgetItem* cell = grid->item(r, m + 1);
            // A missing cell is read as empty text and is judged by parseDecimal like any other
            // text.
            const std::string text = cell ? cell->text().trimmed().toStdString() : std::string();
            const std::optional<double> value = parseDecimal(text);
            // The first unparsable cell aborts the whole grid. The message names the index, the
            // month and the year, for example TP09 Mars 2015.
            if (!value) {
                port_.error("La valeur \"" + text + "\" de l'indice " + index + " (" + kMonthCaptions[m] + " " +
                            std::to_string(row.year) + ") n'est pas un nombre.");
                return std::nullopt;
            }
            row.months[static_cast<std::size_t>(m)] = *value;
        }
        rows.push_back(row);
    }
    return rows;
}

void TFormGINDICES::BVALIDERClick()
{
    // TP01 is read before TP09. A failure in either leaves the dialog open, and nothing is passed
    // to validateIndices.
    const auto tp01 = rowsOf(gridTP01, "TP01");
    if (!tp01)
        return;
    const auto tp09 = rowsOf(gridTP09, "TP09");
    if (!tp09)
        return;
    // accept() runs only when validateIndices returns true. Otherwise the dialog stays open with
    // the user's values.
    if (validateIndices(engine_, *tp01, *tp09))
        accept();
}

void TFormGINDICES::BANNULERClick()
{
    // Without changes, the dialog closes at once. With changes, only a Yes to
    // kLeaveIndicesQuestion closes it.
    if (Modifie && port_.ask(Severity::Warning, kLeaveIndicesQuestion, Buttons::YesNo) != Answer::Yes)
        return;
    reject();
}

} // namespace kelvo
