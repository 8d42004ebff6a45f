/*
 * Turns a tree of layout nodes into Qt widgets. buildPage either splits a node into a tab widget
 * of sub-pages or puts its children in a scroll area, and build sends each node by type to the
 * section, box, list, grid, copy-picture, text or input builders, which call build again for their
 * children. Each input, lock image, list button, copy picture, greyable grid column and section
 * input list is appended to the BuiltTabs given to the constructor. These entries keep pointers
 * into the description, so the description must outlive that output. Lists and grids pass through
 * titled, which adds a heading only when they carry a title or a lock group.
 */
#include "tabbuilder.h"

#include "inputstyle.h"
#include "tlockimage.h"
#include "tnumberedit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kelvo {

namespace {

// Height of every number edit; list buttons are two pixels taller.
constexpr int kFieldHeight = 20;
// Field widths used when the item, and in a grid also the column and the grid node, give no
// positive width.
constexpr int kListFieldWidth = 56;
constexpr int kGridFieldWidth = 44;
const QColor kSectionBody(0xF7, 0xF6, 0xF3);
const QColor kGridHeading(0xE4, 0xE2, 0xDC);

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Text of the tooltip and of the "hint" property: the item's own hint if it has one, else its
// caption with the unit in brackets. For example, caption "Surface" and unit "m2" give "Surface
// (m2)".
QString hintOf(const InputItem& item)
{
    if (!item.hint.empty())
        return q(item.hint);
    QString text = q(item.caption);
    if (!item.unit.empty())
        text += QStringLiteral(" (") + q(item.unit) + QLatin1Char(')');
    return text;
}

void fillBackground(QWidget* widget, const QColor& colour)
{
    // Without auto-fill the Window colour is not painted and the parent's background shows
    // through.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QGridLayout* gridLayout(QWidget* widget, int horizontalSpacing, int verticalSpacing)
{
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(horizontalSpacing);
    layout->setVerticalSpacing(verticalSpacing);
    return layout;
}

QLabel* blockTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The copy picture: two stacked sheets and an arrow to the right.
QPixmap copyPixmap()
{
    // The pixmap has 64 by 64 device pixels at a ratio of 2, so the painter works in 32 by 32
    // logical units, the icon size copyPicture asks for.
    constexpr int size = 32;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x4A, 0x4A, 0x46);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    // Back sheet in white, then a front sheet offset by 5 in the selected-tab colour, with three
    // text lines drawn on it.
    painter.drawRoundedRect(QRectF(3.5, 4.5, 13, 16), 1.5, 1.5);
    painter.setBrush(kSelectedTab);
    painter.drawRoundedRect(QRectF(8.5, 9.5, 13, 16), 1.5, 1.5);
    for (double y : {14.0, 17.0, 20.0})
        painter.drawLine(QPointF(11.0, y), QPointF(19.0, y));
    // Arrow shaft from 22 to 28 with round caps, then a filled head whose tip reaches 31 at the
    // same height.
    QPainterPath arrow;
    arrow.moveTo(22.0, 16.5);
    arrow.lineTo(28.0, 16.5);
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF({QPointF(31.0, 16.5), QPointF(26.5, 12.5), QPointF(26.5, 20.5)}));
    return pixmap;
}

} // namespace

QLabel* TabBuilder::caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

