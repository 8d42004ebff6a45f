#pragma once
// A tree or shrub detail form: species down the left, size classes across the top, one whole-
// number cell ev_<n> per species and size bound to variable V<n>, and "Valider". Built from the
// variables when created (loading is not a change); each committed cell goes through the engine's
// tree-cell change. The three forms are this class over the three grid descriptions.

#include "calc/treegrids.h"

#include <QDialog>

namespace kelvo {

class Engine;
class TNumberEdit;

class TTreeGridForm : public QDialog {
    Q_OBJECT
public:
    TTreeGridForm(Engine& engine, const TreeGrid& grid, QWidget* parent = nullptr);

    const TreeGrid& grid() const { return grid_; }
    // The cell of variable n; nullptr when the form has none.
    TNumberEdit* cell(int n) const;

    // A cell's value was committed by the user.
    void CellChange(TNumberEdit* field, int n);
    void BVALIDERClick();

private:
    void styleCell(TNumberEdit* field, int n);

    Engine& engine_;
    const TreeGrid& grid_;
};

// The three forms by their names.
class TFormARBRALIGN : public TTreeGridForm {
    Q_OBJECT
public:
    TFormARBRALIGN(Engine& engine, QWidget* parent = nullptr);
};

class TFormARBRORN : public TTreeGridForm {
    Q_OBJECT
public:
    TFormARBRORN(Engine& engine, QWidget* parent = nullptr);
};

class TFormARBRISOL : public TTreeGridForm {
    Q_OBJECT
public:
    TFormARBRISOL(Engine& engine, QWidget* parent = nullptr);
};

// Shows the form a "Détails" button opens ("cxButton20", "cxButton21", "cxButton22") modally,
// then frees it. False for another name.
bool showTreeForm(Engine& engine, const std::string& button, QWidget* parent);

} // namespace kelvo
