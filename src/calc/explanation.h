#pragma once
// "Pourquoi cette quantité ?": the explanation of one DPGF line as a tree, from the line's
// amount down to what the estimator typed, the model's defaults and the road elements.
//
//   Montant = Qté x PU x actif, rounded to cents
//     Qté = R x the lot's share, rounded to a whole number (or typed, or frozen)
//       R = the article's formula, with every operand and its value
//         V<n> = typed / default / computed by an assignment of a pass (its line, the values
//                it read) / sum of an ascending row / road elements ...
//         S<k> = the sum's expression with its terms
//     PU = the unit price, with the actualisation coefficient, its indices, and the discount
//
// The tree is plain data; explainer.h builds it, explanationText() and explanationJson() give
// it to the command line and the window draws it.

#include <string>
#include <utility>
#include <vector>

namespace kelvo {

enum class ExplanationKind {
    Amount,       // the line amount
    Quantity,     // the quantity in the lot
    Share,        // FORMULE_COEF of the lot
    Active,       // ACTIF of the line
    Result,       // R of the article
    Variable,     // V<n>
    Sum,          // S<k>
    Declared,     // a variable the program declares (x, T1)
    RoadElements, // the road elements feeding a variable
    RoadElement,  // one of them
    UnitPrice,    // PU
    Coefficient,  // actualisation coefficient
    Discount,     // discount percentage
    Note,         // a remark (a mismatch, a cut)
};

// Where the value of a variable comes from.
enum class Origin {
    None,       // not a variable
    Typed,      // typed by the estimator (state 2)
    Default,    // the model's default (state 2, the default value)
    Untouched,  // never typed nor computed (state 0, value 0)
    Kept,       // no pass gives it again: the value the project holds
    Descending, // an assignment of the descending pass
    General,    // an assignment of the general pass
    Ascending,  // the sum of its ascending row
    Road,       // the road elements of the profiles
    Cycle,      // already being explained above: cut here
};

struct ExplanationNode {
    ExplanationKind kind = ExplanationKind::Note;
    std::string name;   // "Montant", "Qté", "R", "V61", "S12", "x", "PU", ...
    std::string value;  // as the DPGF shows it (grouped, "." decimals); empty for a note
    double number = 0.0;
    std::string text;   // what it is: the variable's meaning, the rule applied
    std::vector<std::pair<std::string, std::string>> details; // ("formule", "V61*1.05"), ("ligne", "312 : V61 := x;")
    Origin origin = Origin::None;
    int variable = 0;       // V<n>, S<k>: the number
    int state = -1;         // Etat of a variable
    std::string input;      // bound input of a variable: "ev_61", "cv_114", "lv_1"
    std::string tab;        // its tab's component name ("TS2")
    std::string tabTitle;   // "Surfaces"
    bool cut = false;       // the depth limit stopped here: children left out
    std::vector<ExplanationNode> children;

    // The value of a detail, empty when none.
    std::string detail(const std::string& key) const;
};

struct Explanation {
    bool ok = false;
    std::string error; // French, when !ok
    std::string articleId;
    int lot = 0;
    ExplanationNode root;
};

// French words of an origin ("saisie", "valeur par défaut", "calcul descendant", ...).
std::string originText(Origin origin);
// The kind as written in JSON ("montant", "quantite", ...).
std::string kindKey(ExplanationKind kind);

// An indented tree, two spaces per level: "name = value  text [origin]" then its details.
std::string explanationText(const Explanation& explanation);
// The same content as JSON: {"article", "lot", "arbre": node} where a node is {"genre", "nom",
// "valeur", "nombre", "texte", "details": {key: text}, "origine", "numero" (variables and sums),
// "etat" (variables), "saisie", "onglet", "titreOnglet" (bound variables), "tronque",
// "enfants": [nodes]}.
std::string explanationJson(const Explanation& explanation);

} // namespace kelvo
