/*
 * Builds the input widgets of each described tab into the window's page control, indexes them by
 * variable number and keeps them in step with the engine's CalculationData. Values flow two ways:
 * showVariable, ShowVariables and ShowAllValues write engine values into the fields under a
 * Suspend guard, so the handlers connected in wire() ignore those writes, while user commits go
 * through EV_PropertiesEditValueChanged and cv_Click to the engine. The constructor needs its
 * order: build() creates the widgets and the index vectors, wire() connects them, then the header
 * block is placed. An event filter on the tab bar and the page control vetoes page changes through
 * pcPageChanging and paints the tabs itself.
 */
#include "tinputtabs.h"

#include "inputstyle.h"
#include "theaderblock.h"
#include "tlockimage.h"
#include "tnumberedit.h"

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/grouplocking.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo {

namespace {

// Bounds every variable number: numeric_ and boxes_ get kVariables + 1 slots so that number n
// indexes slot n directly, and slot 0 stays empty.
constexpr int kVariables = CalculationData::kVariables;

// The green inputs that road profiles fill: read-only in a road project.
constexpr const char* kRoadFedInputs[] = {"ev_50",   "ev_51",   "ev_52",   "ev_53",   "ev_54",
                                          "ev_55",   "ev_1200", "ev_900",  "ev_1350", "ev_2200",
                                          "ev_2270", "ev_2340", "ev_2400", "lv_2"};

// Shown by pcPageChanging when linked field 1 is 0, or when inputs 5 and 6 add up to 0.
const char* const kPageChangeRefused = "Vous devez renseigner au moins une surface et un nombre de villas ou de blocs";

// "ev_12" -> 12 for the given prefix (compared exactly); 0 otherwise.
int numberAfter(const QString& name, QLatin1String prefix)
{
    // startsWith is case-sensitive here, so "EV_12" gives 0 for the prefix "ev_".
    if (!name.startsWith(prefix))
        return 0;
    bool ok = false;
    // "ev_12" with "ev_": mid(3) is "12", which gives 12; "ev_x" fails toInt and gives 0. Because
    // 0 means failure, callers can use the result as a condition, and number 0 never addresses an
    // input.
    const int n = name.mid(prefix.size()).toInt(&ok);
    return ok ? n : 0;
}

// Suspends the inputs' handlers while the program writes into them.
class Suspend {
public:
    // A counter rather than a bool, so nested guards work: ShowAllValues suspends and then calls
    // RefreshLinkedFields, which suspends again, and the handlers stay off until the outermost
    // guard is destroyed.
    explicit Suspend(int& counter) : counter_(counter) { ++counter_; }
    ~Suspend() { --counter_; }
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

private:
    int& counter_;
};

} // namespace

TInputTabs::TInputTabs(Engine& engine, UserPort& port, const InputDescription& description, QTabWidget* pc,
                       QWidget* headerPanel, QObject* parent)
    : QObject(parent),
      engine_(engine),
      port_(port),
      pc_(pc),
      headerPanel_(headerPanel),
      numeric_(kVariables + 1, nullptr),
      boxes_(kVariables + 1, nullptr)
{
    // build() must run before wire(), since wire() connects the widgets, lock images, copy
    // pictures, buttons and menu actions that build() creates.
    build(description);
    wire();
    // Lets the first pcChange know which page was left; it stays -1 only until then.
    previousPage_ = pc_->currentIndex();
    PlaceHeaderBlock();
}

TInputTabs::~TInputTabs() = default;

// Linear search by object name over the pages; nullptr when no page has that name.
QWidget* TInputTabs::page(const char* name) const
{
    for (int i = 0; i < pc_->count(); ++i)
        if (pc_->widget(i)->objectName() == QLatin1String(name))
            return pc_->widget(i);
    return nullptr;
}

void TInputTabs::build(const InputDescription& description)
{
    // The builder fills built_ with the inputs, lock images, copy pictures, buttons, section
    // inputs and surface columns that every later method walks.
    TabBuilder builder(built_);
    const QString appFolder = QString::fromStdString(engine_.global().RepAppli);
    for (const LayoutNode& tab : description.tabs) {
        QWidget* target = page(tab.name.c_str());
        if (!target)
            continue; // a tab the window does not have: its inputs are not shown
        // TS1 gets the header block instead of buildPage; the layout made here is the one
        // PlaceHeaderBlock reinserts the block into, at index 0 ahead of the stretch.
        if (tab.name == "TS1") {
            header_ = new THeaderBlock(tab, builder, appFolder, target);
            auto* layout = new QVBoxLayout(target);
            layout->setContentsMargins(12, 12, 12, 12);
            layout->addWidget(header_, 0, Qt::AlignTop | Qt::AlignLeft);
            layout->addStretch(1);
            // PlaceHeaderBlock sets this width again each time the block returns from the panel,
            // and sets it to 0 while the block is in the panel.
            header_->setMinimumWidth(760);
            continue;
        }
        builder.buildPage(tab, target);
    }

    // The road project's title and phase sit in the right-hand panel.
    roadHeader_ = new QFrame(headerPanel_);
    roadHeader_->setObjectName(QStringLiteral("pnEnteteVoirie"));
    auto* roadLayout = new QVBoxLayout(roadHeader_);
    roadLayout->setContentsMargins(4, 4, 4, 4);
    roadLayout->setSpacing(2);
    auto* roadTitle = new QLineEdit(roadHeader_);
    roadTitle->setObjectName(QStringLiteral("te_PROJECT_V"));
    auto* roadPhase = new QLineEdit(roadHeader_);
    roadPhase->setObjectName(QStringLiteral("te_PHASE_V"));
    roadLayout->addWidget(new QLabel(QStringLiteral("Titre :"), roadHeader_));
    roadLayout->addWidget(roadTitle);
    roadLayout->addWidget(new QLabel(QStringLiteral("Phase :"), roadHeader_));
    roadLayout->addWidget(roadPhase);
    te_PROJECT_V = roadTitle;
    te_PHASE_V = roadPhase;
    roadHeader_->hide();
    // Index 1 of the panel's box layout; when the layout is not a QBoxLayout the frame stays a
    // child of the panel but is not laid out.
    if (auto* panelLayout = qobject_cast<QBoxLayout*>(headerPanel_->layout()))
        panelLayout->insertWidget(1, roadHeader_);

    // Each built input goes into the index chosen by its kind: Link items go into linked_ under
    // their own number (1 to 10), check boxes into boxes_, the other kinds into numeric_. Numbers
    // out of range are skipped silently, and the casts take the widget type the builder made for
    // each kind.
    for (const BuiltInput& input : built_.inputs) {
        const int n = input.item->number;
        if (input.item->kind == InputKind::Link) {
            if (n >= 1 && n < static_cast<int>(linked_.size()))
                linked_[static_cast<std::size_t>(n)] = static_cast<TNumberEdit*>(input.widget);
        } else if (n >= 1 && n <= kVariables) {
            if (input.item->kind == InputKind::CheckBox)
                boxes_[static_cast<std::size_t>(n)] = static_cast<QCheckBox*>(input.widget);
            else
                numeric_[static_cast<std::size_t>(n)] = static_cast<TNumberEdit*>(input.widget);
        }
    }
    // "lv_2" resolves through linkedField and the "ev_" names through numericInput; a name with no
    // widget is left out, so greenInputs_ may hold fewer than the fourteen listed.
    for (const char* name : kRoadFedInputs) {
        const QString text = QLatin1String(name);
        TNumberEdit* field = text.startsWith(QLatin1String("lv_")) ? linkedField(numberAfter(text, QLatin1String("lv_")))
                                                                   : numericInput(numberAfter(text, QLatin1String("ev_")));
        if (field)
            greenInputs_.push_back(field);
    }

    // One menu serves every lock image: bulock_Click retitles it and stores the group number in
    // each action's data before it pops up.
    pmUnlock = new QMenu(pc_);
    pmUnlock->setObjectName(QStringLiteral("pmUnlock"));
    pmAction = pmUnlock->addAction(QStringLiteral("Actions"));
    pmAction->setObjectName(QStringLiteral("pmAction"));
    // Disabled and bold, the first item works as the menu's title and cannot be triggered.
    pmAction->setEnabled(false);
    QFont bold = pmAction->font();
    bold.setBold(true);
    pmAction->setFont(bold);
    pmUnlock->addSeparator();
    pmVerrouiller = pmUnlock->addAction(QStringLiteral("Verrouiller"));
    pmVerrouiller->setObjectName(QStringLiteral("pmVerrouiller"));
    pmdeverrouiller = pmUnlock->addAction(QStringLiteral("Déverrouiller"));
    pmdeverrouiller->setObjectName(QStringLiteral("pmdeverrouiller"));
    pmUnlockReInit = pmUnlock->addAction(QStringLiteral("Réinitialiser tout à zéro"));
    pmUnlockReInit->setObjectName(QStringLiteral("pmUnlockReInit"));
}

void TInputTabs::wire()
{
    // Number edits are connected on valueCommitted and check boxes on clicked; QCheckBox::clicked
    // is not emitted by setChecked, so showVariable's writes do not reach cv_Click.
    for (const BuiltInput& input : built_.inputs) {
        if (auto* field = qobject_cast<TNumberEdit*>(input.widget))
            connect(field, &TNumberEdit::valueCommitted, this, [this, field] { EV_PropertiesEditValueChanged(field); });
        else if (auto* box = qobject_cast<QCheckBox*>(input.widget))
            connect(box, &QCheckBox::clicked, this, [this, box] { cv_Click(box); });
    }
    for (TLockImage* image : built_.lockImages)
        connect(image, &TLockImage::clicked, this,
                [this, image](const QPoint& position) { bulock_Click(image, position); });
    for (const CopyPicture& copy : built_.copies)
        connect(copy.picture, &QToolButton::clicked, this, &TInputTabs::imgCopierClick);
    // The button's object name goes to DetailsClicked; nothing happens when the window has not set
    // it.
    for (QPushButton* button : built_.buttons)
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (DetailsClicked)
                DetailsClicked(button->objectName().toStdString());
        });
    connect(pmVerrouiller, &QAction::triggered, this, &TInputTabs::pmVerrouillerClick);
    connect(pmdeverrouiller, &QAction::triggered, this, &TInputTabs::pmdeverrouillerClick);
    connect(pmUnlockReInit, &QAction::triggered, this, &TInputTabs::pmUnlockReInitClick);

    // Shared by the header block and both road fields: sets ProjetModifie and then tells the
    // window.
    const auto edited = [this] {
        engine_.global().ProjetModifie = true;
        if (ProjectModified)
            ProjectModified();
    };
    if (header_)
        connect(header_, &THeaderBlock::textEdited, this, edited);
    // QLineEdit::textEdited fires only on user edits, never on setText, so SetHeaderTexts does not
    // mark the project modified.
    for (QWidget* field : {te_PROJECT_V, te_PHASE_V})
        connect(static_cast<QLineEdit*>(field), &QLineEdit::textEdited, this, edited);

    // The tab bar is filtered for painting, mouse, wheel and arrow keys, and the page control for
    // the Ctrl shortcuts that switch pages.
    pc_->tabBar()->installEventFilter(this);
    pc_->installEventFilter(this);
    connect(pc_, &QTabWidget::currentChanged, this, &TInputTabs::pcChange);
}

