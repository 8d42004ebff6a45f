/*
 * Exposes the engine's lots table read-only as a three-column grid of number, name and total. Rows
 * are read from Engine::dpgf() on each call, and the row count is taken live. refresh() only
 * signals that every cell changed.
 */
#include "lotstablemodel.h"

#include "dpgfformat.h"

#include "calc/engine.h"

namespace kelvo {

LotsTableModel::LotsTableModel(Engine& engine, QObject* parent) : QAbstractTableModel(parent), engine_(engine) {}

void LotsTableModel::refresh()
{
    // One signal covers the cells from the first row and column to the last.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int LotsTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(engine_.dpgf().lots.size());
}

int LotsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LotsTableModel::data(const QModelIndex& index, int role) const
{
    // A row past the live table size answers nothing, so a stale index cannot read out of range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LotRow& row = engine_.dpgf().lots[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColNumber: return row.number;
        case ColName: return QString::fromStdString(row.name);
        case ColTotal: return moneyText(row.total, engine_.groupSeparator());
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == ColTotal ? Qt::AlignRight | Qt::AlignVCenter
                                   : index.column() == ColNumber ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    // The tooltip shows the whole name, which the stretched column may cut off.
    if (role == Qt::ToolTipRole && index.column() == ColName)
        return QString::fromStdString(row.name);
    return {};
}

QVariant LotsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColNumber: return QStringLiteral("N°");
    case ColName: return QStringLiteral("Lots");
    case ColTotal: return QStringLiteral("Total");
    default: return {};
    }
}

Qt::ItemFlags LotsTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kelvo
