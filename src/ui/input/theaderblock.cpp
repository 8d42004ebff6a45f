/*
 * Builds the project header from five sections: title, phase, terrain, dwellings and comments.
 * Each Section has a picture label, an optional bold title and lock strip, and rows of caption,
 * field and optional unit. The constructor makes every widget once, taking the terrain and
 * dwelling inputs from the first two sections of the description through the shared TabBuilder, so
 * they are registered with the other inputs. arrange and arrangeSection then delete and rebuild
 * only the layouts, either for the tab or for the right-hand panel. textEdited reports user edits
 * of the three texts, but not the changes made by setTexts.
 */
#include "theaderblock.h"

#include "inputdescription.h"
#include "inputstyle.h"
#include "tabbuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelvo {

namespace {

constexpr int kFieldWidth = 64;
constexpr int kPanelFieldWidth = 58;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Deleting a layout also deletes its nested layouts, but its widgets stay children of the widget.
// The old layout must go first, because a widget that already has a layout does not accept a new
// one.
void deleteLayout(QWidget* widget)
{
    // Widgets stay: a layout only arranges its widget's children.
    delete widget->layout();
}

// Returns the index-th Section child, counting Sections only with 0 as the first, or nullptr when
// there are fewer.
const LayoutNode* nthSection(const LayoutNode& tab, int index)
{
    int seen = 0;
    for (const LayoutNode& child : tab.children)
        if (child.type == NodeType::Section && seen++ == index)
            return &child;
    return nullptr;
}

} // namespace

THeaderBlock::THeaderBlock(const LayoutNode& entete, TabBuilder& builder, const QString& appFolder, QWidget* parent)
    : QFrame(parent), appFolder_(appFolder)
{
    setObjectName(QStringLiteral("pnEntete"));
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setPointSize(kFieldPointSize);
    setFont(font);

    // Title and phase have no description node: each is a fixed caption and a plain line edit.
    titleSection_ = makeSection("pnTitre", "spr1", {});
    te_PROJECT = new QLineEdit(titleSection_.frame);
    te_PROJECT->setObjectName(QStringLiteral("te_PROJECT"));
    te_PROJECT->setToolTip(QStringLiteral("Nom du projet"));
    titleSection_.rows.push_back({new QLabel(QStringLiteral("Titre :"), titleSection_.frame), te_PROJECT, nullptr});

    phaseSection_ = makeSection("pnPhase", "spr2", {});
    te_PHASE = new QLineEdit(phaseSection_.frame);
    te_PHASE->setObjectName(QStringLiteral("te_PHASE"));
    te_PHASE->setToolTip(QStringLiteral("Phase du projet"));
    phaseSection_.rows.push_back({new QLabel(QStringLiteral("Phase :"), phaseSection_.frame), te_PHASE, nullptr});

    // Terrain and dwellings: the first two sections of the "Entete" description.
    Section* inputSections[] = {&terrainSection_, &dwellingsSection_};
    const char* names[] = {"pnTerrain", "pnLogements"};
    const char* stems[] = {"spr3", "spr4"};
    for (int i = 0; i < 2; ++i) {
        // A missing section still gets its frame and picture, but no title, locks or rows.
        const LayoutNode* node = nthSection(entete, i);
        *inputSections[i] = makeSection(names[i], stems[i], node ? q(node->title) : QString());
        Section& section = *inputSections[i];
        if (!node)
            continue;
        if (node->lockGroup > 0)
            section.locks = builder.lockPair(node->lockGroup, section.frame);
        std::vector<const InputItem*> inputs;
        collectInputs(*node, inputs);
        for (const InputItem* item : inputs) {
            QWidget* field = builder.makeInput(*item, section.frame, false);
            auto* caption = new QLabel(q(item->caption), section.frame);
            // Both captions are stored as properties so arrangeSection can show the long one in
            // the tab and the short one in the panel. The short one falls back to the long
            // caption.
            caption->setProperty("long", q(item->caption));
            caption->setProperty("short", q(item->shortCaption.empty() ? item->caption : item->shortCaption));
            caption->setBuddy(field);
            auto* unit = item->unit.empty() ? nullptr : new QLabel(q(item->unit), section.frame);
            section.rows.push_back({caption, field, unit});
        }
    }

    commentsSection_ = makeSection("pnCommentaires", "spr5", {});
    me_COMMENTAIRES = new QPlainTextEdit(commentsSection_.frame);
    me_COMMENTAIRES->setObjectName(QStringLiteral("me_COMMENTAIRES"));
    me_COMMENTAIRES->setTabChangesFocus(true);
    commentsSection_.rows.push_back(
        {new QLabel(QStringLiteral("Commentaires :"), commentsSection_.frame), me_COMMENTAIRES, nullptr});

    // QLineEdit::textEdited fires only on user edits, so setText needs no guard.
    // QPlainTextEdit::textChanged also fires on setPlainText, which is why the comments change
    // checks settingTexts_.
    for (QLineEdit* field : {te_PROJECT, te_PHASE})
        connect(field, &QLineEdit::textEdited, this, &THeaderBlock::textEdited);
    connect(me_COMMENTAIRES, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingTexts_)
            emit textEdited();
    });
    // Builds the first layouts for the starting mode.
    arrange();
}