// ---- Inputs ----------------------------------------------------------------------------------

TNumberEdit* TInputTabs::numericInput(int variable) const
{
    // 0 and numbers above kVariables give nullptr rather than indexing out of range.
    return variable >= 1 && variable <= kVariables ? numeric_[static_cast<std::size_t>(variable)] : nullptr;
}

QCheckBox* TInputTabs::checkBox(int variable) const
{
    return variable >= 1 && variable <= kVariables ? boxes_[static_cast<std::size_t>(variable)] : nullptr;
}

TNumberEdit* TInputTabs::linkedField(int lv) const
{
    // linked_ has 11 slots, so only lv 1 to 10 can return a field.
    return lv >= 1 && lv < static_cast<int>(linked_.size()) ? linked_[static_cast<std::size_t>(lv)] : nullptr;
}

// ---- Showing values --------------------------------------------------------------------------

void TInputTabs::styleField(TNumberEdit* field, int variable)
{
    // Emphasis follows Etat == 2; smallFieldText decides from the shown value, the field's maximum
    // and its width whether the text is made smaller.
    const TVariable& v = engine_.data().variables[variable];
    field->setEmphasis(v.Etat == 2, smallFieldText(field->shownValue(), field->maximum(), field->width()));
}

void TInputTabs::showVariable(int n)
{
    // Indexes the vectors without a range check; callers keep n within 1..kVariables.
    const TVariable& variable = engine_.data().variables[n];
    // Checked only when Valeur is exactly 1.
    if (QCheckBox* box = boxes_[static_cast<std::size_t>(n)])
        box->setChecked(variable.Valeur == 1);
    if (TNumberEdit* field = numeric_[static_cast<std::size_t>(n)]) {
        const double value = shownValue(n, variable.Valeur);
        // The text the user is typing stays when it already says this value ("2." is 2).
        const std::optional<double> typed = field->typedValue();
        // A focused field keeps its text when that text already says the value: typed "2." and
        // value 2 keeps "2.", value 3 rewrites it. Empty typed text counts as 0.
        const bool sameAsTyped = field->hasFocus() && std::fabs(typed.value_or(0.0) - value) < 1e-9;
        // A field showing an error is always rewritten, even when the value matches.
        if (!sameAsTyped || !field->errorText().isEmpty())
            field->showValue(value);
        styleField(field, n);
    }
}

