/*
 * Builds the road tab of a project: a profile tab bar with the application length, a horizontally
 * scrolling schema of slots fed by drag and drop, and a side column of family buttons over the
 * element palettes. The widgets keep no model state of their own: each handler passes the user's
 * action to RoadProfiles or RoadSchema and then calls mirror(), which copies their state back into
 * tabs, texts, slot widgets, hints, sizes and the shown palette. mirroring_ is set during mirror()
 * so that signals and focus events raised by its own updates are ignored. Slot widgets are created
 * per slot name when first listed and deleted once the schema no longer lists that name.
 */
#include "troadtab.h"

#include "tpaletteitem.h"
#include "tschemaslot.h"

#include "base/numbers.h"
#include "calc/roadprofiles.h"
#include "calc/roadschema.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>

#include <set>

namespace kelvo {

namespace {

const QColor kBackColour(201, 198, 191);
const QColor kPanelColour(206, 203, 196);
// The project frame's fixed size; placePanels centres it as if it were 1100 pixels wide.
constexpr int kFrameWidth = 1099;
constexpr int kFrameHeight = 594;
constexpr int kProfilesWidth = 800;
constexpr int kPanelHeight = 420;
constexpr int kPanel10Width = 170;

QString q(const std::string& text)
{
    // Converts a model string, read as UTF-8, for the widgets.
    return QString::fromStdString(text);
}

void paint(QWidget* widget, const QColor& colour)
{
    // Auto-fill is needed as well: without it the Window colour of the palette is not painted
    // behind the widget.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* label(const QString& text, QWidget* parent, const QRect& geometry, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    // Translucent so the panel's background picture shows through around the text.
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The family buttons' pictures: released (raised) and pressed (sunken), the family's own
// elements drawn small beside the caption.
QPixmap familyPicture(const QString& caption, bool pressed)
{
    // A transparent 52x40 pixmap, the size of the button and of its icon, holding a rounded box
    // inset by one pixel with the caption centred; pressed gives a dark fill and white bold text.
    QPixmap picture(52, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, 50, 38);
    painter.setPen(QPen(pressed ? QColor(70, 80, 95) : QColor(150, 146, 138), 1));
    painter.setBrush(pressed ? QColor(96, 110, 130) : QColor(236, 233, 226));
    painter.drawRoundedRect(box, 5, 5);
    painter.setPen(pressed ? Qt::white : QColor(50, 50, 50));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(pressed);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, caption);
    return picture;
}

int slotNumber(const QObject* widget, const char* prefix)
{
    // The number after the prefix in the object name: "EdtDst12" with "EdtDst" gives 12; a name
    // with no digits there gives 0, as toInt fails.
    return widget->objectName().mid(static_cast<int>(qstrlen(prefix))).toInt();
}

} // namespace

TRoadTab::TRoadTab(RoadProfiles& profiles, RoadSchema& schema, const QString& appDir, QWidget* parent)
    : QWidget(parent), profiles_(profiles), schema_(schema), pictures_(appDir)
{
    // The order below matters: the schema's scroll box is a child of the profiles panel,
    // placePanels uses Panel10 from the palettes, and mirror needs every widget in place.
    setObjectName(QStringLiteral("PanProjV"));
    setFocusPolicy(Qt::ClickFocus);
    paint(this, kBackColour);
    background("BackgroundgImgPanProjV", QStringLiteral("background_principal.png"), this);
    // background() always creates a QLabel, so the cast cannot yield null.
    frame_ = qobject_cast<QLabel*>(background("BackgroundgImgPanVL", QStringLiteral("cadre-projet.png"), this));
    frame_->resize(kFrameWidth, kFrameHeight);
    createProfilesPanel();
    createSchema();
    createPalettes();
    placePanels();
    mirror();
}

TRoadTab::~TRoadTab() = default;

// A background picture under its panel's controls, stretched to the panel.
QWidget* TRoadTab::background(const char* name, const QString& file, QWidget* panel)
{
    // Sized to the panel's current rect, so the panel must already have its size; lower() puts it
    // under the siblings made before it.
    auto* picture = new QLabel(panel);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(pictures_.background(file));
    picture->setScaledContents(true);
    picture->setGeometry(panel->rect());
    picture->lower();
    return picture;
}

void TRoadTab::createProfilesPanel()
{
    PanProfils_ = new QFrame(this);
    PanProfils_->setObjectName(QStringLiteral("PanProfils"));
    PanProfils_->resize(kProfilesWidth, kPanelHeight);
    paint(PanProfils_, kPanelColour);
    background("BackgroundgImgPanProfils", QStringLiteral("profifActif.png"), PanProfils_);

    TbProfils = new QTabBar(PanProfils_);
    TbProfils->setObjectName(QStringLiteral("TbProfils"));
    TbProfils->setGeometry(11, 8, 778, 26);
    TbProfils->setDrawBase(false);
    TbProfils->setExpanding(false);
    // Profile n gets tab index n-1, and the "+" tab comes last at index kProfileCount; mirror and
    // TbProfilsTabSelected rely on this mapping.
    for (int n = 1; n <= kProfileCount; ++n)
        TbProfils->addTab(q(profileCaption(n)));
    TbProfils->addTab(QStringLiteral("+"));
    TbProfils->setTabToolTip(kProfileCount, QStringLiteral("Ajout d'un nouveau profil"));
    connect(TbProfils, &QTabBar::currentChanged, this, &TRoadTab::TbProfilsTabSelected);

    label(QStringLiteral("Longueur d'application :"), PanProfils_, QRect(14, 42, 140, 22));
    v_LONG = new QLineEdit(PanProfils_);
    v_LONG->setObjectName(QStringLiteral("v_LONG"));
    v_LONG->setGeometry(156, 42, 60, 22);
    v_LONG->setAlignment(Qt::AlignRight);
    // Accepts only up to nine digits, the empty text included: no sign, no decimal separator.
    v_LONG->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), v_LONG));
    // The filter catches Enter and focus changes; each keystroke reaches profiles_ at once, while
    // the change is only committed when the field is left.
    v_LONG->installEventFilter(this);
    connect(v_LONG, &QLineEdit::textEdited, this, [this](const QString& text) { profiles_.setLengthText(text.toStdString()); });
    label(QStringLiteral("ml"), PanProfils_, QRect(221, 42, 20, 22));

    BtnDelProfil = new QPushButton(QStringLiteral("Supprimer profil     X"), PanProfils_);
    BtnDelProfil->setObjectName(QStringLiteral("BtnDelProfil"));
    BtnDelProfil->setGeometry(609, 40, 180, 26);
    connect(BtnDelProfil, &QPushButton::clicked, this, &TRoadTab::BtnDelProfilClick);
}

