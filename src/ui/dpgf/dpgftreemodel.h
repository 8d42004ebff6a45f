#pragma once
// The DPGF tree of the current lot over the engine's `mdlot` table (Engine::dpgf()): chapter
// header rows and article rows at the top level in ID order, the variants of an article (ID
// ending with a letter A..Z) as its children. The model owns no data: it keeps only the tree's
// shape, rebuilt by reset() after every DPGF refresh, and reads the rows from the engine.
//
// Columns (the visible ones first): ID, TITRE, QTE, UNITE, PU, TOTAL, then the hidden RecId,
// ACTIF ("cache": checked when ACTIF is 0), FORMULE, FORMULE_COEF (developer mode), PC, H1,
// SIGMA_COEF_LOTS, REDQTE.
//
// Drawing rules, as roles: header rows dark (#444444) with white bold text and their amount
// cells empty; the amount cells of a generic article (a row with children) empty; the ID bold
// when the article has a formula with a share in this lot or is complementary; text grey
// (#888888) on an inactive line, the ID green on a complementary line, the quantity red on a
// non-complementary line whose shares do not add up (SIGMA_COEF_LOTS <> 1 or REDQTE); PU empty
// instead of 0.00. Only PU (and ACTIF) of an article row without children can be edited; a
// posted value goes through the engine's line edit update.

#include "calc/dpgftables.h"

#include <QAbstractItemModel>
#include <QColor>

#include <vector>

namespace kelvo {

class Engine;

class DpgfTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column {
        ColID,
        ColTITRE,
        ColQTE,
        ColUNITE,
        ColPU,
        ColTOTAL,
        ColRecId,
        ColACTIF,
        ColFORMULE,
        ColFORMULE_COEF,
        ColPC,
        ColH1,
        ColSIGMA_COEF_LOTS,
        ColREDQTE,
        ColumnCount
    };
    enum Role {
        HeaderRowRole = Qt::UserRole + 1, // bool: a chapter header row
        HasChildrenRole,                  // bool: a generic article with variants
        MdlotRowRole,                     // int: the row's index in mdlot
    };

    static inline const QColor kHeaderColour{0x44, 0x44, 0x44};
    static inline const QColor kInactiveColour{0x88, 0x88, 0x88};
    static inline const QColor kComplementaryColour{0x00, 0x80, 0x00};
    static inline const QColor kShareColour{0xFF, 0x00, 0x00};

    explicit DpgfTreeModel(Engine& engine, QObject* parent = nullptr);

    // The shape again from the engine's table (after a DPGF refresh).
    void reset();
    // The cells of mdlot row `row` changed in place (a line edit).
    void rowChanged(int row);

    // The index of mdlot row `row` (column `column`); invalid when out of range.
    QModelIndex indexOfRow(int row, int column = 0) const;
    // mdlot row of an index; -1 when invalid.
    int rowOf(const QModelIndex& index) const;
    const MdlotRow* rowAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant display(const MdlotRow& row, int column) const;
    QVariant foreground(const MdlotRow& row, int column) const;
    bool editable(const MdlotRow& row, int column) const;
    bool post(int row, double pu, int actif);

    Engine& engine_;
    // Shape: top-level rows, children of each row, each row's parent and place under it.
    std::vector<int> topLevel_;
    std::vector<std::vector<int>> children_;
    std::vector<int> parentOf_;
    std::vector<int> place_;
};

} // namespace kelvo