void TInputTabs::showLinkedField(int lv, double value)
{
    TNumberEdit* field = linkedField(lv);
    if (!field)
        return;
    // Same rule as showVariable, without the error-text case.
    const bool sameAsTyped = field->hasFocus() && std::fabs(field->typedValue().value_or(0.0) - value) < 1e-9;
    if (!sameAsTyped)
        field->showValue(value);
    // Bold like the input of the variable it shows.
    const int ev = engine_.data().linkedVariable(lv);
    // Bold only when the mapped variable is in range and its Etat is 2; linked fields never get
    // the small text.
    field->setEmphasis(ev >= 1 && ev <= kVariables && engine_.data().variables[ev].Etat == 2, false);
}

void TInputTabs::ShowAllValues()
{
    // Numbers with neither a field nor a box are skipped. Hints are applied here only in developer
    // mode; restoring the plain hints after leaving that mode is done by ApplyDeveloperMode.
    Suspend suspend(suspended_);
    const bool developer = engine_.global().ModeDev;
    for (int n = 1; n <= kVariables; ++n) {
        if (!numeric_[static_cast<std::size_t>(n)] && !boxes_[static_cast<std::size_t>(n)])
            continue;
        showVariable(n);
        if (developer) {
            if (QWidget* field = numeric_[static_cast<std::size_t>(n)])
                applyHint(field, n);
            if (QWidget* box = boxes_[static_cast<std::size_t>(n)])
                applyHint(box, n);
        }
    }
    RefreshLinkedFields();
    RefreshLockImages();
    RestyleSurfaceColumns();
}

