#pragma once
// "Pourquoi cette quantité ?": the explanation of one DPGF line as a tree (tvExplication), from
// the amount down to the typed values, the model's defaults and the road elements
// (calc/explainer.h). Columns: the element (Montant, Qté, R, V61, S12, x, PU ...), its value as
// the DPGF shows figures, where it comes from, and what it is; the details (line of the program,
// input field, formula, conditions) are the row's tooltip and its "Détail" column.
//
// A variable that has an input shows its value in that input's colours (green key quantity,
// beige "sur sous-sol", bold when typed). Double-clicking a variable that has an input asks the
// window (GoToInput) to show its tab and focus the field. The window tells the panel which line
// to explain whenever the current DPGF line changes or the DPGF is rebuilt.

#include "calc/explainer.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo {

class Engine;

class TExplainPanel : public QWidget {
public:
    enum Column { ColElement, ColValeur, ColOrigine, ColTexte, ColDetail };
    // Item data of an element that has an input: the input's name (Qt::UserRole).
    static constexpr int kInputRole = Qt::UserRole;

    explicit TExplainPanel(Engine& engine, QWidget* parent = nullptr);

    // Explains article `id` in `lot`; an empty id shows what to do instead.
    void ShowLine(const std::string& id, int lot);
    // The same line again (after a recalculation).
    void Refresh();
    const std::string& articleId() const { return id_; }
    int lot() const { return lot_; }
    const Explanation& explanation() const { return current_; }

    // The colour of a bound input's field ("ev_61"); unset or invalid: the window colour.
    std::function<QColor(const std::string& input)> InputColour;
    // A double-click on an element that has an input.
    std::function<void(const std::string& input)> GoToInput;

    QLabel* lblLigne = nullptr;
    QTreeWidget* tvExplication = nullptr;

private:
    void fill(QTreeWidgetItem* item, const ExplanationNode& node);
    void itemDoubleClicked(QTreeWidgetItem* item);

    Engine& engine_;
    Explainer explainer_;
    std::string id_;
    int lot_ = 1;
    Explanation current_;
};

} // namespace kelvo