void TRoadTab::createSchema()
{
    sbSchemaVoirie = new QScrollArea(PanProfils_);
    sbSchemaVoirie->setObjectName(QStringLiteral("sbSchemaVoirie"));
    sbSchemaVoirie->setGeometry(11, 76, SchemaMetrics::kScrollBoxWidth, SchemaMetrics::kScrollBoxHeight);
    sbSchemaVoirie->setFrameShape(QFrame::NoFrame);
    // No vertical scrolling, and the content is not resized by the box: mirror sets its width from
    // the schema and its height from the box.
    sbSchemaVoirie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbSchemaVoirie->setWidgetResizable(false);
    schemaContent_ = new QWidget;
    schemaContent_->setObjectName(QStringLiteral("sbSchemaVoirieContent"));
    schemaContent_->resize(SchemaMetrics::kScrollBoxWidth, SchemaMetrics::kScrollBoxHeight);
    sbSchemaVoirie->setWidget(schemaContent_);
    // The schema is given the same width as the visible box.
    schema_.setScrollBoxWidth(SchemaMetrics::kScrollBoxWidth);

    backgroundSchema_ = new QLabel(schemaContent_);
    backgroundSchema_->setObjectName(QStringLiteral("BackgroundSbSchema"));
    backgroundSchema_->setPixmap(pictures_.background(QStringLiteral("BgSbSchema.png")));
    backgroundSchema_->setScaledContents(true);

    // The drop hints of the two rows: a picture and its text.
    const struct {
        const char* picture;
        const char* text;
        const char* caption;
        int top;
    } hints[] = {
        {"imgGlisseV", "txtglisseV", "glissez-déposez des éléments de voirie depuis la colonne de droite", 40},
        {"imgGlisseR", "txtglisseR", "glissez-déposez des éléments de réseau depuis la colonne de droite", 170},
    };
    int i = 0;
    for (const auto& hint : hints) {
        // A leftwards arrow character drawn in a 32-pixel font stands in for the picture.
        auto* arrow = new QLabel(QStringLiteral("\u21e6"), schemaContent_);
        arrow->setObjectName(QLatin1String(hint.picture));
        arrow->setGeometry(200, hint.top, 40, 40);
        QFont font = arrow->font();
        font.setPixelSize(32);
        arrow->setFont(font);
        arrow->setStyleSheet(QStringLiteral("color: rgb(120, 116, 108);"));
        auto* text = label(QString::fromUtf8(hint.caption), schemaContent_, QRect(245, hint.top, 420, 40));
        text->setObjectName(QLatin1String(hint.text));
        text->setStyleSheet(QStringLiteral("color: rgb(90, 86, 80); font-style: italic;"));
        // Filled in the order arrow, text for each row: entries 0 and 1 belong to the top row, 2
        // and 3 to the bottom row, as mirror expects.
        hints_[i++] = arrow;
        hints_[i++] = text;
    }
}