void TInputTabs::ShowVariables(const std::vector<int>& numbers)
{
    Suspend suspend(suspended_);
    for (int n : numbers)
        if (n >= 1 && n <= kVariables)
            showVariable(n);
    const CalculationData& data = engine_.data();
    // The links table is read from entry 1 and ends at the first entry whose ev is 0. Only links
    // whose variable is among the numbers are refreshed, with the value passed through shownValue,
    // whereas RefreshLinkedFields passes the raw Valeur.
    for (int l = 1; l <= CalculationData::kLinks; ++l) {
        const LinkEntry& link = data.links[l];
        if (link.ev == 0)
            break;
        for (int n : numbers)
            if (n == link.ev)
                showLinkedField(link.lv, shownValue(n, data.variables[n].Valeur));
    }
    // Surface columns are not restyled here; the handlers and pcChange do that.
    RefreshLockImages();
}

void TInputTabs::RefreshLinkedFields()
{
    Suspend suspend(suspended_);
    const CalculationData& data = engine_.data();
    for (int l = 1; l <= CalculationData::kLinks; ++l) {
        const LinkEntry& link = data.links[l];
        if (link.ev == 0)
            break;
        if (link.ev >= 1 && link.ev <= kVariables)
            showLinkedField(link.lv, data.variables[link.ev].Valeur);
    }
}

