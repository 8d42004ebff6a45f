/*
 * Implements the article editor: it builds the widgets, connects their signals, and keeps an
 * ArticleDraft whose per-lot prices, quantities and hidden flags follow the lot widgets as they
 * are edited. OpenForInsert and OpenForUpdate fill every field while filling_ is set, so the
 * change handlers neither mark Modifie nor recompute during the fill. Quantity edits recompute the
 * hidden percentage shares and the computed and remaining totals, which depend on whether the
 * article is complementary. "Valider" commits pending spin-box text, checks the formula and the
 * lot balance, then stores Draft() through updateArticle or, after the number and creation checks,
 * createArticle.
 */
#include "tformgarticle.h"

#include "ui/common/balloonhint.h"
#include "formbuttons.h"
#include "tdecimaledit.h"

#include "base/numbers.h"
#include "base/tglobal.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "pricebase/pricebase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo {

// The code is stored as each combo item's data and the text is what is shown; Draft() reads the
// code back.
const std::array<UnitChoice, 18> kUnits{{
    {"u", "unité"},
    {"f", "forfait"},
    {"ml", "metre linéaire"},
    {"m2", "metre carré"},
    {"m3", "metre cube"},
    {"kg", "kg"},
    {"T", "tonne"},
    {"l", "litre"},
    {"dm/m", "dm/m"},
    {"2dm/m", "2dm/m"},
    {"dm/m2", "dm/m2"},
    {"m3/km", "m3/km"},
    {"h", "heure"},
    {"j", "jour"},
    {"%", "%"},
    {"dm", "dm"},
    {"km", "km"},
    {"trc", "trc"},
}};

namespace {

// QSpinBox holds an int, so the quantity fields are bounded here and fillLots clamps the stored
// double into the same range.
constexpr int kQuantityLimit = 999'999'999;

// Rounds to two decimals with roundHalfEven before formatting, for the read-only totals fields.
QString wholeNumber(double value)
{
    return QString::fromStdString(formatShortest(roundHalfEven(value, 2)));
}

// Clicking into a spin field selects its whole text.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    // selectAll is posted with a zero delay so that it runs after the focus event has been
    // handled; selecting inside the handler itself could be undone by that handling. Returning
    // false lets the spin box still receive the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
                QTimer::singleShot(0, spin, &QAbstractSpinBox::selectAll);
        return false;
    }
};

} // namespace

// build() must run first: connectChanges connects to the widgets it creates.
TFormGARTICLE::TFormGARTICLE(Engine& engine, UserPort& port, QWidget* parent)
    : QDialog(parent), engine_(engine), port_(port)
{
    setObjectName(QStringLiteral("FormGARTICLE"));
    build();
    connectChanges();
}