void TabBuilder::buildPage(const LayoutNode& node, QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // A node with any Page child becomes a tab widget, and its non-page children are then ignored.
    const bool hasPages = std::any_of(node.children.begin(), node.children.end(),
                                      [](const LayoutNode& child) { return child.type == NodeType::Page; });
    if (hasPages) {
        auto* pages = new QTabWidget(page);
        pages->setObjectName(QStringLiteral("pc") + q(node.name));
        pages->setDocumentMode(true);
        for (const LayoutNode& child : node.children) {
            if (child.type != NodeType::Page)
                continue;
            auto* subPage = new QWidget(pages);
            subPage->setObjectName(q(child.name));
            // The recursion lets pages nest to any depth, and each level with pages gets its own
            // tab widget named "pc" plus the node name.
            buildPage(child, subPage);
            pages->addTab(subPage, q(child.title));
        }
        layout->addWidget(pages);
        return;
    }
    // A leaf page scrolls. The scroll area and its content widget are named after the page, with
    // "_defilement" and "_contenu" appended.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(page->objectName() + QStringLiteral("_defilement"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, so the content widget is stretched to the viewport width and section bands can
    // fill it.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(page->objectName() + QStringLiteral("_contenu"));
    QFont font = content->font();
    // The 8-point size is set once on the content widget; its children inherit it unless they set
    // their own.
    font.setPointSize(kFieldPointSize);
    content->setFont(font);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    // Sections directly on the page form bands of one width; rows of blocks keep theirs.
    for (const LayoutNode& child : node.children)
        column->addWidget(build(child, content), 0,
                          child.type == NodeType::Section ? Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    // The stretch keeps the blocks packed at the top when the page is taller than they are.
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll);
}

// Types with no case here, such as grid columns or buttons reached outside a list or grid, yield
// an empty widget.
QWidget* TabBuilder::build(const LayoutNode& node, QWidget* parent)
{
    switch (node.type) {
    case NodeType::Section:
        return section(node, parent);
    case NodeType::Row:
        return box(node, parent, true);
    case NodeType::Stack:
    case NodeType::Tab:
    case NodeType::Page:
        return box(node, parent, false);
    case NodeType::List:
        return list(node, parent);
    case NodeType::Grid:
        return grid(node, parent);
    case NodeType::Copy:
        return copyPicture(node, parent);
    case NodeType::Text: {
        auto* note = caption(q(node.title), parent);
        // Text nodes are shown as rich text, so their title may carry markup.
        note->setTextFormat(Qt::RichText);
        note->setObjectName(q(node.name));
        return note;
    }
    case NodeType::Input:
        return makeInput(node.input, parent, true);
    default:
        return new QWidget(parent);
    }
}

// Returns a QCheckBox or a TNumberEdit. Only a check box shows the caption, and only when
// withCaption is set; callers lay out the caption of an edit themselves. The item is stored by
// address in out_.inputs.
QWidget* TabBuilder::makeInput(const InputItem& item, QWidget* parent, bool withCaption)
{
    QWidget* widget = nullptr;
    if (item.kind == InputKind::CheckBox) {
        auto* box = new QCheckBox(withCaption ? q(item.caption) : QString(), parent);
        widget = box;
    } else {
        auto* edit = new TNumberEdit(parent);
        edit->setLimits(item.maximum, item.decimals);
        edit->setCommitMode(item.commit);
        edit->setCheck(item.check);
        edit->setFieldColour(item.colour);
        edit->setFixedHeight(kFieldHeight);
        widget = edit;
    }
    widget->setObjectName(q(item.name));
    const QString hint = hintOf(item);
    // The hint is kept as a dynamic property as well as the tooltip, so it can be read by name
    // later.
    widget->setProperty("hint", hint);
    widget->setToolTip(hint);
    // A hidden input is still created and registered in the output.
    if (item.hidden)
        widget->hide();
    out_.inputs.push_back({&item, widget});
    return widget;
}

QWidget* TabBuilder::lockPair(int group, QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("verrou_%1").arg(group));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The locked image comes first, then the unlocked one, in this order in both the strip and
    // lockImages.
    for (bool locked : {true, false}) {
        auto* image = new TLockImage(group, locked, strip);
        layout->addWidget(image);
        out_.lockImages.push_back(image);
    }
    return strip;
}