THeaderBlock::Section THeaderBlock::makeSection(const char* name, const char* stem, const QString& title)
{
    Section section;
    section.frame = new QFrame(this);
    section.frame->setObjectName(QLatin1String(name));
    section.picture = new QLabel(section.frame);
    section.pictureStem = QLatin1String(stem);
    if (!title.isEmpty()) {
        section.title = new QLabel(title, section.frame);
        QFont bold = section.title->font();
        bold.setBold(true);
        section.title->setFont(bold);
    }
    return section;
}

void THeaderBlock::setMode(Mode mode)
{
    // Layouts are rebuilt only when the mode actually changes.
    if (mode == mode_)
        return;
    mode_ = mode;
    arrange();
}

void THeaderBlock::setTexts(const QString& title, const QString& phase, const QString& comments)
{
    // The flag is set only across these three calls, so the programmatic change of the comments
    // does not emit textEdited.
    settingTexts_ = true;
    te_PROJECT->setText(title);
    te_PHASE->setText(phase);
    me_COMMENTAIRES->setPlainText(comments);
    settingTexts_ = false;
}

void THeaderBlock::arrange()
{
    const bool inTab = mode_ == Mode::InTab;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, inTab ? kSelectedTab : kHeaderPanel);
    setPalette(palette);

    // The section frames survive the deletion of the layout and are added again below.
    deleteLayout(this);
    if (inTab) {
        // Arguments are the frame height in pixels, the number of field columns, and whether each
        // field sits under its caption. The comments frame takes its height as a minimum.
        arrangeSection(titleSection_, 55, 1, false);
        arrangeSection(phaseSection_, 55, 1, false);
        arrangeSection(terrainSection_, 55, 2, false);
        arrangeSection(dwellingsSection_, 109, 2, false);
        arrangeSection(commentsSection_, 150, 1, true);
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(12, 10, 12, 12);
        layout->setHorizontalSpacing(16);
        layout->setVerticalSpacing(8);
        layout->addWidget(titleSection_.frame, 0, 0);
        layout->addWidget(phaseSection_.frame, 0, 1);
        layout->addWidget(terrainSection_.frame, 1, 0, 1, 2);
        layout->addWidget(dwellingsSection_.frame, 2, 0, 1, 2);
        layout->addWidget(commentsSection_.frame, 3, 0, 1, 2);
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        commentsSection_.frame->show();
    } else {
        arrangeSection(titleSection_, 80, 1, true);
        arrangeSection(phaseSection_, 80, 1, true);
        arrangeSection(terrainSection_, 80, 1, false);
        arrangeSection(dwellingsSection_, 180, 1, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(4);
        for (Section* section : {&titleSection_, &phaseSection_, &terrainSection_, &dwellingsSection_})
            layout->addWidget(section->frame);
        // The panel shows no comments section.
        commentsSection_.frame->hide();
    }
}

