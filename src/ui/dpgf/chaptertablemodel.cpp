/*
 * Presents the engine's dxchapitre table as a read-only three-column grid without copying it.
 * rows_ holds the row count the view last saw, and refresh must be called after the table is
 * rebuilt. data reads the live table on each request and formats TOTAL with the engine's group
 * separator.
 */
#include "chaptertablemodel.h"

#include "dpgfformat.h"

#include "calc/engine.h"

namespace kelvo {

ChapterTableModel::ChapterTableModel(Engine& engine, QObject* parent)
    : QAbstractTableModel(parent), engine_(engine), rows_(static_cast<int>(engine.dpgf().dxchapitre.size()))
{
}

void ChapterTableModel::refresh()
{
    const int rows = static_cast<int>(engine_.dpgf().dxchapitre.size());
    // A changed count needs a reset so the view drops its old rows. With the same count, every
    // cell is reported changed; with zero rows nothing is emitted.
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
    }
}

double ChapterTableModel::totalSum() const
{
    double sum = 0.0;
    for (const ChapterRow& row : engine_.dpgf().dxchapitre)
        sum += row.TOTAL;
    return sum;
}

int ChapterTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int ChapterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChapterTableModel::data(const QModelIndex& index, int role) const
{
    const auto& rows = engine_.dpgf().dxchapitre;
    // Both bounds are checked because the live table may already have a new size before refresh
    // updates rows_.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()) || index.row() >= rows_)
        return {};
    const ChapterRow& row = rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColNUMERO: return QString::fromStdString(row.NUMERO);
        case ColCHAPITRE: return QString::fromStdString(row.CHAPITRE);
        case ColTOTAL: return moneyText(row.TOTAL, engine_.groupSeparator());
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == ColTOTAL ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
    // The full chapter text serves as a tooltip for names wider than their column.
    if (role == Qt::ToolTipRole && index.column() == ColCHAPITRE)
        return QString::fromStdString(row.CHAPITRE);
    return {};
}

QVariant ChapterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColNUMERO: return QStringLiteral("N°");
    case ColCHAPITRE: return QStringLiteral("Chapitre");
    case ColTOTAL: return QStringLiteral("Total");
    default: return {};
    }
}

Qt::ItemFlags ChapterTableModel::flags(const QModelIndex& index) const
{
    // No ItemIsEditable flag is set, so cells cannot be edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace kelvo
