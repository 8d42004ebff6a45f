/*
 * Shows as a five-column tree why an article line of the DPGF has its value. ShowLine asks the
 * explainer for the explanation of one line in one lot, and fill turns each ExplanationNode into a
 * tree item, recursing through its children. The last line and lot are remembered so Refresh can
 * rebuild the same view after the engine changes. Nodes naming an input keep it under kInputRole;
 * a double click hands it to GoToInput, and InputColour, when set, colours the value cell; both
 * callbacks may be left unset.
 */
#include "texplainpanel.h"

#include "calc/engine.h"
#include "pricebase/pricebase.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo {

namespace {

// The detail worth a column of its own, by kind of node.
std::string mainDetail(const ExplanationNode& node)
{
    // Keys are tried in this order and the first non-empty detail wins: a node with both "champ"
    // and "formule" shows its champ; with none of them the column stays empty.
    for (const char* key : {"champ", "ligne", "formule", "expression", "ligne ascendante", "calcul", "indice de référence"}) {
        std::string value = node.detail(key);
        if (!value.empty())
            return value;
    }
    return {};
}

QString tooltip(const ExplanationNode& node)
{
    // Name, " = value", text and every detail each on its own line, so the whole node can be read
    // even when the columns cut it.
    QString text = QString::fromStdString(node.name);
    if (!node.value.empty())
        text += QStringLiteral(" = ") + QString::fromStdString(node.value);
    if (!node.text.empty())
        text += QStringLiteral("\n") + QString::fromStdString(node.text);
    for (const auto& [key, value] : node.details)
        text += QStringLiteral("\n") + QString::fromStdString(key) + QStringLiteral(" : ") +
                QString::fromStdString(value);
    return text;
}

} // namespace

TExplainPanel::TExplainPanel(Engine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine), explainer_(engine.global().RepAppli)
{
    setObjectName(QStringLiteral("ExplainPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lblLigne = new QLabel(this);
    lblLigne->setObjectName(QStringLiteral("lblLigne"));
    lblLigne->setWordWrap(true);
    QFont bold = lblLigne->font();
    bold.setBold(true);
    lblLigne->setFont(bold);
    tvExplication = new QTreeWidget(this);
    tvExplication->setObjectName(QStringLiteral("tvExplication"));
    tvExplication->setHeaderLabels({QStringLiteral("Élément"), QStringLiteral("Valeur"), QStringLiteral("Origine"),
                                    QStringLiteral("Explication"), QStringLiteral("Détail")});
    tvExplication->setUniformRowHeights(true);
    tvExplication->setAlternatingRowColors(true);
    tvExplication->header()->setStretchLastSection(true);
    tvExplication->setColumnWidth(ColElement, 150);
    tvExplication->setColumnWidth(ColValeur, 90);
    tvExplication->setColumnWidth(ColOrigine, 130);
    tvExplication->setColumnWidth(ColTexte, 260);
    layout->addWidget(lblLigne);
    layout->addWidget(tvExplication, 1);
    connect(tvExplication, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { itemDoubleClicked(item); });
    // Starts with no line: the empty id shows the prompt and asks the explainer for nothing.
    ShowLine({}, 1);
}

void TExplainPanel::ShowLine(const std::string& id, int lot)
{
    // Stored before any early return, so Refresh repeats even an empty or failed request.
    id_ = id;
    lot_ = lot;
    tvExplication->clear();
    // Cleared so an earlier explanation does not outlive a failure or an empty id.
    current_ = Explanation{};
    if (id.empty()) {
        lblLigne->setText(QStringLiteral("Choisissez une ligne d'article du DPGF."));
        return;
    }
    current_ = explainer_.explain(engine_, id, {lot, -1});
    // On failure the error text takes the title's place and the tree stays empty.
    if (!current_.ok) {
        lblLigne->setText(QString::fromStdString(current_.error));
        return;
    }
    const PriceBase& base = engine_.priceBase();
    // The title is read only for a position above zero; otherwise the dash is followed by nothing.
    const int position = base.find(id);
    // The first arg fills %1 and %2, the second fills %3: id "A12" in lot 3 gives "Ligne A12 —
    // <title> (lot 3)".
    lblLigne->setText(QStringLiteral("Ligne %1 — %2 (lot %3)")
                          .arg(QString::fromStdString(id),
                               QString::fromStdString(position > 0 ? base.articles[position].TITRE : std::string()))
                          .arg(lot));
    auto* root = new QTreeWidgetItem(tvExplication);
    fill(root, current_.root);
    tvExplication->expandAll();
}

void TExplainPanel::Refresh()
{
    ShowLine(id_, lot_);
}

void TExplainPanel::fill(QTreeWidgetItem* item, const ExplanationNode& node)
{
    item->setText(ColElement, QString::fromStdString(node.name));
    item->setText(ColValeur, QString::fromStdString(node.value));
    item->setTextAlignment(ColValeur, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColOrigine, QString::fromStdString(originText(node.origin)));
    // A node marked cut gets a trailing ellipsis after its text.
    item->setText(ColTexte, QString::fromStdString(node.text) + (node.cut ? QStringLiteral(" …") : QString()));
    item->setText(ColDetail, QString::fromStdString(mainDetail(node)));
    const QString tip = tooltip(node);
    for (int c = ColElement; c <= ColDetail; ++c)
        item->setToolTip(c, tip);
    // Only nodes with an input get the role data, a value background (white when no callback or no
    // valid colour) and a bold value when state is 2.
    if (!node.input.empty()) {
        item->setData(ColElement, kInputRole, QString::fromStdString(node.input));
        const QColor colour = InputColour ? InputColour(node.input) : QColor();
        item->setBackground(ColValeur, colour.isValid() ? colour : QColor(Qt::white));
        QFont font = item->font(ColValeur);
        font.setBold(node.state == 2);
        item->setFont(ColValeur, font);
    }
    // Cycle origins and notes get their origin column in dark red.
    if (node.origin == Origin::Cycle || node.kind == ExplanationKind::Note)
        item->setForeground(ColOrigine, QColor(0xC0, 0x00, 0x00));
    // Each child item is created with its parent item, so the tree widget owns the whole hierarchy
    // and clear() frees it.
    for (const ExplanationNode& child : node.children)
        fill(new QTreeWidgetItem(item), child);
}

void TExplainPanel::itemDoubleClicked(QTreeWidgetItem* item)
{
    // Items without an input, and a panel without GoToInput, ignore the double click.
    if (!item)
        return;
    const QString input = item->data(ColElement, kInputRole).toString();
    if (!input.isEmpty() && GoToInput)
        GoToInput(input.toStdString());
}

} // namespace kelvo