void THeaderBlock::arrangeSection(Section& section, int height, int columns, bool stacked)
{
    const bool inTab = mode_ == Mode::InTab;
    deleteLayout(section.frame);
    // Loads appFolder_ + "sprites/" + stem + "_1.png" in the tab or "_2.png" in the panel, for
    // example "spr3_1.png". appFolder_ is joined without a separator, so it must end with one.
    section.picture->setPixmap(QPixmap(appFolder_ + QStringLiteral("sprites/") + section.pictureStem +
                                       (inTab ? QStringLiteral("_1.png") : QStringLiteral("_2.png"))));
    section.picture->setFixedSize(inTab ? 48 : 72, inTab ? 48 : 72);
    if (section.frame != commentsSection_.frame)
        section.frame->setFixedHeight(height);
    else
        section.frame->setMinimumHeight(height);

    auto* outer = new QHBoxLayout(section.frame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(inTab ? 10 : 6);
    outer->addWidget(section.picture, 0, Qt::AlignTop);
    auto* content = new QVBoxLayout;
    content->setSpacing(2);
    if (section.title || section.locks) {
        auto* heading = new QHBoxLayout;
        heading->setSpacing(4);
        if (section.title)
            heading->addWidget(section.title);
        if (section.locks)
            heading->addWidget(section.locks);
        heading->addStretch(1);
        content->addLayout(heading);
    }
    if (stacked) {
        // Title, phase and comments: the field under its caption.
        for (const Row& row : section.rows) {
            content->addWidget(row.caption);
            // Only the comments field stretches, letting it take the height of its growing frame.
            content->addWidget(row.field, row.field == me_COMMENTAIRES ? 1 : 0);
        }
        if (section.frame != commentsSection_.frame)
            content->addStretch(1);
    } else if (section.rows.size() == 1 && !section.title) {
        // Title and phase in the tab: caption and field on one line.
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(section.rows.front().caption);
        line->addWidget(section.rows.front().field, 1);
        content->addStretch(1);
        content->addLayout(line);
        content->addStretch(1);
    } else {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        const int count = static_cast<int>(section.rows.size());
        // Rows fill column by column, each column taking 4 grid cells: caption, field, unit and
        // gap. With 5 rows in 2 columns perColumn is 3, so the fourth row lands at r = 0, c = 4.
        // An empty section gives perColumn 0 and places nothing.
        const int perColumn = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            const Row& row = section.rows[static_cast<std::size_t>(i)];
            const int r = i % perColumn;
            const int c = (i / perColumn) * 4;
            // Caption text and field width follow the mode. Units are placed in both modes but
            // shown only in the tab.
            row.caption->setText((inTab ? row.caption->property("long") : row.caption->property("short")).toString());
            row.field->setFixedWidth(inTab ? kFieldWidth : kPanelFieldWidth);
            grid->addWidget(row.caption, r, c);
            grid->addWidget(row.field, r, c + 1);
            if (row.unit) {
                grid->addWidget(row.unit, r, c + 2);
                row.unit->setVisible(inTab);
            }
        }
        // The gap cells between column groups are at least 24 pixels wide; with 2 columns this is
        // grid column 3.
        for (int c = 1; c < columns; ++c)
            grid->setColumnMinimumWidth(c * 4 - 1, 24);
        // The gap column after the last group and the column beyond it take all spare width, which
        // keeps the fields packed to the left.
        grid->setColumnStretch(columns * 4 - 1, 1);
        grid->setColumnStretch(columns * 4, 1);
        content->addLayout(grid);
        content->addStretch(1);
    }
    outer->addLayout(content, 1);
}

} // namespace kelvo
