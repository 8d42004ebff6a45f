#pragma once
// The DPGF tree view (`cxDBTreeList1`): the indent of header rows painted like their cells,
// the selection colour #8A816F, alternating white and grey rows, no sorting by the user, no
// expansion on double click. A key typed on a selected line opens its unit price with that key
// as the first character of the new text (F2 opens it as it is).

#include <QTreeView>

namespace kelvo {

class TDpgfTree : public QTreeView {
    Q_OBJECT
public:
    explicit TDpgfTree(QWidget* parent = nullptr);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

} // namespace kelvo
