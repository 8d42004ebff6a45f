/*
 * A modal dialog that edits a report template in place. Its bands, children included, are
 * flattened depth-first and drawn one under another on a graphics scene, each as a caption strip
 * and an area holding one ObjectItem per object; a side panel edits the selected object. Every
 * change, whether dragged, keyed or typed in the panel, becomes an ObjectCommand on the undo stack
 * whose undo and redo call applyObject, which writes the object into layout_ and rebuilds the
 * whole scene. Objects are addressed by band and object index, not by item pointer, so references
 * survive rebuilds. The flags rebuilding_ and loading_ stop the scene's and the panel's own
 * signals from feeding back while the code refills them.
 */
#include "tformdesigner.h"

#include "base/error.h"
#include "base/userport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace kelvo {

using namespace report;

namespace {

// Scale from template millimetres to scene pixels; every position stored in the model is in mm and
// is multiplied by this only when drawn.
constexpr double kS = TFormDesigner::kPxPerMm;
// Each band takes this much height for its caption plus its own height, so the page layout and
// bandTop_ both add it before the band's area.
constexpr double kCaption = 5.0; // mm of caption strip above each band

// Rounds to the nearest multiple of kGrid; std::round sends an exact half step away from zero.
double snap(double mm)
{
    return std::round(mm / TFormDesigner::kGrid) * TFormDesigner::kGrid;
}

// The template colour is read as an ARGB value, alpha included.
QColor toQColor(Color c)
{
    return QColor::fromRgba(c);
}

const char* bandCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return "En-tête de page";
    case BandKind::DataHeader: return "En-tête de données";
    case BandKind::GroupHeader: return "En-tête de groupe";
    case BandKind::MasterData: return "Données";
    case BandKind::GroupFooter: return "Pied de groupe";
    case BandKind::ReportSummary: return "Résumé";
    case BandKind::ColumnFooter: return "Pied de colonne";
    case BandKind::PageFooter: return "Pied de page";
    case BandKind::Child: return "Enfant";
    }
    // Reached only for a kind value outside the listed enumerators; the caption is then empty.
    return "";
}

// Pre-order walk: a band, then its children recursively. For bands A (children A1, A2) and B the
// order is A, A1, A2, B, so indices 0 to 3; this order is the band index of every ObjectRef and of
// bandTop_.
void collect(Band& band, std::vector<Band*>& out)
{
    out.push_back(&band);
    for (Band& c : band.child)
        collect(c, out);
}

// Holds whole copies of the object before and after the change. QUndoStack::push calls redo at
// once, so pushing a command is what applies the change.
class ObjectCommand : public QUndoCommand {
public:
    ObjectCommand(TFormDesigner& d, TFormDesigner::ObjectRef ref, ReportObject before, ReportObject after,
                  const QString& text)
        : QUndoCommand(text), d_(d), ref_(ref), before_(std::move(before)), after_(std::move(after))
    {
    }
    void undo() override { d_.applyObject(ref_, before_); }
    void redo() override { d_.applyObject(ref_, after_); }

private:
    TFormDesigner& d_;
    TFormDesigner::ObjectRef ref_;
    ReportObject before_, after_;
};

} // namespace

namespace designer {

// An object drawn as it prints, its placeholders shown as written in the template.
class ObjectItem : public QGraphicsItem {
public:
    // The object's own font wins; without one the template font is used. The item is placed at the
    // page margin plus the object's offsets, all in mm, then scaled.
    ObjectItem(TFormDesigner& d, TFormDesigner::ObjectRef ref, const ReportObject& o, const FontStyle& font,
               double bandTop, double marginLeft)
        : d_(d), ref_(ref), o_(o), font_(o.font.value_or(font)), bandTop_(bandTop), marginLeft_(marginLeft)
    {
        // ItemSendsGeometryChanges is what makes Qt call itemChange with ItemPositionChange, which
        // the grid snapping below depends on.
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setPos((marginLeft + o.left) * kS, (bandTop + o.top) * kS);
        setData(0, QString::fromStdString(o.name));
    }

