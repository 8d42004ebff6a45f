/*
 * Paints and edits the cells of the DPGF tree from the model's roles. paint() takes one of three
 * paths. Header rows (HeaderRowRole) get a flat dark fill with bold white elided text and return
 * early. Checkbox cells go to the base painter. Other text cells are filled and drawn directly
 * from the display, font, foreground and alignment roles. Every cell that is not a header then
 * gets a grey line on its right edge. The PU column gets a TDecimalEdit whose value travels both
 * ways as a double through EditRole.
 */
#include "dpgfitemdelegate.h"

#include "dpgftreemodel.h"
#include "tdecimaledit.h"

#include <QPainter>

namespace kelvo {

namespace {

const QColor kGridLine(0xC0, 0xC0, 0xC0);

} // namespace

void DpgfItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The early return skips the base painter, so selection and focus leave header rows unchanged.
    // It also skips the grid line drawn at the end.
    if (index.data(DpgfTreeModel::HeaderRowRole).toBool()) {
        // Nothing else is drawn on a chapter's header row: no selection, no focus frame.
        painter->save();
        painter->fillRect(option.rect, DpgfTreeModel::kHeaderColour);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            QFont font = option.font;
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(Qt::white);
            // 4 px of padding on each side; ElideRight cuts longer text to that width with an
            // ellipsis instead of wrapping it.
            const QRect area = option.rect.adjusted(4, 0, -4, 0);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
        return;
    }
    // Only cells whose model answers CheckStateRole (ACTIF, PC, REDQTE) reach the base painter,
    // which draws the checkbox.
    if (index.data(Qt::CheckStateRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
    } else {
        // Text cells are drawn directly: a tree of 2000 lines repaints at every recalculation.
        const bool selected = option.state & QStyle::State_Selected;
        // An unfocused window uses the Inactive group, so the selection keeps the tree's colour,
        // which the tree sets in both groups.
        const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        else if (option.features & QStyleOptionViewItem::Alternate)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::AlternateBase));
        else
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Base));
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            painter->save();
            const QVariant font = index.data(Qt::FontRole);
            painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
            const QVariant colour = index.data(Qt::ForegroundRole);
            // Selected text always takes the palette's highlighted text colour, overriding the
            // model's grey, green or red foreground.
            painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                            : colour.isValid() ? colour.value<QColor>()
                                               : option.palette.color(group, QPalette::Text));
            const QRect area = option.rect.adjusted(3, 0, -3, 0);
            const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            painter->drawText(area, int(alignment) | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
            painter->restore();
        }
    }
    // The pen is kept and put back by hand because this step runs outside the save/restore pairs
    // above.
    const QPen pen = painter->pen();
    painter->setPen(kGridLine);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->setPen(pen);
}

QWidget* DpgfItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // Only PU gets the decimal field; any other editable column gets the default editor.
    if (index.column() != DpgfTreeModel::ColPU)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // The default constructor arguments apply: two decimals and no group separator.
    auto* editor = new TDecimalEdit(parent);
    editor->setObjectName(QStringLiteral("PUEditor"));
    editor->setFrame(false);
    return editor;
}

void DpgfItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<TDecimalEdit*>(editor))
        field->setValue(index.data(Qt::EditRole).toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DpgfItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<TDecimalEdit*>(editor)) {
        // Text that does not parse leaves the model untouched, so the edit is dropped rather than
        // posting 0.
        if (field->hasValidValue())
            model->setData(index, field->value(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

} // namespace kelvo