void TInputTabs::RefreshLockImages()
{
    const bool developer = engine_.global().ModeDev;
    const CalculationData& data = engine_.data();
    for (TLockImage* image : built_.lockImages) {
        // A group counts as locked when its lockStates entry is 1.
        const bool locked = data.lockStates[image->group()] == 1;
        // An image shows only in developer mode and only when its own locked() equals the group's
        // state, so a locked group shows its locked images and hides its unlocked ones.
        image->setVisible(developer && image->locked() == locked);
    }
}

void TInputTabs::RestyleSurfaceColumns()
{
    const CalculationData& data = engine_.data();
    for (const SurfaceColumn& column : built_.surfaceColumns) {
        // A column is dimmed when its surface variable's Valeur is 0.
        const bool dimmed = data.variables[column.surface].Valeur == 0;
        for (QWidget* cell : column.cells) {
            if (auto* field = qobject_cast<TNumberEdit*>(cell)) {
                field->setDimmed(dimmed);
            } else if (cell->property("dimmed").toBool() != dimmed) {
                cell->setProperty("dimmed", dimmed);
                QFont font = cell->font();
                font.setItalic(dimmed);
                cell->setFont(font);
                QPalette palette = cell->palette();
                palette.setColor(QPalette::WindowText, dimmed ? kDimmedText : QPalette().color(QPalette::WindowText));
                cell->setPalette(palette);
            }
        }
    }
}

void TInputTabs::VerrouillageCasesVertes()
{
    // A project counts as a road project when TypeProjet is "V".
    const bool road = engine_.global().TypeProjet == "V";
    for (TNumberEdit* field : greenInputs_)
        field->setReadOnly(road);
}

void TInputTabs::applyHint(QWidget* widget, int variable)
{
    // Outside developer mode the tooltip goes back to the widget's "hint" property.
    if (!engine_.global().ModeDev) {
        widget->setToolTip(widget->property("hint").toString());
        return;
    }
    const TVariable& v = engine_.data().variables[variable];
    // For variable 12 with DeclDesc and Liee set, the tooltip reads "Variable N° 12", then "Calcul
    // Descendant", then "Variable Liée", one per line.
    QString hint = QStringLiteral("Variable N° %1").arg(variable);
    if (v.DeclDesc)
        hint += QStringLiteral("\r\nCalcul Descendant");
    if (v.DeclAsc)
        hint += QStringLiteral("\r\nCalcul Acendant");
    if (v.DeclGen)
        hint += QStringLiteral("\r\nCalcul Général");
    if (v.Liee)
        hint += QStringLiteral("\r\nVariable Liée");
    widget->setToolTip(hint);
}

void TInputTabs::ApplyDeveloperMode()
{
    // Link inputs are skipped because their number is an lv, not a variable number.
    for (const BuiltInput& input : built_.inputs) {
        if (input.item->kind == InputKind::Link)
            continue;
        applyHint(input.widget, input.item->number);
    }
    RefreshLockImages();
}

// ---- Engine observer ------------------------------------------------------------------------

void TInputTabs::variablesShown(const std::vector<int>& numbers)
{
    ShowVariables(numbers);
}

void TInputTabs::linkedFieldsRefreshed()
{
    RefreshLinkedFields();
}

void TInputTabs::linkedFieldShown(int lv, std::int32_t value)
{
    // Suspended here as well, since the engine may call this outside ShowVariables.
    Suspend suspend(suspended_);
    showLinkedField(lv, value);
}

void TInputTabs::lockStatesChanged()
{
    RefreshLockImages();
}

void TInputTabs::siteAreaExceeded()
{
    // Input 6 takes the focus only when it can accept it: visible and enabled.
    TNumberEdit* blocks = numericInput(6);
    if (blocks && blocks->isVisible() && blocks->isEnabled())
        blocks->setFocus(Qt::OtherFocusReason);
}