    QRectF boundingRect() const override
    {
        // At least 0.5 mm on each side so a line of zero height or width can still be clicked; the
        // 2 px margin covers the pen and the selection outline drawn just outside the object.
        return QRectF(0, 0, std::max(o_.width, 0.5) * kS, std::max(o_.height, 0.5) * kS).adjusted(-2, -2, 2, 2);
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r(0, 0, o_.width * kS, o_.height * kS);
        if (o_.kind == ObjectKind::Line) {
            // A line runs from the top-left to the bottom-right corner of the object's box, so
            // height 0 gives a horizontal line; the pen is never thinner than 1 px.
            p->setPen(QPen(toQColor(o_.color), std::max(1.0, o_.lineWidth * kS)));
            p->drawLine(QPointF(0, 0), QPointF(r.width(), r.height()));
        } else {
            if (o_.fill != kNoColor)
                p->fillRect(r, toQColor(o_.fill));
            if (o_.kind == ObjectKind::Rect) {
                p->setPen(QPen(toQColor(o_.color), 1));
                p->drawRect(r);
            } else if (o_.kind == ObjectKind::Picture) {
                p->setPen(QPen(Qt::gray, 1, Qt::DashLine));
                p->drawRect(r);
                p->drawText(r, Qt::AlignCenter, QString::fromStdString(o_.file));
            } else {
                QFont f(QString::fromStdString(font_.family));
                // Points to pixels: pt × 25.4 / 72 gives mm, then × kS. A 10 pt font is about 3.53
                // mm; the size is kept at 1 px or more.
                f.setPixelSize(std::max(1, int(std::lround(font_.size * 25.4 / 72.0 * kS))));
                f.setBold(font_.bold);
                f.setItalic(font_.italic);
                p->setFont(f);
                // A hidden object is still drawn, in grey, so it can be found and edited.
                p->setPen(o_.visible ? toQColor(o_.color) : QColor(Qt::gray));
                int flags = o_.align == HAlign::Center ? Qt::AlignHCenter
                            : o_.align == HAlign::Right ? Qt::AlignRight
                                                        : Qt::AlignLeft;
                flags |= o_.valign == VAlign::Center ? Qt::AlignVCenter
                         : o_.valign == VAlign::Bottom ? Qt::AlignBottom
                                                       : Qt::AlignTop;
                if (o_.wrap)
                    flags |= Qt::TextWordWrap;
                // The clip is saved and restored so it bounds only the text, not the frame or the
                // selection outline drawn after it.
                p->save();
                p->setClipRect(r);
                p->drawText(r.adjusted(2, 0, -2, 0), flags, QString::fromStdString(o_.content));
                p->restore();
            }
            // Each side of the frame is drawn only when its own flag is set.
            if (o_.frame.any()) {
                p->setPen(QPen(toQColor(o_.frame.color), std::max(1.0, o_.frame.width * kS)));
                if (o_.frame.left) p->drawLine(r.topLeft(), r.bottomLeft());
                if (o_.frame.right) p->drawLine(r.topRight(), r.bottomRight());
                if (o_.frame.top) p->drawLine(r.topLeft(), r.topRight());
                if (o_.frame.bottom) p->drawLine(r.bottomLeft(), r.bottomRight());
            }
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 1.5, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(-1, -1, 1, 1));
        }
    }

    TFormDesigner::ObjectRef ref() const { return ref_; }

protected:
    // Returning a changed point makes Qt use it, so while dragging the item jumps between grid
    // positions measured from the band's top and the left margin, not from the scene origin.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemPositionChange) {
            // Snap to the grid, in mm relative to the band.
            const QPointF p = value.toPointF();
            const double left = snap(p.x() / kS - marginLeft_);
            const double top = snap(p.y() / kS - bandTop_);
            return QPointF((marginLeft_ + left) * kS, (bandTop_ + top) * kS);
        }
        return QGraphicsItem::itemChange(change, value);
    }

    // On release the snapped position is compared with the model; a click with no move changes
    // nothing and pushes no command.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        QGraphicsItem::mouseReleaseEvent(event);
        const double left = snap(pos().x() / kS - marginLeft_);
        const double top = snap(pos().y() / kS - bandTop_);
        if (left != o_.left || top != o_.top)
            d_.itemMoved(ref_, left, top);
    }

private:
    TFormDesigner& d_;
    TFormDesigner::ObjectRef ref_;
    ReportObject o_;
    FontStyle font_;
    double bandTop_, marginLeft_;
};

} // namespace designer

