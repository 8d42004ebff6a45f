/*
 * Presents the engine's mdlot rows as a Qt tree without copying them. reset() builds the shape
 * from each row's parentRow. Every QModelIndex carries the mdlot row number as its internal id, so
 * index(), parent(), rowAt() and data() look rows up by that number. data() derives text, colours,
 * fonts and check states from the row fields on each call. Edits of PU or ACTIF go through
 * setData() and post() to the engine's line edit, after which rowChanged() repaints the line.
 */
#include "dpgftreemodel.h"

#include "dpgfformat.h"

#include "base/numbers.h"
#include "calc/engine.h"

#include <QFont>

#include <cmath>

namespace kelvo {

namespace {

// Shares typed as quantities over a computed total (1/3 + 2/3) add up to 1 within rounding.
bool sharesAddUp(const MdlotRow& row)
{
    // An exact 1.0 is not required: the 1e-9 tolerance absorbs float error such as 1/3 + 2/3. A
    // set REDQTE flag fails the check whatever the sum.
    return std::abs(row.SIGMA_COEF_LOTS - 1.0) < 1e-9 && !row.REDQTE;
}

QVariant checkState(bool checked)
{
    // Wraps Qt::CheckState values for the CheckStateRole answers.
    return checked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

DpgfTreeModel::DpgfTreeModel(Engine& engine, QObject* parent) : QAbstractItemModel(parent), engine_(engine)
{
    // Builds the first shape so that a view attached right after construction sees the rows.
    reset();
}

void DpgfTreeModel::reset()
{
    // The begin/end pair tells attached views that every index they hold is stale.
    beginResetModel();
    const std::vector<MdlotRow>& rows = engine_.dpgf().mdlot;
    const int count = static_cast<int>(rows.size());
    topLevel_.clear();
    children_.assign(rows.size(), {});
    parentOf_.assign(rows.size(), -1);
    place_.assign(rows.size(), 0);
    for (int i = 0; i < count; ++i) {
        const int parent = rows[static_cast<std::size_t>(i)].parentRow;
        // A parentRow outside 0..count-1, such as -1, makes the row top-level. Children keep mdlot
        // order, so a row's place is its rank among earlier rows with the same parent. For
        // example, rows 4 and 7 under row 3 get places 0 and 1.
        std::vector<int>& siblings = parent >= 0 && parent < count ? children_[static_cast<std::size_t>(parent)] : topLevel_;
        parentOf_[static_cast<std::size_t>(i)] = parent >= 0 && parent < count ? parent : -1;
        place_[static_cast<std::size_t>(i)] = static_cast<int>(siblings.size());
        siblings.push_back(i);
    }
    endResetModel();
}

void DpgfTreeModel::rowChanged(int row)
{
    // The index is invalid when the row is out of range, and then no signal is sent.
    const QModelIndex first = indexOfRow(row, 0);
    if (first.isValid())
        emit dataChanged(first, indexOfRow(row, ColumnCount - 1));
}

QModelIndex DpgfTreeModel::indexOfRow(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(parentOf_.size()) || column < 0 || column >= ColumnCount)
        return {};
    // The visible row number is the place among siblings; the mdlot row goes in the internal id
    // for every later lookup.
    return createIndex(place_[static_cast<std::size_t>(row)], column, static_cast<quintptr>(row));
}

int DpgfTreeModel::rowOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<int>(index.internalId());
}

const MdlotRow* DpgfTreeModel::rowAt(const QModelIndex& index) const
{
    const int row = rowOf(index);
    const std::vector<MdlotRow>& rows = engine_.dpgf().mdlot;
    // The check against parentOf_ as well stops rows added to the engine's table since the last
    // reset() from being read before the shape knows them.
    if (row < 0 || row >= static_cast<int>(rows.size()) || row >= static_cast<int>(parentOf_.size()))
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

QModelIndex DpgfTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    const std::vector<int>* siblings = &topLevel_;
    if (parent.isValid()) {
        const int p = rowOf(parent);
        // Only column 0 carries children, as QTreeView expects.
        if (p < 0 || p >= static_cast<int>(children_.size()) || parent.column() != 0)
            return {};
        siblings = &children_[static_cast<std::size_t>(p)];
    }
    if (row >= static_cast<int>(siblings->size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>((*siblings)[static_cast<std::size_t>(row)]));
}

QModelIndex DpgfTreeModel::parent(const QModelIndex& child) const
{
    const int row = rowOf(child);
    if (row < 0 || row >= static_cast<int>(parentOf_.size()))
        return {};
    // parentOf_ holds -1 for top-level rows; indexOfRow turns that into an invalid index, the
    // root.
    return indexOfRow(parentOf_[static_cast<std::size_t>(row)], 0);
}

int DpgfTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(topLevel_.size());
    const int p = rowOf(parent);
    if (parent.column() != 0 || p < 0 || p >= static_cast<int>(children_.size()))
        return 0;
    return static_cast<int>(children_[static_cast<std::size_t>(p)].size());
}

int DpgfTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DpgfTreeModel::display(const MdlotRow& row, int column) const
{
    // Amount cells stay empty on header rows and on generic articles.
    const bool noAmounts = row.H1 || row.hasChildren;
    // The engine's group separator is read on every call, so a change shows at the next repaint.
    const std::string& group = engine_.groupSeparator();
    switch (column) {
    case ColID: return QString::fromStdString(row.ID);
    case ColTITRE: return QString::fromStdString(row.TITRE);
    case ColQTE: return noAmounts ? QVariant() : quantityText(row.QTE, group);
    case ColUNITE: return noAmounts ? QVariant() : QString::fromStdString(row.UNITE);
    // A zero PU shows an empty cell rather than 0.00.
    case ColPU: return noAmounts || row.PU == 0.0 ? QVariant() : moneyText(row.PU, group);
    case ColTOTAL: return noAmounts ? QVariant() : moneyText(row.TOTAL(), group);
    case ColRecId: return row.RecId;
    case ColFORMULE: return QString::fromStdString(row.FORMULE);
    // The coefficient columns stay empty on header rows only; generic articles still show them.
    case ColFORMULE_COEF: return row.H1 ? QVariant() : QString::fromStdString(formatShortest(row.FORMULE_COEF));
    case ColSIGMA_COEF_LOTS: return row.H1 ? QVariant() : QString::fromStdString(formatShortest(row.SIGMA_COEF_LOTS));
    default: return {};
    }
}

QVariant DpgfTreeModel::foreground(const MdlotRow& row, int column) const
{
    if (row.H1)
        return QColor(Qt::white);
    // Later checks override earlier ones. An inactive complementary line shows its ID green, and
    // an inactive line with unbalanced shares shows its quantity red; the rest of its cells stay
    // grey.
    QVariant colour;
    if (row.ACTIF == 0)
        colour = kInactiveColour;
    if (column == ColID && row.PC && !row.hasChildren)
        colour = kComplementaryColour;
    if (column == ColQTE && !row.PC && !row.hasChildren && !sharesAddUp(row))
        colour = kShareColour;
    return colour;
}

bool DpgfTreeModel::editable(const MdlotRow& row, int column) const
{
    // Header rows and generic articles have no editable cell.
    return (column == ColPU || column == ColACTIF) && !row.H1 && !row.hasChildren;
}

QVariant DpgfTreeModel::data(const QModelIndex& index, int role) const
{
    const MdlotRow* row = rowAt(index);
    if (!row)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return display(*row, column);
    case Qt::EditRole:
        if (column == ColPU)
            return row->PU;
        if (column == ColACTIF)
            return row->ACTIF;
        return display(*row, column);
    case Qt::CheckStateRole:
        // Generic articles have no ACTIF or PC box but can still show REDQTE.
        if (row->H1 || (row->hasChildren && (column == ColACTIF || column == ColPC)))
            return {};
        // Checked means hidden: ACTIF 0 reads as checked.
        if (column == ColACTIF)
            return checkState(row->ACTIF == 0);
        if (column == ColPC)
            return checkState(row->PC);
        if (column == ColREDQTE)
            return checkState(row->REDQTE);
        return {};
    case Qt::BackgroundRole: return row->H1 ? QVariant(kHeaderColour) : QVariant();
    case Qt::ForegroundRole: return foreground(*row, column);
    case Qt::FontRole: {
        // The ID is bold when the article has a formula with a nonzero coefficient, or when it is
        // complementary.
        const bool bold = row->H1 || (column == ColID && ((!row->FORMULE.empty() && row->FORMULE_COEF != 0.0) || row->PC));
        if (!bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole: {
        if (row->H1)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        switch (column) {
        case ColQTE:
        case ColPU:
        case ColTOTAL:
        case ColFORMULE_COEF:
        case ColSIGMA_COEF_LOTS: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case ColUNITE: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        default: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    case HeaderRowRole: return row->H1;
    case HasChildrenRole: return row->hasChildren;
    case MdlotRowRole: return rowOf(index);
    default: return {};
    }
}

QVariant DpgfTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char* const captions[ColumnCount] = {
        "N° Prix", "Titre", "Qté", "Unité", "Prix Unitaire", "Total", "RecId",
        "cache",   "Formule", "FORMULE_COEF", "PC", "H1", "SIGMA_COEF_LOTS", "Flag Qte Rouge"};
    // The captions array has exactly one entry per column; any other section returns nothing.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags DpgfTreeModel::flags(const QModelIndex& index) const
{
    const MdlotRow* row = rowAt(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // ACTIF is changed through its checkbox, PU through an editor.
    if (editable(*row, index.column()))
        flags |= index.column() == ColACTIF ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DpgfTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const MdlotRow* row = rowAt(index);
    if (!row || !editable(*row, index.column()))
        return false;
    bool ok = false;
    if (index.column() == ColPU && role == Qt::EditRole) {
        const double pu = value.toDouble(&ok);
        // Non-numbers, infinities and NaN are rejected before anything reaches the engine; ACTIF
        // is posted unchanged.
        return ok && std::isfinite(pu) && post(rowOf(index), pu, row->ACTIF);
    }
    if (index.column() == ColACTIF && role == Qt::CheckStateRole)
        return post(rowOf(index), row->PU, value.toInt() == Qt::Checked ? 0 : 1);
    if (index.column() == ColACTIF && role == Qt::EditRole) {
        const int actif = value.toInt(&ok);
        // Any nonzero integer counts as active.
        return ok && post(rowOf(index), row->PU, actif == 0 ? 0 : 1);
    }
    return false;
}

bool DpgfTreeModel::post(int row, double pu, int actif)
{
    // While the engine is busy nothing is posted and setData reports failure, so the view keeps
    // the old value.
    if (engine_.global().Occupe)
        return false;
    const MdlotRow& line = engine_.dpgf().mdlot[static_cast<std::size_t>(row)];
    // The line's ID and quantity are sent unchanged along with the new PU and ACTIF.
    if (!engine_.lineEdited({line.ID, pu, line.QTE, actif}))
        return false;
    // The whole line is repainted only once the engine accepts, because TOTAL follows PU.
    rowChanged(row);
    return true;
}

} // namespace kelvo