QFrame* TRoadTab::createKerbPanel(const char* name, bool granite)
{
    // A kerb palette of one material: six sub-panels in two columns, each registered in panels_ by
    // name so that palette items can find their panel, e.g. group "CS" of granite gives "panCSg".
    auto* panel = new QFrame(Panel10);
    panel->setObjectName(QLatin1String(name));
    panels_[QLatin1String(name)] = panel;
    const char* suffix = granite ? "g" : "b";
    const struct {
        const char* group;
        int left;
        int top;
        int height;
    } subPanels[] = {{"T", 0, 23, 81},   {"A", 80, 23, 81},   {"P", 0, 120, 89},
                     {"I", 80, 120, 89}, {"CS", 0, 224, 65}, {"CC", 80, 224, 65}};
    for (const auto& s : subPanels) {
        auto* sub = new QFrame(panel);
        const QString subName = QStringLiteral("pan") + QLatin1String(s.group) + QLatin1String(suffix);
        sub->setObjectName(subName);
        sub->setGeometry(s.left, s.top, 80, s.height);
        // Left-column and right-column sub-panels each use their own background.
        const QString side = s.left == 0 ? QStringLiteral("fondPanTAPICSCCGauche.png") : QStringLiteral("fondPanTAPICSCCDroit.png");
        background(("BackgroundgImgPan" + std::string(s.group) + suffix).c_str(), side, sub);
        panels_[subName] = sub;
    }
    // Each caption sits in the 15-pixel gap under an upper sub-panel: T ends at 23+81=104 and P
    // starts at 120; CS and CC start at 224.
    label(QStringLiteral("bordurettes"), panel, QRect(0, 104, 80, 15), Qt::AlignCenter);
    label(QStringLiteral("bordure ilot"), panel, QRect(80, 104, 80, 15), Qt::AlignCenter);
    label(QStringLiteral("1/2 caniveau"), panel, QRect(0, 209, 80, 15), Qt::AlignCenter);
    label(QStringLiteral("caniveau"), panel, QRect(80, 209, 80, 15), Qt::AlignCenter);
    // The click zones over the words of the background: concrete, granite.
    const struct {
        QRect zone;
        bool granite;
    } zones[] = {{QRect(0, 0, 81, 25), false}, {QRect(80, 0, 73, 25), true}};
    // Both kerb panels carry both zones; a click hands the material to schema_ and mirror then
    // shows the panel it names.
    for (const auto& zone : zones) {
        auto* click = new QPushButton(panel);
        click->setObjectName(QStringLiteral("%1%2").arg(zone.granite ? QStringLiteral("zoneGranite") : QStringLiteral("zoneBeton"),
                                                         QLatin1String(suffix)));
        click->setGeometry(zone.zone);
        click->setFlat(true);
        click->setCursor(Qt::PointingHandCursor);
        click->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        connect(click, &QPushButton::clicked, this, [this, g = zone.granite] {
            schema_.chooseKerbMaterial(g);
            mirror();
        });
    }
    return panel;
}