// Builds the toolbar, the scene and view, and the property panel, then draws the template and
// fills the panel.
TFormDesigner::TFormDesigner(ReportTemplate layout, std::string path, UserPort& port, QWidget* parent)
    : QDialog(parent), layout_(std::move(layout)), path_(std::move(path)), port_(port)
{
    setObjectName(QStringLiteral("FormDesigner"));
    setModal(true);
    resize(1200, 800);
    undo_ = new QUndoStack(this);

    auto* bar = new QToolBar(this);
    auto* aSave = bar->addAction(QStringLiteral("Enregistrer"), this, [this] { save(); });
    aSave->setObjectName(QStringLiteral("acEnregistrer"));
    aSave->setShortcut(QKeySequence::Save);
    auto* aPreview = bar->addAction(QStringLiteral("Aperçu"), this, [this] { showPreview(); });
    aPreview->setObjectName(QStringLiteral("acApercu"));
    bar->addSeparator();
    // The undo stack's own actions follow it, enabling themselves and updating their text as
    // commands are pushed and undone.
    auto* aUndo = undo_->createUndoAction(this, QStringLiteral("Annuler"));
    aUndo->setShortcut(QKeySequence::Undo);
    bar->addAction(aUndo);
    auto* aRedo = undo_->createRedoAction(this, QStringLiteral("Rétablir"));
    aRedo->setShortcut(QKeySequence::Redo);
    bar->addAction(aRedo);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Fermer"), this, [this] { reject(); });

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("gvPage"));
    view_->setBackgroundBrush(QColor(0xA0, 0xA0, 0xA0));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setRenderHint(QPainter::TextAntialiasing);
    // The filter is set on the view and on its viewport, so arrow keys can move the selected
    // object before QGraphicsView uses them to scroll.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    connect(scene_, &QGraphicsScene::selectionChanged, this, &TFormDesigner::sceneSelectionChanged);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnProprietes"));
    panel->setFixedWidth(280);
    auto* form = new QFormLayout(panel);
    // The third character of the name sets the minimum: "edFontSize" has 'F' there and gets 1 pt;
    // the other four names have 'L', 'T', 'W' or 'H' and go down to -1000.
    auto spin = [&](const char* name, double max, double step) {
        auto* s = new QDoubleSpinBox(panel);
        s->setObjectName(QLatin1String(name));
        s->setRange(name[2] == 'F' ? 1 : -1000, max);
        s->setDecimals(1);
        s->setSingleStep(step);
        // With keyboard tracking off, valueChanged fires on Enter, focus loss or a step, not on
        // every digit, so typing "12" makes one undo command rather than two.
        s->setKeyboardTracking(false);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { panelEdited(); });
        return s;
    };
    edLeft = spin("edLeft", 1000, kGrid);
    edTop = spin("edTop", 1000, kGrid);
    edWidth = spin("edWidth", 1000, kGrid);
    edHeight = spin("edHeight", 1000, kGrid);
    edFontSize = spin("edFontSize", 200, 0.5);
    edText = new QLineEdit(panel);
    edText->setObjectName(QStringLiteral("edText"));
    connect(edText, &QLineEdit::editingFinished, this, [this] { panelEdited(); });
    cbBold = new QCheckBox(QStringLiteral("Gras"), panel);
    cbBold->setObjectName(QStringLiteral("cbBold"));
    cbVisible = new QCheckBox(QStringLiteral("Visible"), panel);
    cbVisible->setObjectName(QStringLiteral("cbVisible"));
    for (QCheckBox* c : {cbBold, cbVisible})
        connect(c, &QCheckBox::toggled, this, [this] { panelEdited(); });
    cbAlign = new QComboBox(panel);
    cbAlign->setObjectName(QStringLiteral("cbAlign"));
    cbAlign->addItems({QStringLiteral("Gauche"), QStringLiteral("Centre"), QStringLiteral("Droite")});
    connect(cbAlign, &QComboBox::currentIndexChanged, this, [this] { panelEdited(); });
    form->addRow(QStringLiteral("Gauche (mm)"), edLeft);
    form->addRow(QStringLiteral("Haut (mm)"), edTop);
    form->addRow(QStringLiteral("Largeur (mm)"), edWidth);
    form->addRow(QStringLiteral("Hauteur (mm)"), edHeight);
    form->addRow(QStringLiteral("Texte"), edText);
    form->addRow(QStringLiteral("Taille (pt)"), edFontSize);
    form->addRow(QString(), cbBold);
    form->addRow(QStringLiteral("Alignement"), cbAlign);
    form->addRow(QString(), cbVisible);

    auto* body = new QHBoxLayout;
    body->addWidget(view_, 1);
    body->addWidget(panel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(bar);
    top->addLayout(body, 1);

    // The undo stack's clean state follows saving and undoing, and the title's asterisk follows
    // it.
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { titleChanged(); });
    rebuildScene();
    loadPanel();
    titleChanged();
}