QWidget* TabBuilder::titled(const LayoutNode& node, QWidget* body, QWidget* parent)
{
    // With no title and group 0 the body is returned unwrapped. A negative group still gets a
    // block, but no lock strip.
    if (node.title.empty() && node.lockGroup == 0)
        return body;
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    if (!node.title.empty())
        heading->addWidget(blockTitle(q(node.title), block));
    if (node.lockGroup > 0)
        heading->addWidget(lockPair(node.lockGroup, block));
    heading->addStretch(1);
    layout->addLayout(heading);
    // The body was built under the outer parent, so it is moved into the block before being laid
    // out.
    body->setParent(block);
    layout->addWidget(body);
    return block;
}

QWidget* TabBuilder::section(const LayoutNode& node, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    // Each run of characters outside A-Z, a-z and 0-9 becomes one underscore, accented letters
    // included. "Sur sous sol" gives the name "section_Sur_sous_sol".
    QString name = q(node.title);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    frame->setObjectName(QStringLiteral("section_") + name);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    fillBackground(frame, kSectionBody);
    auto* layout = new QVBoxLayout(frame);
    // The one-pixel margin keeps the coloured bar inside the frame's border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* bar = new QWidget(frame);
    fillBackground(bar, kSelectedTab);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 3, 6, 3);
    barLayout->setSpacing(6);
    barLayout->addWidget(blockTitle(q(node.title), bar));
    if (node.lockGroup > 0)
        barLayout->addWidget(lockPair(node.lockGroup, bar));
    barLayout->addStretch(1);
    layout->addWidget(bar);

    auto* body = new QWidget(frame);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 6, 8, 8);
    bodyLayout->setSpacing(8);
    for (const LayoutNode& child : node.children)
        bodyLayout->addWidget(build(child, body), 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(body);

    // operator[] creates the entry on first use, so two sections with the same title share one
    // list.
    std::vector<const InputItem*>& inputs = out_.sectionInputs[node.title];
    collectInputs(node, inputs);
    return frame;
}

QWidget* TabBuilder::box(const LayoutNode& node, QWidget* parent, bool horizontal)
{
    auto* widget = new QWidget(parent);
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(widget))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(widget));
    layout->setContentsMargins(0, 0, 0, 0);
    // A row spaces its children 14 apart and ends with a stretch that packs them left. A stack
    // spaces them 8 apart.
    layout->setSpacing(horizontal ? 14 : 8);
    for (const LayoutNode& child : node.children)
        layout->addWidget(build(child, widget), 0,
                          horizontal ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignLeft | Qt::AlignTop);
    if (horizontal)
        layout->addStretch(1);
    return widget;
}