void TRoadTab::createPalettes()
{
    Panel10 = new QFrame(this);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->resize(kPanel10Width, kPanelHeight);
    paint(Panel10, kPanelColour);
    background("BackgroundgImgPanel10", QStringLiteral("FondMenuElementTypeVoirieReseau.png"), Panel10);

    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* family;
    } buttons[] = {{&btnFamilleVoirie, "btnFamilleVoirie", "Voirie", "Voirie"},
                   {&btnFamilleBordure, "btnFamilleBordure", "Bordures", "Bordure"},
                   {&btnFamilleReseau, "btnFamilleReseau", "Réseaux", "Reseau"}};
    // Buttons 52 pixels wide, 54 apart: their left edges are 5, 59 and 113.
    int left = 5;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Panel10);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(left, 3, 52, 40);
        button->setFlat(true);
        button->setIconSize(QSize(52, 40));
        button->setStyleSheet(QStringLiteral("border: none;"));
        // Both pictures are kept as dynamic properties; mirror sets one of them as the icon after
        // each change.
        button->setProperty("released", familyPicture(QString::fromUtf8(b.caption), false));
        button->setProperty("pressed", familyPicture(QString::fromUtf8(b.caption), true));
        // The key sent to schema_ is the family, not the caption: "Bordures" is shown, "Bordure"
        // is sent.
        connect(button, &QPushButton::clicked, this, [this, family = std::string(b.family)] {
            schema_.chooseFamily(family);
            mirror();
        });
        *b.button = button;
        left += 54;
    }

    // The palette area is 165x374 (170-5 by 420-46), and the schema gets its height.
    const QSize paletteSize(kPanel10Width - 5, kPanelHeight - 46);
    schema_.setPaletteHeight(paletteSize.height());
    // Creates a palette panel under Panel10 and registers it in panels_ by name, returning it with
    // its background file.
    const auto palettePanel = [&](const char* name, const QString& file, int extraHeight) {
        auto* panel = new QFrame(Panel10);
        panel->setObjectName(QLatin1String(name));
        panel->setGeometry(3, 46, paletteSize.width(), paletteSize.height() + extraHeight);
        panels_[QLatin1String(name)] = panel;
        return std::make_pair(panel, file);
    };
    auto [voirie, voirieFile] = palettePanel("panVoirie", QStringLiteral("FondVoirie.png"), 0);
    panVoirie = voirie;
    background("BackgroundgImgPanVoirie", voirieFile, panVoirie);
    panBordureBeton = createKerbPanel("panBordureBeton", false);
    // The kerb panels are three pixels taller than the other palettes; the granite one takes the
    // same geometry.
    panBordureBeton->setGeometry(3, 46, paletteSize.width(), paletteSize.height() + 3);
    background("BackgroundgImgPanBordureBeton", QStringLiteral("fondBordureBeton.png"), panBordureBeton)->lower();
    panBordureGranite = createKerbPanel("panBordureGranite", true);
    panBordureGranite->setGeometry(panBordureBeton->geometry());
    background("BackgroundgImgPanBordureGranite", QStringLiteral("fondBordureGranite.png"), panBordureGranite)->lower();
    auto [reseau, reseauFile] = palettePanel("panReseau", QStringLiteral("fondReseau.png"), 0);
    panReseau = reseau;
    background("BackgroundgImgPanReseau", reseauFile, panReseau);

    for (const PaletteItem& item : schema_.paletteItems()) {
        const auto panel = panels_.find(q(item.panel));
        if (panel == panels_.end())
            continue; // a kerb of no known group or material stays out of the palettes
        // Each palette item goes to the panel whose name the schema gives it, placed, stretched
        // and pictured as the schema describes.
        auto* picture = new TPaletteItem(q(item.name), panel->second);
        picture->setGeometry(item.picture.left, item.picture.top, item.picture.width, item.picture.height);
        picture->setStretched(item.stretched);
        picture->setPicture(q(item.type), pictures_.element(q(item.type)));
        const TPropImg* properties = schema_.properties().find(item.name);
        // The designation from the image properties when the name is found there, otherwise the
        // type itself.
        picture->setToolTip(properties ? q(properties->Designation) : q(item.type));
        // Top-left alignment unless the schema asks for the bottom or the vertical centre.
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        if (item.placement == LabelPlacement::Bottom)
            alignment = Qt::AlignLeft | Qt::AlignBottom;
        else if (item.placement == LabelPlacement::CentredVertically)
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        auto* caption = label(q(item.caption), panel->second,
                              QRect(item.label.left, item.label.top, item.label.width, item.label.height), alignment);
        caption->setObjectName(QStringLiteral("Lbl") + q(item.name));
        QFont font = caption->font();
        font.setPixelSize(10);
        caption->setFont(font);
    }
}