// Clearing the scene emits selectionChanged; rebuilding_ makes that handler return before it reads
// the panel or the objects.
TFormDesigner::~TFormDesigner()
{
    // Items call back into the designer; remove them before it goes.
    rebuilding_ = true;
    scene_->clear();
}

bool TFormDesigner::modified() const
{
    // Undoing back to the last saved state clears the flag again.
    return !undo_->isClean();
}

void TFormDesigner::titleChanged()
{
    const QString file = QString::fromStdString(std::filesystem::path(path_).filename().string());
    setWindowTitle(QStringLiteral("Concepteur d'états - %1%2").arg(file, modified() ? QStringLiteral(" *") : QString()));
}

std::vector<Band*> TFormDesigner::flatBands()
{
    std::vector<Band*> out;
    for (Band& b : layout_.bands)
        collect(b, out);
    return out;
}

// The reference is resolved against a fresh flattening each time; an index out of range, negative
// ones included, gives nullptr rather than a dangling object.
ReportObject* TFormDesigner::object(ObjectRef ref)
{
    auto bands = flatBands();
    if (ref.band < 0 || ref.band >= int(bands.size()))
        return nullptr;
    auto& objs = bands[ref.band]->objects;
    if (ref.object < 0 || ref.object >= int(objs.size()))
        return nullptr;
    return &objs[ref.object];
}

const ReportObject* TFormDesigner::selectedObject() const
{
    // object() is not const, so the cast only reuses the lookup; nothing is modified through it
    // here.
    return const_cast<TFormDesigner*>(this)->object(selected_);
}

