#pragma once
// The chapter grid of the current lot over the engine's `dxchapitre` table: "N°", "Chapitre",
// "Total" (",0.00"). Read-only; owns no data.

#include <QAbstractTableModel>

namespace kelvo {

class Engine;

class ChapterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColNUMERO, ColCHAPITRE, ColTOTAL, ColumnCount };

    explicit ChapterTableModel(Engine& engine, QObject* parent = nullptr);

    // The table was rebuilt (same number of rows: the cells changed; else a reset).
    void refresh();
    // Sum of the TOTAL column (the grid's footer).
    double totalSum() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Engine& engine_;
    int rows_ = 0;
};

} // namespace kelvo