void TRoadTab::placePanels()
{
    // Centres the frame horizontally: a 1300-pixel tab gives frameLeft 100, so the profiles panel
    // sits at (140, 200) and Panel10 at 140+800-5=935.
    const int frameLeft = (width() - 1100) / 2;
    const int frameTop = 50;
    // Only a direct child is searched, since the other backgrounds belong to nested panels.
    if (QWidget* picture = findChild<QLabel*>(QStringLiteral("BackgroundgImgPanProjV"), Qt::FindDirectChildrenOnly))
        picture->setGeometry(rect());
    frame_->setGeometry(frameLeft, frameTop, kFrameWidth, kFrameHeight);
    PanProfils_->move(frameLeft + 40, frameTop + 150);
    // The profiles panel takes Panel10's height so the two columns line up.
    PanProfils_->resize(kProfilesWidth, Panel10->height());
    Panel10->move(PanProfils_->x() + PanProfils_->width() - 5, PanProfils_->y());
    // Panel10 overlaps the profiles panel by five pixels and is raised so it stays on top.
    Panel10->raise();
}

void TRoadTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanels();
}

void TRoadTab::ShowRoadProject()
{
    // Only when the tab is inside another window: that window gets the tab's colour and a 1340x725
    // minimum size.
    if (QWidget* top = window(); top != this) {
        paint(top, kBackColour);
        top->setMinimumSize(1340, 725);
    }
    placePanels();
    refreshFilters();
}

void TRoadTab::refreshFilters()
{
    // Selects the already selected tab again before mirroring, so the widgets come back in line
    // with profiles_ for that tab.
    profiles_.selectTab(profiles_.selectedTab());
    mirror();
}

// ---- Mirror ----------------------------------------------------------------------------------------

TRoadTab::SlotWidgets& TRoadTab::slotWidgets(const SchemaSlot& slot)
{
    // operator[] creates an empty entry for a new name; a picture already there means every widget
    // of the slot exists.
    SlotWidgets& widgets = slots_[q(slot.name)];
    if (widgets.picture)
        return widgets;
    // The slot asks schema_ whether a dragged item may land in it and reports a drop to
    // slotDropped.
    widgets.picture = new TSchemaSlot(
        q(slot.name), [this](const QString& item, const QString& name) { return schema_.acceptsDrop(item.toStdString(), name.toStdString()); },
        [this](const QString& item, const QString& name) { slotDropped(item, name); }, schemaContent_);
    // A top-row slot gets a width edit and a metre unit; a bottom-row slot gets a diameter choice
    // and no unit, so its unit stays null.
    if (slot.row == SlotRow::Top) {
        auto* edit = new QLineEdit(schemaContent_);
        edit->setObjectName(q(slot.inputName));
        edit->setAlignment(Qt::AlignCenter);
        // The filter brings Enter and focus changes to eventFilter, which handles width edits only
        // when their names start with "EdtDst".
        edit->installEventFilter(this);
        widgets.input = edit;
        widgets.unit = label(QStringLiteral("m"), schemaContent_, QRect());
        widgets.unit->setObjectName(q(slot.unitName));
        widgets.unit->setToolTip(QStringLiteral("Mètre linéaire"));
        QFont unitFont = widgets.unit->font();
        unitFont.setPixelSize(11);
        widgets.unit->setFont(unitFont);
    } else {
        auto* choice = new QComboBox(schemaContent_);
        choice->setObjectName(q(slot.inputName));
        choice->installEventFilter(this);
        const int n = slot.n;
        // activated fires only on a user choice; the mirroring_ check covers any that mirror
        // itself triggers.
        connect(choice, &QComboBox::activated, this, [this, choice, n](int) {
            if (mirroring_)
                return;
            schema_.diameterChosen(n, choice->currentText().toStdString());
            mirror();
        });
        widgets.input = choice;
    }
    widgets.label = label(QString(), schemaContent_, QRect(), Qt::AlignCenter);
    widgets.label->setObjectName(q(slot.labelName));
    QFont font = widgets.label->font();
    font.setPixelSize(10);
    widgets.label->setFont(font);
    return widgets;
}