// ---- Handlers -------------------------------------------------------------------------------

void TInputTabs::EV_PropertiesEditValueChanged(TNumberEdit* field)
{
    // Program writes arrive here too when the fields signal them, and they must not be sent back
    // to the engine.
    if (suspended_ > 0)
        return;
    const QString name = field->objectName();
    // The object name's prefix picks the path: "ev_" goes to inputChanged, "lv_" to
    // linkedFieldChanged, and any other name returns without restyling.
    if (const int n = numberAfter(name, QLatin1String("ev_"))) {
        engine_.inputChanged(n, field->storedValue());
        // Done or Aborted, the engine has shown the variable's value back.
        styleField(field, n);
    } else if (const int lv = numberAfter(name, QLatin1String("lv_"))) {
        engine_.linkedFieldChanged(lv, field->storedValue());
    } else {
        return;
    }
    // Any committed value may be a surface, so the columns are restyled after either path.
    RestyleSurfaceColumns();
}

void TInputTabs::cv_Click(QCheckBox* box)
{
    if (suspended_ > 0)
        return;
    if (const int n = numberAfter(box->objectName(), QLatin1String("cv_"))) {
        // The engine gets the state after the click.
        engine_.checkBoxClicked(n, box->isChecked());
        RestyleSurfaceColumns();
    }
}

void TInputTabs::imgCopierClick()
{
    // The picture clicked (the first one when called directly).
    const CopyPicture* copy = built_.copies.empty() ? nullptr : &built_.copies.front();
    for (const CopyPicture& candidate : built_.copies)
        if (candidate.picture == sender())
            copy = &candidate;
    if (!copy)
        return;
    std::vector<int> sources;
    // The source section's non-link inputs, in description order; copyValues gets them with the
    // picture's offset, and the numbers it returns are shown.
    for (const InputItem* item : built_.sectionInputs[copy->node->sourceSection])
        if (item->kind != InputKind::Link)
            sources.push_back(item->number);
    ShowVariables(copyValues(engine_.data(), sources, copy->node->offset));
    // The project is marked modified, and the full recalculation runs only after the copied values
    // are on screen.
    engine_.global().ProjetModifie = true;
    if (ProjectModified)
        ProjectModified();
    engine_.fullRecalculation();
}

void TInputTabs::bulock_Click(TLockImage* image, const QPoint& globalPosition)
{
    const QString name = image->objectName();
    // "bulock_3" gives group 3, the title "Action Lock N°3" and only "Déverrouiller"; "buunlock_3"
    // offers only "Verrouiller". Any other name is ignored.
    const bool locked = name.startsWith(QLatin1String("bulock_"));
    if (!locked && !name.startsWith(QLatin1String("buunlock_")))
        return;
    const int group = numberAfter(name, locked ? QLatin1String("bulock_") : QLatin1String("buunlock_"));
    pmAction->setText(QStringLiteral("Action Lock N°%1").arg(group));
    // Each handler reads the group from its own action's data, so all three actions carry it.
    for (QAction* action : {pmVerrouiller, pmdeverrouiller, pmUnlockReInit})
        action->setData(group);
    pmdeverrouiller->setVisible(locked);
    pmVerrouiller->setVisible(!locked);
    // The PopupMenu hook, when set, replaces QMenu::popup.
    if (PopupMenu)
        PopupMenu(pmUnlock, globalPosition);
    else
        pmUnlock->popup(globalPosition);
}

void TInputTabs::pmVerrouillerClick()
{
    // lockGroup returns the group's members; each one's numeric field is restyled, since its
    // emphasis follows Etat.
    const std::vector<int> members = lockGroup(engine_.data(), pmVerrouiller->data().toInt());
    for (int v : members)
        if (TNumberEdit* field = numericInput(v))
            styleField(field, v);
    RefreshLockImages();
}

void TInputTabs::pmdeverrouillerClick()
{
    // Same as pmVerrouillerClick, with unlockGroup.
    const std::vector<int> members = unlockGroup(engine_.data(), pmdeverrouiller->data().toInt());
    for (int v : members)
        if (TNumberEdit* field = numericInput(v))
            styleField(field, v);
    RefreshLockImages();
}

