#pragma once
// Builds the widgets of the quantity tabs from the description: framed sections, rows and
// stacks of lists and grids, every input with its object name ("ev_12", "cv_114", "lv_2"),
// the lock images of the groups, the "Détails" buttons and the copy picture. The builder
// connects nothing: the owner (TInputTabs) wires what it made.

#include "inputdescription.h"

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QString;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvo {

class TLockImage;
class TNumberEdit;

struct BuiltInput {
    const InputItem* item = nullptr;
    QWidget* widget = nullptr; // TNumberEdit (ev_, lv_) or QCheckBox (cv_)
};

// The inputs of a grid column whose surface variable greys them while it is 0.
struct SurfaceColumn {
    int surface = 0;
    std::vector<QWidget*> cells;
};

struct CopyPicture {
    const LayoutNode* node = nullptr;
    QToolButton* picture = nullptr;
};

struct BuiltTabs {
    std::vector<BuiltInput> inputs;
    std::vector<SurfaceColumn> surfaceColumns;
    std::vector<TLockImage*> lockImages;
    std::vector<CopyPicture> copies;
    std::vector<QPushButton*> buttons;
    std::map<std::string, std::vector<const InputItem*>> sectionInputs; // section title -> its inputs
};

class TabBuilder {
public:
    explicit TabBuilder(BuiltTabs& out) : out_(out) {}

    // Fills a page of the main page control (or of a sub-tab) with the node's content in a
    // scroll area; a tab made of pages gets its own page control "pc<tab name>".
    void buildPage(const LayoutNode& node, QWidget* page);
    QWidget* build(const LayoutNode& node, QWidget* parent);

    // One input, named and set up from its description, registered in the output.
    QWidget* makeInput(const InputItem& item, QWidget* parent, bool withCaption);
    // The two lock images of a group in a small strip (registered in the output).
    QWidget* lockPair(int group, QWidget* parent);
    // A caption label in the tabs' style.
    static QLabel* caption(const QString& text, QWidget* parent);

private:
    QWidget* section(const LayoutNode& node, QWidget* parent);
    QWidget* box(const LayoutNode& node, QWidget* parent, bool horizontal);
    QWidget* list(const LayoutNode& node, QWidget* parent);
    QWidget* grid(const LayoutNode& node, QWidget* parent);
    QWidget* copyPicture(const LayoutNode& node, QWidget* parent);
    QWidget* titled(const LayoutNode& node, QWidget* body, QWidget* parent);

    BuiltTabs& out_;
};

} // namespace kelvo