void TRoadTab::mirrorSlot(const SchemaSlot& slot, SlotWidgets& w)
{
    const auto place = [](QWidget* widget, const SchemaRect& r) {
        // Geometry and visibility both come from the schema's rectangle.
        widget->setGeometry(r.left, r.top, r.width, r.height);
        widget->setVisible(r.visible);
    };
    place(w.picture, slot.picture);
    w.picture->setStretched(slot.stretched);
    const QString type = q(slot.pictureType);
    // An empty type gives a null pixmap, and setPicture then draws nothing at all.
    w.picture->setPicture(type, type.isEmpty() ? QPixmap() : pictures_.element(type));
    w.picture->setToolTip(q(slot.hint));
    if (auto* edit = qobject_cast<QLineEdit*>(w.input.data())) {
        place(edit, slot.input);
        // Rewritten only when the text differs, so a field whose text is unchanged keeps its
        // cursor and selection; signals are blocked meanwhile.
        if (edit->text() != q(slot.inputText)) {
            const QSignalBlocker quiet(edit);
            edit->setText(q(slot.inputText));
        }
        // Cleared on every mirror, so isModified later means typed by the user since the last
        // mirror; eventFilter and enterPressed pass it on to widthLeft.
        edit->setModified(false);
    } else if (auto* choice = qobject_cast<QComboBox*>(w.input.data())) {
        place(choice, slot.input);
        QStringList items;
        for (const std::string& item : slot.choices)
            items << q(item);
        const QSignalBlocker quiet(choice);
        QStringList shown;
        for (int i = 0; i < choice->count(); ++i)
            shown << choice->itemText(i);
        // The items are rebuilt only when the list differs, but the current index is set from the
        // schema every time.
        if (shown != items) {
            choice->clear();
            choice->addItems(items);
        }
        choice->setCurrentIndex(slot.choice);
    }
    place(w.label, slot.label);
    w.label->setText(q(slot.caption));
    w.label->setToolTip(q(slot.hint));
    if (w.unit)
        place(w.unit, slot.unit);
}

void TRoadTab::mirror()
{
    // Stays set until the end, so handlers reached through this pass's own updates return at once.
    mirroring_ = true;
    {
        const QSignalBlocker quiet(TbProfils);
        for (int n = 1; n <= kProfileCount; ++n)
            TbProfils->setTabVisible(n - 1, profiles_.tabShown(n));
        // The reverse of the mapping in TbProfilsTabSelected: kPlusTab shows the "+" tab, profile
        // n shows tab n-1.
        TbProfils->setCurrentIndex(profiles_.selectedTab() == kPlusTab ? kProfileCount : profiles_.selectedTab() - 1);
    }
    if (v_LONG->text() != q(profiles_.lengthText())) {
        const QSignalBlocker quiet(v_LONG);
        v_LONG->setText(q(profiles_.lengthText()));
    }

    // Names of the slots the schema still lists; the widgets of any other slot are removed below.
    std::set<QString> alive;
    for (const SchemaSlot& slot : schema_.schemaSlots()) {
        alive.insert(q(slot.name));
        mirrorSlot(slot, slotWidgets(slot));
    }
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (alive.count(it->first)) {
            ++it;
            continue;
        }
        for (QWidget* widget : {static_cast<QWidget*>(it->second.picture), it->second.input.data(),
                                static_cast<QWidget*>(it->second.label), static_cast<QWidget*>(it->second.unit)})
            if (widget) {
                widget->hide();
                // deleteLater rather than delete, since mirror can run from a signal or event of
                // the very widget being removed.
                widget->deleteLater();
            }
        // erase returns the next entry, so the loop continues without skipping one.
        it = slots_.erase(it);
    }
    // Drops land on the first empty slot of each row: it stands over the others.
    for (SlotRow row : {SlotRow::Top, SlotRow::Bottom})
        if (const SchemaSlot* empty = schema_.emptySlot(row))
            if (TSchemaSlot* picture = slots_[q(empty->name)].picture)
                picture->raise();

    hints_[0]->setVisible(schema_.topHintShown());
    hints_[1]->setVisible(schema_.topHintShown());
    hints_[2]->setVisible(schema_.bottomHintShown());
    hints_[3]->setVisible(schema_.bottomHintShown());

    // When the schema wants the horizontal scroll bar, the content loses its height so that no
    // vertical scrolling appears; its width never falls below the box's.
    const int height = sbSchemaVoirie->height() -
                       (schema_.horizontalScrollBarShown() ? sbSchemaVoirie->horizontalScrollBar()->sizeHint().height() : 0);
    schemaContent_->resize(std::max(schema_.contentWidth(), SchemaMetrics::kScrollBoxWidth), height);
    backgroundSchema_->setGeometry(0, 0, schema_.backgroundWidth(), height);
    backgroundSchema_->lower();
    // The schema is scrolled back to its left end on every mirror.
    sbSchemaVoirie->horizontalScrollBar()->setValue(0);

    const std::string& shown = schema_.shownPanel();
    // Only the panel whose object name equals the schema's shown panel is visible; if none
    // matches, all four are hidden.
    for (QFrame* panel : {panVoirie, panBordureBeton, panBordureGranite, panReseau})
        panel->setVisible(panel->objectName().toStdString() == shown);
    // No family chosen yet counts as "Voirie", so one button always looks pressed.
    const std::string family = schema_.currentFamily().empty() ? std::string("Voirie") : schema_.currentFamily();
    const std::pair<QPushButton*, const char*> buttons[] = {
        {btnFamilleVoirie, "Voirie"}, {btnFamilleBordure, "Bordure"}, {btnFamilleReseau, "Reseau"}};
    for (const auto& [button, buttonFamily] : buttons) {
        const bool pressed = family == buttonFamily;
        // The icon shows the state; the dynamic "down" property records it as well.
        button->setIcon(QIcon(button->property(pressed ? "pressed" : "released").value<QPixmap>()));
        button->setProperty("down", pressed);
    }
    mirroring_ = false;
}

