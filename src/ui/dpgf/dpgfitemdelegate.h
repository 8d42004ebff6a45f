#pragma once
// Cell drawing and editing of the DPGF tree: header rows are painted dark with white bold text
// whatever the selection; every cell gets its vertical grid line; PU is edited in a decimal field
// ("." or ",", posted through the model).

#include <QStyledItemDelegate>

namespace kelvo {

class DpgfItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace kelvo
