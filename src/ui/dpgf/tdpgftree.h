#pragma once
// The DPGF tree view (`cxDBTreeList1`): the indent of header rows painted like their cells,
// the selection colour #8A816F, alternating white and grey rows, no sorting by the user, no
// expansion on double click.

#include <QTreeView>

namespace kelvo {

class TDpgfTree : public QTreeView {
    Q_OBJECT
public:
    explicit TDpgfTree(QWidget* parent = nullptr);

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

} // namespace kelvo