void TInputTabs::pmUnlockReInitClick()
{
    // The reset values are shown under suspension so they are not sent back to the engine; the
    // guard ends before the images and columns are refreshed.
    const std::vector<int> members = resetGroup(engine_.data(), pmUnlockReInit->data().toInt());
    {
        Suspend suspend(suspended_);
        for (int v : members)
            showVariable(v);
    }
    RefreshLockImages();
    RestyleSurfaceColumns();
}

// ---- Header block ---------------------------------------------------------------------------

void TInputTabs::SetHeaderTexts(const std::string& title, const std::string& phase, const std::string& comments)
{
    const QString t = QString::fromStdString(title);
    const QString p = QString::fromStdString(phase);
    const QString c = QString::fromStdString(comments);
    // In a road project, title and phase go to the road fields; the header block keeps its own
    // title and phase and takes only the comments. setTexts does not emit textEdited.
    if (engine_.global().TypeProjet == "V") {
        static_cast<QLineEdit*>(te_PROJECT_V)->setText(t);
        static_cast<QLineEdit*>(te_PHASE_V)->setText(p);
        header_->setTexts(header_->te_PROJECT->text(), header_->te_PHASE->text(), c);
    } else {
        header_->setTexts(t, p, c);
    }
}

std::string TInputTabs::headerTitle() const
{
    const bool road = engine_.global().TypeProjet == "V";
    // Reads the field set by SetHeaderTexts for the project's kind.
    return (road ? static_cast<QLineEdit*>(te_PROJECT_V)->text() : header_->te_PROJECT->text()).toStdString();
}

std::string TInputTabs::headerPhase() const
{
    const bool road = engine_.global().TypeProjet == "V";
    return (road ? static_cast<QLineEdit*>(te_PHASE_V)->text() : header_->te_PHASE->text()).toStdString();
}

std::string TInputTabs::headerComments() const
{
    // The comments always come from the header block, whatever the project's kind.
    return header_->me_COMMENTAIRES->toPlainText().toStdString();
}

void TInputTabs::PlaceHeaderBlock()
{
    if (!header_)
        return;
    const TGlobal& global = engine_.global();
    const bool road = global.TypeProjet == "V";
    // The road header shows only while a road project is open.
    roadHeader_->setVisible(global.ProjetOuvert && road);
    QWidget* entete = page("TS1");
    // The block goes to the panel only while a building project is open and a page other than TS1
    // is current; in any other case it goes back to TS1.
    const bool inPanel = global.ProjetOuvert && !road && pc_->currentWidget() != entete;
    auto* panelLayout = qobject_cast<QBoxLayout*>(headerPanel_->layout());
    if (inPanel && panelLayout) {
        // The block is moved only when it is elsewhere; insertWidget makes the panel its parent.
        if (header_->parentWidget() != headerPanel_) {
            header_->setMode(THeaderBlock::Mode::InPanel);
            header_->setMinimumWidth(0);
            panelLayout->insertWidget(1, header_);
        }
        header_->show();
    } else if (header_->parentWidget() != entete) {
        // setParent hides the widget, so show() must follow.
        header_->setParent(entete);
        header_->setMode(THeaderBlock::Mode::InTab);
        header_->setMinimumWidth(760);
        // Index 0 puts the block back ahead of the stretch added in build().
        if (auto* layout = qobject_cast<QBoxLayout*>(entete->layout()))
            layout->insertWidget(0, header_, 0, Qt::AlignTop | Qt::AlignLeft);
        header_->show();
    }
}

// Entering or leaving TS1 both just recompute the placement.
void TInputTabs::TS1Show()
{
    PlaceHeaderBlock();
}

void TInputTabs::TS1Hide()
{
    PlaceHeaderBlock();
}

// ---- Tab control ----------------------------------------------------------------------------

bool TInputTabs::isBuildingProjectOpen() const
{
    const TGlobal& global = engine_.global();
    // Any open project whose TypeProjet is not "V".
    return global.ProjetOuvert && global.TypeProjet != "V";
}

