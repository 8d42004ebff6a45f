/*
 * Turns an explanation tree into the text and the JSON given to the command line, and maps origins
 * and kinds to their French words. writeText and writeJson walk the tree depth first, each child
 * one level deeper than its parent. explanationText and explanationJson start them at the root
 * with level 0 and return what an ostringstream collected. The JSON form wraps the root in an
 * object that also carries the article and the lot.
 */
#include "explanation.h"

#include "base/json.h"

#include <sstream>

namespace kelvo {

// Linear search in insertion order: with a duplicated key the first pair wins, and a missing key
// and an empty value both give "".
std::string ExplanationNode::detail(const std::string& key) const
{
    for (const auto& [k, v] : details)
        if (k == key)
            return v;
    return {};
}

std::string originText(Origin origin)
{
    // Every enumerator has its case; the return after the switch only serves a value cast from
    // outside the enumeration.
    switch (origin) {
    case Origin::None:
        return {};
    case Origin::Typed:
        return "saisie";
    case Origin::Default:
        return "valeur par défaut du modèle";
    case Origin::Untouched:
        return "non saisie";
    case Origin::Kept:
        return "valeur du projet";
    case Origin::Descending:
        return "calcul descendant";
    case Origin::General:
        return "calcul général";
    case Origin::Ascending:
        return "calcul ascendant";
    case Origin::Road:
        return "éléments de voirie";
    case Origin::Cycle:
        return "cycle coupé";
    }
    return {};
}

std::string kindKey(ExplanationKind kind)
{
    switch (kind) {
    case ExplanationKind::Amount:
        return "montant";
    case ExplanationKind::Quantity:
        return "quantite";
    case ExplanationKind::Share:
        return "part";
    case ExplanationKind::Active:
        return "actif";
    case ExplanationKind::Result:
        return "resultat";
    case ExplanationKind::Variable:
        return "variable";
    case ExplanationKind::Sum:
        return "somme";
    case ExplanationKind::Declared:
        return "locale";
    case ExplanationKind::RoadElements:
        return "voirie";
    case ExplanationKind::RoadElement:
        return "element";
    case ExplanationKind::UnitPrice:
        return "prix";
    case ExplanationKind::Coefficient:
        return "coefficient";
    case ExplanationKind::Discount:
        return "rabais";
    case ExplanationKind::Note:
        return "note";
    }
    return {};
}

namespace {

// Example at level 1 for a typed V61 of value 12 and text "surface": "  V61 = 12  surface
// [saisie]". A nameless node starts its text with no two-space gap. Details follow four spaces
// deeper than the node, then the "…" mark when the depth limit cut it, then the children.
void writeText(const ExplanationNode& node, int level, std::ostringstream& out)
{
    const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
    out << indent << node.name;
    if (!node.value.empty())
        out << " = " << node.value;
    if (!node.text.empty())
        out << (node.name.empty() ? "" : "  ") << node.text;
    if (node.origin != Origin::None)
        out << "  [" << originText(node.origin) << "]";
    out << '\n';
    for (const auto& [key, value] : node.details)
        out << indent << "    " << key << " : " << value << '\n';
    if (node.cut)
        out << indent << "  …\n";
    for (const ExplanationNode& child : node.children)
        writeText(child, level + 1, out);
}

void writeJson(const ExplanationNode& node, int level, std::ostringstream& out)
{
    const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
    out << "{\"genre\": " << jsonString(kindKey(node.kind)) << ", \"nom\": " << jsonString(node.name)
        << ", \"valeur\": " << jsonString(node.value) << ", \"nombre\": " << jsonNumber(node.number)
        << ", \"texte\": " << jsonString(node.text) << ", \"details\": {";
    bool first = true;
    for (const auto& [key, value] : node.details) {
        out << (first ? "" : ", ") << jsonString(key) << ": " << jsonString(value);
        first = false;
    }
    out << "}, \"origine\": " << jsonString(originText(node.origin));
    // Only variables and sums carry their number. A state of -1, the default, leaves "etat" out,
    // and the three input keys appear together only when the input is set.
    if (node.kind == ExplanationKind::Variable || node.kind == ExplanationKind::Sum)
        out << ", \"numero\": " << node.variable;
    if (node.state >= 0)
        out << ", \"etat\": " << node.state;
    if (!node.input.empty())
        out << ", \"saisie\": " << jsonString(node.input) << ", \"onglet\": " << jsonString(node.tab)
            << ", \"titreOnglet\": " << jsonString(node.tabTitle);
    out << ", \"tronque\": " << (node.cut ? "true" : "false") << ", \"enfants\": [";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        // Each child starts on its own line, two spaces deeper than its parent's indent, so the
        // tree stays readable.
        out << (i ? ",\n" : "\n") << indent << "  ";
        writeJson(node.children[i], level + 1, out);
    }
    out << "]}";
}

} // namespace

std::string explanationText(const Explanation& explanation)
{
    std::ostringstream out;
    writeText(explanation.root, 0, out);
    return out.str();
}

std::string explanationJson(const Explanation& explanation)
{
    std::ostringstream out;
    out << "{\"article\": " << jsonString(explanation.articleId) << ", \"lot\": " << explanation.lot << ",\n\"arbre\": ";
    writeJson(explanation.root, 0, out);
    out << "}\n";
    return out.str();
}

} // namespace kelvo