// ---- Handlers --------------------------------------------------------------------------------------

void TRoadTab::TbProfilsTabSelected(int index)
{
    // The tab bar's signals are blocked during mirror, but this guard also covers any change
    // raised while it runs.
    if (mirroring_)
        return;
    // A length being typed belongs to the profile it was typed for.
    if (v_LONG->hasFocus())
        v_LONGExit();
    // Tab index to profile: tab 0 is profile 1, and the last tab, kProfileCount, is the "+" entry.
    profiles_.selectTab(index == kProfileCount ? kPlusTab : index + 1);
    // While the field keeps the focus, the new profile's length becomes the value a later exit
    // compares with, so that profile is not committed unchanged.
    lengthOnEntry_ = v_LONG->hasFocus() ? q(profiles_.lengthText()) : lengthOnEntry_;
    mirror();
}

void TRoadTab::BtnDelProfilClick()
{
    profiles_.deleteSelectedProfile();
    mirror();
}

void TRoadTab::v_LONGExit()
{
    const QString text = v_LONG->text();
    profiles_.setLengthText(text.toStdString());
    // Committed only when the value changes; an empty or unparsable text counts as 0, so "010"
    // after "10" commits nothing.
    if (parseDecimal(text.toStdString()).value_or(0.0) != parseDecimal(lengthOnEntry_.toStdString()).value_or(0.0))
        profiles_.commitLength();
    // The new baseline, so a second exit with the same text commits nothing.
    lengthOnEntry_ = text;
    mirror();
}

void TRoadTab::slotDropped(const QString& item, const QString& slot)
{
    schema_.drop(item.toStdString(), slot.toStdString());
    mirror();
}

// Enter in v_LONG, a width input or a diameter choice: the control is left (its change taken)
// and keeps the focus.
void TRoadTab::enterPressed(QObject* focused)
{
    if (focused == v_LONG) {
        v_LONGExit();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && edit->objectName().startsWith(QStringLiteral("EdtDst"))) {
        const int n = slotNumber(edit, "EdtDst");
        schema_.widthLeft(n, edit->text().toStdString(), edit->isModified());
        mirror();
        schema_.widthEntered(n);
    }
}

bool TRoadTab::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter are consumed for every watched control; other keys go on to the control.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed(watched);
            return true;
        }
        return false;
    }
    if (watched == v_LONG) {
        // The length on entry is the baseline v_LONGExit compares with when the field is left.
        if (event->type() == QEvent::FocusIn)
            lengthOnEntry_ = v_LONG->text();
        else if (event->type() == QEvent::FocusOut)
            v_LONGExit();
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Focus events raised while mirror runs are ignored, so they cannot feed a half-updated
    // schema.
    if (!edit || !edit->objectName().startsWith(QStringLiteral("EdtDst")) || mirroring_)
        return false;
    const int n = slotNumber(edit, "EdtDst");
    if (event->type() == QEvent::FocusIn) {
        schema_.widthEntered(n);
    } else if (event->type() == QEvent::FocusOut) {
        // The flag is read before clearing, so the schema learns whether the user typed since the
        // last mirror.
        const bool edited = edit->isModified();
        edit->setModified(false);
        schema_.widthLeft(n, edit->text().toStdString(), edited);
        mirror();
    }
    return false;
}

} // namespace kelvo