QWidget* TabBuilder::list(const LayoutNode& node, QWidget* parent)
{
    auto* body = new QWidget(parent);
    QGridLayout* layout = gridLayout(body, 4, 2);

    // Only Input children are laid out, and every other child type is skipped.
    std::vector<const LayoutNode*> rows;
    for (const LayoutNode& child : node.children)
        if (child.type == NodeType::Input) {
            if (child.input.hidden)
                makeInput(child.input, body, true); // created, never placed
            else
                rows.push_back(&child);
        }
    // Rows fill column by column, and perColumn is the row count divided by columns, rounded up.
    // With 7 rows and 2 columns perColumn is 4, so the sixth row (i = 5) lands at r = 1, c0 = 5.
    const int columns = std::max(1, node.columns);
    const int perColumn = static_cast<int>((rows.size() + static_cast<std::size_t>(columns) - 1) /
                                           static_cast<std::size_t>(columns));
    // Each column group takes 5 grid cells.
    constexpr int kCellsPerColumn = 5; // caption, field, unit, button, gap
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutNode& row = *rows[i];
        const InputItem& item = row.input;
        const int r = perColumn > 0 ? static_cast<int>(i) % perColumn : 0;
        const int c0 = (perColumn > 0 ? static_cast<int>(i) / perColumn : 0) * kCellsPerColumn;
        // A check box spans the caption, field and unit cells, and its own text serves as the
        // caption.
        if (item.kind == InputKind::CheckBox) {
            layout->addWidget(makeInput(item, body, true), r, c0, 1, 3);
            continue;
        }
        auto* label = caption(q(item.caption), body);
        QWidget* field = makeInput(item, body, false);
        field->setFixedWidth(item.width > 0 ? item.width : kListFieldWidth);
        // The buddy lets a mnemonic in the caption move focus to the field.
        label->setBuddy(field);
        layout->addWidget(label, r, c0);
        layout->addWidget(field, r, c0 + 1);
        if (!item.unit.empty())
            layout->addWidget(caption(q(item.unit), body), r, c0 + 2);
        // Each Button child of the row goes in the button cell and is registered in out_.buttons.
        for (const LayoutNode& child : row.children)
            if (child.type == NodeType::Button) {
                auto* button = new QPushButton(q(child.title), body);
                button->setObjectName(q(child.name));
                button->setFixedHeight(kFieldHeight + 2);
                layout->addWidget(button, r, c0 + 3);
                out_.buttons.push_back(button);
            }
    }
    // The gap cell closing each column group but the last is at least 18 pixels wide. With 3
    // groups these are grid columns 4 and 9.
    for (int c = 1; c < columns; ++c)
        layout->setColumnMinimumWidth(c * kCellsPerColumn - 1, 18);
    // The first group's unit column also keeps 18 pixels, even when no row has a unit.
    layout->setColumnMinimumWidth(2, 18);
    return titled(node, body, parent);
}