// Deletes every item and draws the template again from layout_. The page grows to fit the bands:
// with top and bottom margins of 10 mm and bands of 20 and 30 mm, total is 10 + 25 + 35 = 70 and
// 80 mm is needed, so a 297 mm page stays 297.
void TFormDesigner::rebuildScene()
{
    rebuilding_ = true;
    scene_->clear();
    const PageFormat& pg = layout_.page;
    auto bands = flatBands();
    double total = pg.marginTop;
    for (Band* b : bands)
        total += kCaption + b->height;
    const double pageH = std::max(pg.height, total + pg.marginBottom);

    scene_->addRect(0, 0, pg.width * kS, pageH * kS, QPen(Qt::black), QBrush(Qt::white));
    QPen marginPen(QColor(0x90, 0x90, 0xD0), 1, Qt::DashLine);
    scene_->addRect(pg.marginLeft * kS, pg.marginTop * kS, pg.printableWidth() * kS,
                    (pageH - pg.marginTop - pg.marginBottom) * kS, marginPen);

    // bandTop_[i] is the top of band i's area in mm, just below its caption; the items are given
    // the same value to snap relative to it.
    bandTop_.assign(bands.size(), 0);
    double y = pg.marginTop;
    QFont captionFont;
    captionFont.setPixelSize(int(3.2 * kS));
    for (size_t i = 0; i < bands.size(); ++i) {
        const Band& b = *bands[i];
        auto* cap = scene_->addRect(pg.marginLeft * kS, y * kS, pg.printableWidth() * kS, kCaption * kS, Qt::NoPen,
                                    QBrush(QColor(0xE4, 0xEA, 0xF4)));
        // Caption strips and band areas sit below z 0, so objects drawn over them are the ones
        // that get clicks.
        cap->setZValue(-1);
        QString caption = QString::fromUtf8(bandCaption(b.kind));
        if (!b.name.empty())
            caption += QStringLiteral(" : ") + QString::fromStdString(b.name);
        if (!b.dataset.empty())
            caption += QStringLiteral(" (%1)").arg(QString::fromStdString(b.dataset));
        if (!b.visible)
            caption += QStringLiteral(" [masquée]");
        auto* t = scene_->addSimpleText(caption, captionFont);
        t->setBrush(QColor(0x30, 0x40, 0x70));
        t->setPos((pg.marginLeft + 1) * kS, (y + 0.6) * kS);
        y += kCaption;
        bandTop_[i] = y;
        auto* area = scene_->addRect(pg.marginLeft * kS, y * kS, pg.printableWidth() * kS, b.height * kS,
                                     QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
        area->setZValue(-1);
        for (size_t k = 0; k < b.objects.size(); ++k) {
            auto* item = new designer::ObjectItem(*this, ObjectRef{int(i), int(k)}, b.objects[k], layout_.font, y,
                                                  pg.marginLeft);
            scene_->addItem(item);
            // The selection is set again on the new item, since clearing the scene deleted the
            // item that was selected.
            if (selected_ == ObjectRef{int(i), int(k)})
                item->setSelected(true);
        }
        y += b.height;
    }
    // The scene extends 10 mm beyond the page on every side, so the page edges do not touch the
    // view's borders.
    scene_->setSceneRect(QRectF(-10 * kS, -10 * kS, (pg.width + 20) * kS, (pageH + 20) * kS));
    rebuilding_ = false;
}

// Only the first selected item counts. A selection that is not an ObjectItem, or no selection,
// leaves a default reference, and the panel is disabled.
void TFormDesigner::sceneSelectionChanged()
{
    if (rebuilding_)
        return;
    ObjectRef ref;
    const auto items = scene_->selectedItems();
    if (!items.isEmpty())
        if (auto* it = dynamic_cast<designer::ObjectItem*>(items.first()))
            ref = it->ref();
    selected_ = ref;
    loadPanel();
}

// The first object with that name in flattened order is selected; the scene is rebuilt so the item
// comes back selected, and the view scrolls to it. False when no object has that name.
bool TFormDesigner::selectObject(const std::string& name)
{
    auto bands = flatBands();
    for (size_t i = 0; i < bands.size(); ++i)
        for (size_t k = 0; k < bands[i]->objects.size(); ++k)
            if (bands[i]->objects[k].name == name) {
                selected_ = ObjectRef{int(i), int(k)};
                rebuildScene();
                loadPanel();
                for (QGraphicsItem* it : scene_->selectedItems())
                    view_->ensureVisible(it);
                return true;
            }
    return false;
}

// loading_ is held while the widgets are set, because each setValue, setChecked or setCurrentIndex
// emits a signal that would otherwise call panelEdited and push a command.
void TFormDesigner::loadPanel()
{
    loading_ = true;
    const ReportObject* o = selectedObject();
    for (QWidget* w : std::initializer_list<QWidget*>{edLeft, edTop, edWidth, edHeight, edFontSize, edText, cbBold,
                                                       cbVisible, cbAlign})
        w->setEnabled(o != nullptr);
    if (o) {
        edLeft->setValue(o->left);
        edTop->setValue(o->top);
        edWidth->setValue(o->width);
        edHeight->setValue(o->height);
        const bool text = o->kind == ObjectKind::Text;
        const FontStyle f = o->font.value_or(layout_.font);
        edText->setText(QString::fromStdString(o->content));
        edFontSize->setValue(f.size);
        cbBold->setChecked(f.bold);
        cbAlign->setCurrentIndex(int(o->align));
        cbVisible->setChecked(o->visible);
        // Text, size, bold and alignment mean something only for text objects; for other kinds
        // they show values but are disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{edText, edFontSize, cbBold, cbAlign})
            w->setEnabled(text);
    } else {
        edText->clear();
    }
    loading_ = false;
}

// Builds the new object from every widget at once, so a single edit still reads all of them. The
// font is stored on the object only when it already had one or now differs from the template font,
// so unchanged objects keep following the template default.
void TFormDesigner::panelEdited()
{
    if (loading_)
        return;
    const ReportObject* o = selectedObject();
    if (!o)
        return;
    ReportObject after = *o;
    after.left = edLeft->value();
    after.top = edTop->value();
    after.width = edWidth->value();
    after.height = edHeight->value();
    after.visible = cbVisible->isChecked();
    if (o->kind == ObjectKind::Text) {
        after.content = edText->text().toStdString();
        after.align = HAlign(cbAlign->currentIndex());
        FontStyle f = o->font.value_or(layout_.font);
        f.size = edFontSize->value();
        f.bold = cbBold->isChecked();
        if (o->font || f != layout_.font)
            after.font = f;
    }
    // No command is pushed when the panel holds the same values as the object, such as after
    // editingFinished with unchanged text.
    if (!(after == *o))
        setObject(selected_, after, QStringLiteral("Propriétés de %1").arg(QString::fromStdString(o->name)));
}

// The push applies the change through ObjectCommand::redo, which calls applyObject.
void TFormDesigner::setObject(ObjectRef ref, const ReportObject& after, const QString& what)
{
    const ReportObject* o = object(ref);
    if (!o || after == *o)
        return;
    undo_->push(new ObjectCommand(*this, ref, *o, after, what));
}

// The changed object becomes the selection, so undo and redo also bring the selection and the
// panel back to the object they touch.
void TFormDesigner::applyObject(ObjectRef ref, const ReportObject& o)
{
    if (ReportObject* target = object(ref))
        *target = o;
    selected_ = ref;
    rebuildScene();
    loadPanel();
}

// Arrow keys move the object by one grid step from where it is; the result is rounded to 0.001 mm,
// so 0.1 + 0.2 stored as 0.30000000000000004 becomes 0.3.
void TFormDesigner::moveSelected(double dx, double dy)
{
    const ReportObject* o = selectedObject();
    if (!o)
        return;
    ReportObject after = *o;
    // By exactly one step, so that an object placed off the grid keeps its offset; rounded to a
    // thousandth of a mm so that repeated steps do not drift.
    after.left = std::round((o->left + dx) * 1000) / 1000;
    after.top = std::round((o->top + dy) * 1000) / 1000;
    setObject(selected_, after, QStringLiteral("Déplacer %1").arg(QString::fromStdString(o->name)));
}

// Receives the snapped position from an item after a drag.
void TFormDesigner::itemMoved(ObjectRef ref, double left, double top)
{
    const ReportObject* o = object(ref);
    if (!o)
        return;
    ReportObject after = *o;
    after.left = left;
    after.top = top;
    // Rebuilding the scene deletes the item that called us: do it once the event is over.
    QMetaObject::invokeMethod(
        this, [this, ref, after] { setObject(ref, after, QStringLiteral("Déplacer %1").arg(QString::fromStdString(after.name))); },
        Qt::QueuedConnection);
}

// Left, right, up and down move the selected object by one grid step and consume the key; with
// nothing selected they fall through, so the view still scrolls.
bool TFormDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == view_ || watched == view_->viewport()) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        double dx = 0, dy = 0;
        switch (key->key()) {
        case Qt::Key_Left: dx = -kGrid; break;
        case Qt::Key_Right: dx = kGrid; break;
        case Qt::Key_Up: dy = -kGrid; break;
        case Qt::Key_Down: dy = kGrid; break;
        // Any other key is passed on untouched.
        default: return QDialog::eventFilter(watched, event);
        }
        if (selected_.valid()) {
            moveSelected(dx, dy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An existing file is first copied to the same path plus ".bak", overwriting an older copy. A
// failure thrown as Error is shown through port_ and returns false, leaving the undo stack
// unclean, so the title still shows the asterisk.
bool TFormDesigner::save()
{
    try {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::exists(path_, ec)) {
            fs::copy_file(path_, path_ + ".bak", fs::copy_options::overwrite_existing, ec);
            if (ec)
                throw Error("Impossible de garder la version précédente du modèle « " + path_ + " » (" +
                            ec.message() + ").");
        }
        writeTemplate(layout_, path_);
    } catch (const Error& e) {
        port_.error(e.what());
        return false;
    }
    undo_->setClean();
    return true;
}

void TFormDesigner::showPreview()
{
    // The preview callback is optional; without one the action does nothing.
    if (preview)
        preview(layout_);
}

// Close, Escape and the toolbar's Fermer all end here. With unsaved changes, Cancel keeps the
// dialog open, Yes closes only if saving succeeds, and No closes and drops the changes.
void TFormDesigner::reject()
{
    if (modified()) {
        const Answer a = port_.ask(Severity::Confirmation,
                                   "Le modèle « " + std::filesystem::path(path_).filename().string() +
                                       " » a été modifié. Enregistrer les modifications ?",
                                   Buttons::YesNoCancel);
        if (a == Answer::Cancel)
            return;
        if (a == Answer::Yes && !save())
            return;
    }
    QDialog::reject();
}

} // namespace kelvo
