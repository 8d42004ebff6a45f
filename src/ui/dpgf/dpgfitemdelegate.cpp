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
            const QRect area = option.rect.adjusted(4, 0, -4, 0);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(kGridLine);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QWidget* DpgfItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    if (index.column() != DpgfTreeModel::ColPU)
        return QStyledItemDelegate::createEditor(parent, option, index);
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
        if (field->hasValidValue())
            model->setData(index, field->value(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

} // namespace kelvo
