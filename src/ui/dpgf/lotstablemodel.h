#pragma once
// The lots grid ("TOTALISATION DES LOTS") over the engine's 12 lots rows: "N°", "Lots",
// "Total" (",0.00;-,0.00"). Read-only; owns no data.

#include <QAbstractTableModel>

namespace kelvo {

class Engine;

class LotsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColName, ColTotal, ColumnCount };

    explicit LotsTableModel(Engine& engine, QObject* parent = nullptr);

    // The 12 rows were rewritten.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Engine& engine_;
};

} // namespace kelvo