QWidget* TabBuilder::grid(const LayoutNode& node, QWidget* parent)
{
    auto* body = new QWidget(parent);
    QGridLayout* layout = gridLayout(body, 1, 1);

    // Leaf columns with the groups above them, in order.
    struct Leaf {
        const LayoutNode* column;
        std::vector<const LayoutNode*> groups;
        int gridColumn = 0;
    };
    std::vector<Leaf> leaves;
    std::vector<const LayoutNode*> groupPath;
    // walk gathers GridColumn leaves depth-first, each with a copy of the GridGroup path above it,
    // outermost group first. It descends only into GridGroup children, so columns under any other
    // node type are not reached.
    std::function<void(const LayoutNode&)> walk = [&](const LayoutNode& parentNode) {
        for (const LayoutNode& child : parentNode.children) {
            if (child.type == NodeType::GridColumn) {
                leaves.push_back({&child, groupPath});
            } else if (child.type == NodeType::GridGroup) {
                groupPath.push_back(&child);
                walk(child);
                groupPath.pop_back();
            }
        }
    };
    walk(node);
    std::size_t depth = 0;
    bool columnTitles = false;
    for (const Leaf& leaf : leaves) {
        depth = std::max(depth, leaf.groups.size());
        columnTitles = columnTitles || !leaf.column->title.empty();
    }
    // There is one header row per group level, plus one for column titles if any leaf has a title.
    // Two group levels with titles give 3 header rows, so body row 0 is grid row 3.
    const int headerRows = static_cast<int>(depth) + (columnTitles ? 1 : 0);

    // Columns: 0 caption, 1 unit, then the leaves, with a gap between top-level groups.
    int nextColumn = 2;
    std::map<const LayoutNode*, std::pair<int, int>> span; // group -> first, last grid column
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        // A 6-pixel gap column goes between neighbouring leaves whose outermost groups differ. A
        // leaf without groups never gets one.
        if (i > 0 && depth > 0 && !leaves[i].groups.empty() && !leaves[i - 1].groups.empty() &&
            leaves[i].groups.front() != leaves[i - 1].groups.front()) {
            layout->setColumnMinimumWidth(nextColumn, 6);
            ++nextColumn;
        }
        leaves[i].gridColumn = nextColumn++;
        // span records, for each group on the path, the first and last grid column its leaves
        // take. If group A holds two leaves and group B one, the leaves take columns 2, 3 and 5,
        // with 4 as the gap, so A spans 2 to 3 and B spans 5 to 5.
        for (const LayoutNode* group : leaves[i].groups) {
            auto found = span.find(group);
            if (found == span.end())
                span[group] = {leaves[i].gridColumn, leaves[i].gridColumn};
            else
                found->second.second = leaves[i].gridColumn;
        }
    }

    // Maps a row key to its grid row below the headers, or to -1 when no row has that key.
    auto rowOf = [&](const std::string& key) {
        for (std::size_t r = 0; r < node.rows.size(); ++r)
            if (node.rows[r].key == key)
                return headerRows + static_cast<int>(r);
        return -1;
    };

    // Headings: group titles (with the inputs of the group that belong to no row), column titles.
    std::function<void(const LayoutNode&, int)> headings = [&](const LayoutNode& parentNode, int level) {
        for (const LayoutNode& child : parentNode.children) {
            if (child.type != NodeType::GridGroup)
                continue;
            // Each group's cell sits on the row of its nesting level and spans its leaves'
            // columns. A group with no leaves has no span entry, and operator[] gives it {0, 0}.
            const auto [first, last] = span[&child];
            auto* cell = new QWidget(body);
            fillBackground(cell, kGridHeading);
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(1, 2, 1, 2);
            cellLayout->setSpacing(2);
            // Top-level titles are bold only when groups nest. Every other title is a 7.5-point
            // caption that prefers the short title and wraps only when there is none. The tooltip
            // always holds the full title.
            const bool top = level == 0 && depth > 1;
            QLabel* title = top ? blockTitle(q(child.title), cell)
                                : caption(q(child.shortTitle.empty() ? child.title : child.shortTitle), cell);
            title->setAlignment(Qt::AlignCenter);
            title->setWordWrap(child.shortTitle.empty());
            if (!top) {
                QFont small = title->font();
                small.setPointSizeF(7.5);
                title->setFont(small);
            }
            title->setToolTip(q(child.title));
            cellLayout->addWidget(title);
            // An input of the group with no grid row sits inside the heading cell under the title,
            // 44 to 72 pixels wide.
            for (const LayoutNode& input : child.children)
                if (input.type == NodeType::Input && input.input.gridRow.empty()) {
                    QWidget* field = makeInput(input.input, cell, false);
                    field->setMinimumWidth(44);
                    field->setMaximumWidth(72);
                    cellLayout->addWidget(field, 0, Qt::AlignHCenter);
                }
            layout->addWidget(cell, level, first, 1, last - first + 1);
            headings(child, level + 1);
        }
    };
    headings(node, 0);
    // A grid heading goes in the caption and unit columns on header row level - 1, clamped to the
    // header rows. With 2 header rows, level 3 lands on row 1 and level 0 on row 0. The max keeps
    // the clamp's upper bound from falling below 0 when there are no header rows.
    for (const GridHeading& heading : node.headings) {
        auto* label = caption(q(heading.caption), body);
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        layout->addWidget(label, std::clamp(heading.level - 1, 0, std::max(0, headerRows - 1)), 0, 1, 2,
                          Qt::AlignLeft | Qt::AlignBottom);
    }
    // Column titles go on the last header row. A leaf with an empty title still gets a shaded
    // empty label there.
    if (columnTitles)
        for (const Leaf& leaf : leaves) {
            auto* label = caption(q(leaf.column->title), body);
            label->setAlignment(Qt::AlignCenter);
            fillBackground(label, kGridHeading);
            label->setContentsMargins(2, 1, 2, 1);
            layout->addWidget(label, headerRows - 1, leaf.gridColumn);
        }

    // Body rows: caption and unit.
    for (std::size_t r = 0; r < node.rows.size(); ++r) {
        const GridRow& row = node.rows[r];
        auto* label = caption(q(row.caption), body);
        label->setContentsMargins(3, 0, 6, 0);
        // A beige row shades only its caption; the cells follow their own field colours.
        if (row.colour == FieldColour::Beige)
            fillBackground(label, kBeigeField);
        label->setMinimumHeight(kFieldHeight);
        layout->addWidget(label, headerRows + static_cast<int>(r), 0);
        if (!row.unit.empty()) {
            auto* unit = caption(q(row.unit), body);
            QFont small = unit->font();
            small.setPointSizeF(7.5);
            unit->setFont(small);
            unit->setContentsMargins(0, 0, 4, 0);
            unit->setMinimumHeight(kFieldHeight);
            layout->addWidget(unit, headerRows + static_cast<int>(r), 1);
        }
    }

    // Inputs spanning a group on a named row.
    std::function<void(const LayoutNode&)> spanning = [&](const LayoutNode& parentNode) {
        // An input of a group that names a grid row goes on that row, across all the group's
        // columns.
        for (const LayoutNode& child : parentNode.children) {
            if (child.type != NodeType::GridGroup)
                continue;
            const auto [first, last] = span[&child];
            for (const LayoutNode& input : child.children)
                if (input.type == NodeType::Input && !input.input.gridRow.empty())
                    layout->addWidget(makeInput(input.input, body, false), rowOf(input.input.gridRow), first, 1,
                                      last - first + 1);
            spanning(child);
        }
    };
    spanning(node);

    // Column cells, top down from the column's first row.
    for (const Leaf& leaf : leaves) {
        // A column starts on its named start row, or else on the first body row. Every child moves
        // down one row, input or not, so a non-input child leaves an empty cell.
        int row = leaf.column->start.empty() ? headerRows : rowOf(leaf.column->start);
        SurfaceColumn surface{leaf.column->surface, {}};
        for (const LayoutNode& cell : leaf.column->children) {
            if (cell.type == NodeType::Input) {
                QWidget* widget = makeInput(cell.input, body, false);
                if (cell.input.kind == InputKind::CheckBox) {
                    layout->addWidget(widget, row, leaf.gridColumn, Qt::AlignCenter);
                } else {
                    widget->setFixedWidth(cell.input.width > 0 ? cell.input.width : kGridFieldWidth);
                    // The edit is treated as a QLineEdit here. Zero text margins leave the whole
                    // narrow cell to the digits.
                    static_cast<QLineEdit*>(widget)->setTextMargins(0, 0, 0, 0);
                    layout->addWidget(widget, row, leaf.gridColumn);
                }
                // cells holds the column's inputs top down, check boxes included.
                surface.cells.push_back(widget);
            }
            ++row;
        }
        // Only columns whose surface variable number is positive are registered for greying.
        if (surface.surface > 0)
            out_.surfaceColumns.push_back(std::move(surface));
    }
    for (const Leaf& leaf : leaves) {
        // The minimum width is the column's own, else the grid's, else 44 pixels.
        const int width = leaf.column->width > 0 ? leaf.column->width : node.width > 0 ? node.width : kGridFieldWidth;
        layout->setColumnMinimumWidth(leaf.gridColumn, width);
    }
    return titled(node, body, parent);
}

QWidget* TabBuilder::copyPicture(const LayoutNode& node, QWidget* parent)
{
    // Builds a tool button with the copy picture and the node title under it, and registers it in
    // copies. It sits in a holder 52 pixels wide whose 120-pixel top margin pushes it down.
    auto* button = new QToolButton(parent);
    button->setObjectName(q(node.name));
    button->setText(q(node.title));
    button->setIcon(QIcon(copyPixmap()));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setToolTip(q(node.hint));
    button->setCursor(Qt::PointingHandCursor);
    out_.copies.push_back({&node, button});
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 120, 0, 0);
    holder->setFixedWidth(52);
    // The button is moved into the holder, and the holder is what the caller lays out.
    button->setParent(holder);
    layout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignTop);
    return holder;
}

} // namespace kelvo
