/*
 * Sets up the tree's look and edit triggers and reroutes key-started edits. When a key is typed on
 * a line whose current cell cannot be edited, edit() moves the current cell to that line's PU and
 * edits it there. drawBranches paints the indent area of header rows with the header colour.
 */
#include "tdpgftree.h"

#include "dpgftreemodel.h"

#include <QPainter>

namespace kelvo {

namespace {

const QColor kSelection(0x8A, 0x81, 0x6F);
// The odd rows: the classic window-border grey.
const QColor kOddRow(0xD4, 0xD0, 0xC8);

} // namespace

TDpgfTree::TDpgfTree(QWidget* parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // SelectedClicked opens the editor on a click into an already selected cell; AnyKeyPressed
    // lets the typed key start the editor.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setIndentation(14);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, kOddRow);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Highlight, kSelection);
    setPalette(colours);
}

bool TDpgfTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Typing on a selected line types its unit price, whichever of its cells is current.
    if ((trigger == AnyKeyPressed || trigger == EditKeyPressed) && index.isValid() &&
        !(index.flags() & Qt::ItemIsEditable)) {
        const QModelIndex price = index.siblingAtColumn(DpgfTreeModel::ColPU);
        if (price.isValid() && (price.flags() & Qt::ItemIsEditable)) {
            // NoUpdate moves the current cell without touching the selection, which covers the
            // whole row anyway.
            selectionModel()->setCurrentIndex(price, QItemSelectionModel::NoUpdate);
            return QTreeView::edit(price, trigger, event);
        }
    }
    return QTreeView::edit(index, trigger, event);
}

void TDpgfTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // Header rows get no expand arrow or branch lines, only the header fill, so their dark band
    // reaches the left edge.
    if (index.data(DpgfTreeModel::HeaderRowRole).toBool()) {
        painter->fillRect(rect, DpgfTreeModel::kHeaderColour);
        return;
    }
    QTreeView::drawBranches(painter, rect, index);
}

} // namespace kelvo