void TFormGARTICLE::build()
{
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    teID = new QLineEdit(this);
    teID->setObjectName(QStringLiteral("teID"));
    teID->setMaxLength(static_cast<int>(kMaxIdLength));
    teID->setMaximumWidth(120);
    teTITRE = new QLineEdit(this);
    teTITRE->setObjectName(QStringLiteral("teTITRE"));
    cbunite = new QComboBox(this);
    cbunite->setObjectName(QStringLiteral("cbunite"));
    for (const UnitChoice& unit : kUnits)
        cbunite->addItem(QString::fromUtf8(unit.text), QString::fromUtf8(unit.code));
    cb_PC = new QCheckBox(QStringLiteral("Article Complémentaire"), this);
    cb_PC->setObjectName(QStringLiteral("cb_PC"));
    head->addWidget(new QLabel(QStringLiteral("PRIX N° "), this), 0, 0);
    head->addWidget(teID, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Libellé :"), this), 0, 2);
    head->addWidget(teTITRE, 0, 3);
    auto* unitLabel = new QLabel(QStringLiteral("Unité :"), this);
    unitLabel->setObjectName(QStringLiteral("lblUnite"));
    head->addWidget(unitLabel, 1, 0);
    head->addWidget(cbunite, 1, 1);
    head->addWidget(cb_PC, 1, 3);
    head->setColumnStretch(3, 1);
    layout->addLayout(head);

    pcArticle = new QTabWidget(this);
    pcArticle->setObjectName(QStringLiteral("pcArticle"));
    tsGeneral = new QWidget(pcArticle);
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    auto* general = new QHBoxLayout(tsGeneral);

    auto* description = new QGroupBox(QStringLiteral("DESCRIPTIF"), tsGeneral);
    auto* descriptionLayout = new QVBoxLayout(description);
    meDESCRIPTION = new QPlainTextEdit(description);
    meDESCRIPTION->setObjectName(QStringLiteral("meDESCRIPTION"));
    descriptionLayout->addWidget(meDESCRIPTION);
    general->addWidget(description, 1);

    auto* lots = new QGroupBox(QStringLiteral("QUANTITES / LOTS"), tsGeneral);
    pnLots = lots;
    pnLots->setObjectName(QStringLiteral("pnLots"));
    auto* grid = new QGridLayout(lots);
    grid->addWidget(new QLabel(QStringLiteral("Prix Unitaire"), lots), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Quantité"), lots), 0, 3, Qt::AlignCenter);
    auto* shareCaption = new QLabel(QStringLiteral("% / Total"), lots);
    shareCaption->hide();
    grid->addWidget(shareCaption, 0, 4, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Caché"), lots), 0, 5, Qt::AlignCenter);
    auto* selectAll = new SelectAllOnFocus(this);
    // One row per lot, 1 to 12. Widget arrays are indexed n-1, but the price base's lots are
    // indexed by n itself. The current lot gets arrows on both sides and a bold, boxed label.
    const int current = engine_.priceBase().lots.currentLot;
    for (int n = 1; n <= 12; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const bool isCurrent = n == current;
        auto* before = new QLabel(isCurrent ? QStringLiteral("►") : QString(), lots);
        lblLot[i] = new QLabel(QStringLiteral("Lot N°%1").arg(n), lots);
        lblLot[i]->setToolTip(QString::fromStdString(engine_.priceBase().lots.lots[n].name));
        tePU[i] = new TDecimalEdit(lots);
        tePU[i]->setObjectName(QStringLiteral("tePU%1").arg(n));
        teQTE[i] = new QSpinBox(lots);
        teQTE[i]->setObjectName(QStringLiteral("teQTE%1").arg(n));
        // The range is symmetric, so negative quantities can be typed.
        teQTE[i]->setRange(-kQuantityLimit, kQuantityLimit);
        teQTE[i]->setLocale(QLocale::c());
        teQTE[i]->setAlignment(Qt::AlignRight);
        teQTE[i]->installEventFilter(selectAll);
        tePRC[i] = new QDoubleSpinBox(lots);
        tePRC[i]->setObjectName(QStringLiteral("tePRC%1").arg(n));
        tePRC[i]->setLocale(QLocale::c());
        tePRC[i]->setDecimals(2);
        // The share is capped at 100 % but allowed far below zero, since a negative quantity gives
        // a negative share. The column stays hidden and is filled only in code.
        tePRC[i]->setRange(-1e9, 100.0);
        tePRC[i]->installEventFilter(selectAll);
        tePRC[i]->hide();
        cbACTIF[i] = new QCheckBox(lots);
        cbACTIF[i]->setObjectName(QStringLiteral("cbACTIF%1").arg(n));
        auto* after = new QLabel(isCurrent ? QStringLiteral("◄") : QString(), lots);
        if (isCurrent) {
            QFont bold = lblLot[i]->font();
            bold.setBold(true);
            lblLot[i]->setFont(bold);
            lblLot[i]->setFrameStyle(QFrame::Box);
        }
        grid->addWidget(before, n, 0);
        grid->addWidget(lblLot[i], n, 1);
        grid->addWidget(tePU[i], n, 2);
        grid->addWidget(teQTE[i], n, 3);
        grid->addWidget(tePRC[i], n, 4);
        grid->addWidget(cbACTIF[i], n, 5, Qt::AlignCenter);
        grid->addWidget(after, n, 6);
    }
    // The two total rows sit at grid rows 13 and 14, just below the twelve lot rows.
    lblQTETOTAL = new QLabel(QStringLiteral("Quantité Calculée : "), lots);
    teQTETOTAL = new QLineEdit(lots);
    teQTETOTAL->setObjectName(QStringLiteral("teQTETOTAL"));
    teQTETOTAL->setReadOnly(true);
    teQTETOTAL->setAlignment(Qt::AlignRight);
    lblQTEREP = new QLabel(QStringLiteral("Reste à répartir : "), lots);
    teQTEREP = new QLineEdit(lots);
    teQTEREP->setObjectName(QStringLiteral("teQTEREP"));
    teQTEREP->setReadOnly(true);
    teQTEREP->setAlignment(Qt::AlignRight);
    grid->addWidget(lblQTETOTAL, 13, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(teQTETOTAL, 13, 3);
    grid->addWidget(lblQTEREP, 14, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(teQTEREP, 14, 3);
    general->addWidget(lots);
    pcArticle->addTab(tsGeneral, QStringLiteral("Général"));

    tsFormule = new QWidget(pcArticle);
    tsFormule->setObjectName(QStringLiteral("tsFormule"));
    auto* formula = new QVBoxLayout(tsFormule);
    mFormule = new QPlainTextEdit(tsFormule);
    mFormule->setObjectName(QStringLiteral("mFormule"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    mFormule->setFont(fixed);
    lblErreurFormule = new QLabel(tsFormule);
    lblErreurFormule->setObjectName(QStringLiteral("lblErreurFormule"));
    lblErreurFormule->setWordWrap(true);
    auto* notes = new QLabel(QStringLiteral("Variables Temporaires affectables :\n"
                                            "NE PAS DECLARER DE VARIABLES LOCALES OU TEMPORAIRES.\n"
                                            "UTILISEZ LES VARIABLES TEMPORAIRES SUIVANTES : "
                                            "T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;"),
                             tsFormule);
    notes->setObjectName(QStringLiteral("lblNotesFormule"));
    formula->addWidget(mFormule, 1);
    formula->addWidget(lblErreurFormule);
    formula->addWidget(notes);
    pcArticle->addTab(tsFormule, QStringLiteral("Formule"));
    layout->addWidget(pcArticle, 1);

    BSUPPRIMER = new QPushButton(QStringLiteral("Supprimer"), this);
    BSUPPRIMER->setObjectName(QStringLiteral("BSUPPRIMER"));
    // The delete button is placed with the standard buttons; showComputedFields decides whether it
    // is visible.
    const FormButtons buttons = addFormButtons(this, layout, BSUPPRIMER);
    BVALIDER = buttons.valider;
    BANNULER = buttons.annuler;
    resize(900, 600);
}

void TFormGARTICLE::connectChanges()
{
    // Changes made while the form is being filled must not count as user edits.
    const auto edited = [this] {
        if (!filling_)
            Modifie = true;
    };
    connect(teID, &QLineEdit::textChanged, this, &TFormGARTICLE::teIDPropertiesChange);
    connect(teID, &QLineEdit::editingFinished, this, &TFormGARTICLE::teIDExit);
    connect(teTITRE, &QLineEdit::textChanged, this, edited);
    connect(meDESCRIPTION, &QPlainTextEdit::textChanged, this, edited);
    connect(cbunite, &QComboBox::currentIndexChanged, this, edited);
    connect(cb_PC, &QCheckBox::toggled, this, &TFormGARTICLE::cb_PCClick);
    connect(mFormule, &QPlainTextEdit::textChanged, this, &TFormGARTICLE::mFormulePropertiesChange);
    for (int n = 1; n <= 12; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        // n is captured 1-based; the handlers convert it to an array index themselves.
        connect(teQTE[i], &QSpinBox::valueChanged, this, [this, n] { teQTEPropertiesChange(n); });
        connect(tePU[i], &TDecimalEdit::valueEdited, this, [this, n] { tePUPropertiesChange(n); });
        connect(cbACTIF[i], &QCheckBox::toggled, this, [this, n] { cbACTIFClick(n); });
    }
    connect(BVALIDER, &QPushButton::clicked, this, &TFormGARTICLE::BVALIDERClick);
    connect(BANNULER, &QPushButton::clicked, this, &TFormGARTICLE::BANNULERClick);
    connect(BSUPPRIMER, &QPushButton::clicked, this, &TFormGARTICLE::BSUPPRIMERClick);
}

void TFormGARTICLE::setUnit(const std::string& code)
{
    // An empty code leaves no unit selected, which Draft() turns back into an empty UNITE.
    if (code.empty()) {
        cbunite->setCurrentIndex(-1);
        return;
    }
    int found = cbunite->findData(QString::fromStdString(code));
    // The unknown code is appended with the code itself as its shown text, so the stored value
    // round-trips unchanged through Draft().
    if (found < 0) {
        // A unit of the price base outside the list stays as it is.
        cbunite->addItem(QString::fromStdString(code), QString::fromStdString(code));
        found = cbunite->count() - 1;
    }
    cbunite->setCurrentIndex(found);
}

// Rounds each stored quantity to the nearest integer before clamping. For example, 2.5 becomes 3,
// and 5e9 becomes 999999999. The percentage fields are not touched here.
void TFormGARTICLE::fillLots()
{
    for (std::size_t i = 0; i < 12; ++i) {
        const ArticleLotDraft& lot = draft_.lots[i];
        tePU[i]->setValue(lot.PU);
        teQTE[i]->setValue(static_cast<int>(std::clamp(std::llround(lot.QTE), -static_cast<long long>(kQuantityLimit),
                                                       static_cast<long long>(kQuantityLimit))));
        cbACTIF[i]->setChecked(lot.hidden);
    }
}

// Every widget is reset inside filling_, so clearing teID and ticking cb_PC trigger no number
// check and no recompute. Modifie is cleared only after filling_ is lowered.
void TFormGARTICLE::OpenForInsert()
{
    filling_ = true;
    Mode = "INSERT";
    generic_ = false;
    setWindowTitle(QStringLiteral("Gestion des Prix [ Insertion ]"));
    draft_ = ArticleDraft{};
    draft_.PC = true;
    originalFormula_.clear();
    teID->setEnabled(true);
    teID->clear();
    teTITRE->clear();
    meDESCRIPTION->clear();
    mFormule->clear();
    setUnit("");
    cb_PC->setChecked(true);
    fillLots();
    computed_ = 0.0;
    remaining_ = 0.0;
    showComputedFields();
    filling_ = false;
    Modifie = false;
    teID->setFocus();
}

// A position of 0 means the article was not found; the form then opens on an empty draft with zero
// shares and totals. teID is disabled because the number cannot change in this mode.
void TFormGARTICLE::OpenForUpdate(const std::string& id, bool generic)
{
    const PriceBase& base = engine_.priceBase();
    const int position = base.find(id);
    filling_ = true;
    Mode = "UPDATE";
    generic_ = generic;
    setWindowTitle(QStringLiteral("Gestion des Prix [ Modification / Suppression ]"));
    draft_ = position ? draftOf(base, position) : ArticleDraft{};
    originalFormula_ = draft_.FORMULE;
    teID->setText(QString::fromStdString(draft_.ID));
    teID->setEnabled(false);
    teTITRE->setText(QString::fromStdString(draft_.TITRE));
    meDESCRIPTION->setPlainText(QString::fromStdString(draft_.DESCRIPTION));
    mFormule->setPlainText(QString::fromStdString(draft_.FORMULE));
    setUnit(draft_.UNITE);
    cb_PC->setChecked(draft_.PC);
    fillLots();
    for (std::size_t i = 0; i < 12; ++i)
        tePRC[i]->setValue(position ? base.lots.lots[static_cast<int>(i) + 1].lines[position].FORMULE_COEF * 100.0 : 0.0);
    computed_ = position ? computedQuantity(base, position) : 0.0;
    remaining_ = 0.0;
    // Remaining is zeroed first, so for a complementary article it stays 0 while computed_ takes
    // the lot sum.
    recomputeRemaining();
    showComputedFields();
    showFormulaCheck();
    filling_ = false;
    Modifie = false;
}

// A generic article hides the unit, the complementary box, the lots and the formula tab. The
// formula tab and the complementary box also need developer mode. The totals show only for
// non-complementary articles, and "Supprimer" only in developer mode while updating.
void TFormGARTICLE::showComputedFields()
{
    const bool developer = engine_.global().ModeDev;
    cbunite->setVisible(!generic_);
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblUnite")))
        label->setVisible(!generic_);
    cb_PC->setVisible(!generic_);
    cb_PC->setEnabled(developer);
    pnLots->setVisible(!generic_);
    pcArticle->setTabVisible(pcArticle->indexOf(tsFormule), developer && !generic_);
    const bool complementary = cb_PC->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblQTETOTAL, teQTETOTAL, lblQTEREP, teQTEREP})
        w->setVisible(!complementary);
    BSUPPRIMER->setVisible(developer && Mode == "UPDATE");
    teQTETOTAL->setText(wholeNumber(computed_));
    teQTEREP->setText(wholeNumber(remaining_));
}

// The shares are taken of the lot sum for a complementary article and of the computed quantity
// otherwise. For example, with computed_ 200 and lot 1 at 50, lot 1 shows 25.00. A zero total
// returns early and leaves the previous percentages in place.
void TFormGARTICLE::recomputeShares()
{
    double sum = 0.0;
    for (const ArticleLotDraft& lot : draft_.lots)
        sum += lot.QTE;
    const double total = cb_PC->isChecked() ? sum : computed_;
    if (total == 0.0)
        return;
    for (std::size_t i = 0; i < 12; ++i)
        tePRC[i]->setValue(draft_.lots[i].QTE * 100.0 / total);
}

// For a complementary article the computed quantity just follows the lot sum, and remaining_ is
// left as it was. Otherwise remaining is computed minus sum: with computed_ 100 and lots of 60 and
// 30, it shows 10.
void TFormGARTICLE::recomputeRemaining()
{
    double sum = 0.0;
    for (const ArticleLotDraft& lot : draft_.lots)
        sum += lot.QTE;
    if (cb_PC->isChecked())
        computed_ = sum;
    else
        remaining_ = computed_ - sum;
    teQTETOTAL->setText(wholeNumber(computed_));
    teQTEREP->setText(wholeNumber(remaining_));
}

void TFormGARTICLE::teQTEPropertiesChange(int lot)
{
    if (filling_)
        return;
    // The 1-based lot number maps to index lot-1 in both the draft and the widget arrays.
    draft_.lots[static_cast<std::size_t>(lot - 1)].QTE = teQTE[static_cast<std::size_t>(lot - 1)]->value();
    Modifie = true;
    recomputeShares();
    recomputeRemaining();
}

void TFormGARTICLE::tePUPropertiesChange(int lot)
{
    if (filling_)
        return;
    draft_.lots[static_cast<std::size_t>(lot - 1)].PU = tePU[static_cast<std::size_t>(lot - 1)]->value();
    Modifie = true;
}

void TFormGARTICLE::cbACTIFClick(int lot)
{
    if (filling_)
        return;
    draft_.lots[static_cast<std::size_t>(lot - 1)].hidden = cbACTIF[static_cast<std::size_t>(lot - 1)]->isChecked();
    Modifie = true;
}

void TFormGARTICLE::cb_PCClick()
{
    if (filling_)
        return;
    Modifie = true;
    // Unticking "complémentaire" while updating takes the computed quantity from the article's R
    // rounded to a whole number. When inserting, computed_ keeps its value, which is the lot sum
    // from the time the box was ticked. In both cases remaining is zeroed and then recomputed.
    if (!cb_PC->isChecked() && Mode == "UPDATE") {
        const int position = engine_.priceBase().find(draft_.ID);
        computed_ = position ? roundHalfEven(engine_.priceBase().articles[position].R, 0) : 0.0;
    }
    remaining_ = 0.0;
    recomputeRemaining();
    showComputedFields();
}

void TFormGARTICLE::mFormulePropertiesChange()
{
    if (filling_)
        return;
    Modifie = true;
    showFormulaCheck();
}

// An empty formula counts as no error and clears the label. The error's line and column are
// 1-based. The column is clamped to the block's length minus one, then the mark extends to the end
// of the word, or over one character when already at a word end. setExtraSelections replaces the
// previous marks, so a corrected formula loses its underline.
bool TFormGARTICLE::showFormulaCheck()
{
    const std::string formula = mFormule->toPlainText().toStdString();
    const auto error = checkFormula(engine_, formula);
    QList<QTextEdit::ExtraSelection> marks;
    if (!error) {
        lblErreurFormule->setText(formula.empty() ? QString() : QStringLiteral("Formule correcte"));
        lblErreurFormule->setStyleSheet(QStringLiteral("color: #008000;"));
    } else {
        lblErreurFormule->setText(QString::fromStdString(error->text()));
        lblErreurFormule->setStyleSheet(QStringLiteral("color: #FF0000;"));
        const QTextBlock block = mFormule->document()->findBlockByLineNumber(error->line - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                                     std::min(error->column - 1, std::max(block.length() - 1, 0)));
            mark.cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            if (!mark.cursor.hasSelection())
                mark.cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            mark.format.setUnderlineColor(Qt::red);
            mark.format.setBackground(QColor(0xFF, 0xE0, 0xE0));
            marks.append(mark);
        }
    }
    mFormule->setExtraSelections(marks);
    return !error;
}

bool TFormGARTICLE::checkNumber(bool whileTyping)
{
    // A message box takes the focus from teID, which runs the check of its exit: one box is enough.
    if (checkingNumber_)
        return false;
    checkingNumber_ = true;
    // While the number is being typed, refusals are balloon hints only: a box at each keystroke
    // would stop the estimator typing 0101A at "0101". Leaving the field and "Valider" show them
    // in full.
    ScriptedUserPort silent;
    // While typing, anything checkArticleNumber reports through the port goes to the scripted port
    // instead of to the user.
    UserPort& port = whileTyping ? static_cast<UserPort&>(silent) : port_;
    bool accepted = false;
    switch (checkArticleNumber(engine_.priceBase(), teID->text().toStdString(), port)) {
    case NumberProblem::None: accepted = true; break;
    case NumberProblem::Missing: showBalloonHint(teID, QString::fromUtf8(kNumberMissing)); break;
    case NumberProblem::ChapterCode: showBalloonHint(teID, QString::fromUtf8(kNumberChapterCode)); break;
    // An existing number is only a balloon while typing, but a warning box on exit or on
    // "Valider".
    case NumberProblem::Used:
        if (whileTyping)
            showBalloonHint(teID, QString::fromUtf8(kNumberExists));
        else
            port_.warning(kNumberExists);
        break;
    }
    // A refused number keeps the focus in teID.
    if (!accepted)
        teID->setFocus();
    checkingNumber_ = false;
    return accepted;
}

void TFormGARTICLE::teIDPropertiesChange()
{
    // Only a new article's number is checked; in update mode teID is filled once and disabled.
    if (!filling_ && Mode == "INSERT")
        checkNumber(true);
}

void TFormGARTICLE::teIDExit()
{
    // In update mode teID is disabled, so leaving it never runs the check.
    if (!filling_ && Mode == "INSERT" && teID->isEnabled())
        checkNumber();
}

// The lot values come from draft_, which the lot handlers keep current. The other fields are read
// from the widgets, and the unit is the item's stored code rather than its shown text.
ArticleDraft TFormGARTICLE::Draft() const
{
    ArticleDraft draft = draft_;
    draft.ID = teID->text().toStdString();
    draft.TITRE = teTITRE->text().toStdString();
    draft.UNITE = cbunite->currentIndex() >= 0 ? cbunite->currentData().toString().toStdString() : std::string();
    draft.DESCRIPTION = meDESCRIPTION->toPlainText().toStdString();
    draft.FORMULE = mFormule->toPlainText().toStdString();
    draft.PC = cb_PC->isChecked();
    return draft;
}

void TFormGARTICLE::BVALIDERClick()
{
    // Commits any quantity still being typed. The resulting valueChanged updates draft_ and
    // remaining_ before the checks below read them.
    for (QSpinBox* quantity : teQTE)
        quantity->interpretText();
    // A changed formula that does not compile would stop the whole links script.
    if (mFormule->toPlainText().toStdString() != originalFormula_ && !showFormulaCheck()) {
        port_.error("La formule contient une erreur :\r\n" + lblErreurFormule->text().toStdString());
        pcArticle->setCurrentWidget(tsFormule);
        mFormule->setFocus();
        return;
    }
    // remaining_ stays 0 while the article is complementary, so this question is only asked for
    // non-complementary articles whose lots miss the computed quantity.
    if (remaining_ != 0.0 &&
        port_.ask(Severity::Confirmation, kLotsDoNotAddUpQuestion, Buttons::YesCancel) != Answer::Yes)
        return;
    const ArticleDraft draft = Draft();
    // Updating skips the number and creation checks, since the number cannot change in this mode.
    if (Mode == "UPDATE") {
        updateArticle(engine_, draft, computed_);
        accept();
        return;
    }
    // Creation: nothing is changed before every check has passed, the generic-price question last.
    if (!checkNumber())
        return;
    switch (checkCreation(engine_, draft.ID)) {
    case CreationCheck::Allowed: break;
    case CreationCheck::TableFull: return;
    case CreationCheck::VariantRefused:
        port_.warning(kCreationRefused);
        teID->setFocus();
        return;
    }
    // When the article is not stored, the dialog stays open with the user's input intact.
    if (createArticle(engine_, draft, computed_) == StoreResult::Stored)
        accept();
}

void TFormGARTICLE::BANNULERClick()
{
    // The warning is shown only when something was edited; the dialog is rejected either way.
    if (Modifie)
        port_.warning(kLeaveWithoutChange);
    reject();
}

void TFormGARTICLE::BSUPPRIMERClick()
{
    // Also refuses in insert mode, where there is no stored article to delete.
    if (Mode != "UPDATE" ||
        port_.ask(Severity::Confirmation, kDeleteLineQuestion, Buttons::YesCancel) != Answer::Yes)
        return;
    deleteArticle(engine_, draft_.ID);
    // Lets the caller tell a deletion apart from an ordinary accept.
    Supprime = true;
    accept();
}

} // namespace kelvo