bool TInputTabs::pcPageChanging()
{
    // The field being typed in is left first, as clicking another tab leaves it; a refused
    // value keeps the page.
    if (auto* field = qobject_cast<TNumberEdit*>(QApplication::focusWidget()))
        if (field->isEdited() && !field->commitTyped())
            return false;
    // Only after the typed value has been committed does the data rule apply, and only to building
    // projects.
    if (!isBuildingProjectOpen())
        return true;
    const TNumberEdit* surface = linkedField(1);
    const TNumberEdit* villas = numericInput(5);
    const TNumberEdit* blocks = numericInput(6);
    // A missing widget counts as 0. Surface 120 with villas 0 and blocks 0 gives buildings 0, so
    // the change is refused with the message.
    const double total = surface ? surface->shownValue() : 0.0;
    const double buildings = (villas ? villas->shownValue() : 0.0) + (blocks ? blocks->shownValue() : 0.0);
    if (total == 0 || buildings == 0) {
        port_.warning(kPageChangeRefused);
        return false;
    }
    return true;
}

void TInputTabs::pcChange(int index)
{
    QWidget* current = pc_->widget(index);
    QWidget* previous = previousPage_ >= 0 ? pc_->widget(previousPage_) : nullptr;
    // Updated before the handlers run, so a later change sees this page as the one left.
    previousPage_ = index;
    if (previous && previous->objectName() == QLatin1String("TS1"))
        TS1Hide();
    if (current && current->objectName() == QLatin1String("TS1"))
        TS1Show();
    if (current && current->objectName() == QLatin1String("TS2"))
        RestyleSurfaceColumns();
    // True exactly when TS9 is the current page.
    if (DescriptifShown)
        DescriptifShown(current && current->objectName() == QLatin1String("TS9"));
}

bool TInputTabs::eventFilter(QObject* watched, QEvent* event)
{
    QTabBar* bar = pc_->tabBar();
    if (watched == bar) {
        switch (event->type()) {
        case QEvent::Paint:
            // Returning true stops the bar's own drawing, so paintTabs draws every tab.
            paintTabs();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int index = bar->tabAt(mouse->position().toPoint());
            // Only a left press or double click on another tab asks pcPageChanging; when it
            // refuses, the event is swallowed and the tab stays.
            if (mouse->button() == Qt::LeftButton && index >= 0 && index != bar->currentIndex() && !pcPageChanging())
                return true;
            break;
        }
        case QEvent::Wheel:
            // Any wheel event over the bar asks pcPageChanging, even one that would not change the
            // page.
            if (!pcPageChanging())
                return true;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The keys the bar uses to move between tabs go through the same check.
            if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) &&
                !pcPageChanging())
                return true;
            break;
        }
        default:
            break;
        }
    } else if (watched == pc_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp and Ctrl+PageDown on the page control switch pages
        // as well, so they are checked too.
        const bool switching = (key->modifiers() & Qt::ControlModifier) &&
                               (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown);
        if (switching && !pcPageChanging())
            return true;
    }
    // Events that were not vetoed go on to their target.
    return QObject::eventFilter(watched, event);
}

void TInputTabs::paintTabs()
{
    // pcDrawTab: the selected tab filled with #CECBC4 and a black caption, the others with the
    // button face; captions centred.
    QTabBar* bar = pc_->tabBar();
    QPainter painter(bar);
    const QPalette& palette = bar->palette();
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        // Shrunk by one pixel so drawRect's border stays inside the tab's rectangle; hidden tabs
        // are skipped above.
        const QRect rect = bar->tabRect(i).adjusted(0, 0, -1, -1);
        const bool selected = i == bar->currentIndex();
        // The selected tab is filled with kSelectedTab and the others with the palette's button
        // colour.
        painter.fillRect(rect, selected ? kSelectedTab : palette.color(QPalette::Button));
        painter.setPen(palette.color(QPalette::Mid));
        painter.drawRect(rect);
        painter.setPen(selected ? QColor(Qt::black) : palette.color(QPalette::ButtonText));
        painter.drawText(rect, Qt::AlignCenter, bar->tabText(i));
    }
}

} // namespace kelvo
