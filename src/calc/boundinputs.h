#pragma once
// The inputs of the main window bound to variables, read from "saisies.xml" (shipped in
// data/). The core knows from it which variables have an input, without any widget.
//   <saisies><onglet nom="TS2" titre="Surfaces"><section titre="VOIRIE" groupe="2">
//     <saisie nom="ev_60" type="numerique"/> ... </section></onglet>
//   <onglet nom="TS7" titre="Serrurerie"><page titre="Portillons"><saisie .../></page>...
// Unknown attributes and elements are ignored, so captions and layout can be added.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

enum class InputKind {
    Numeric,  // "ev_<n>": edits variable n
    CheckBox, // "cv_<n>": variable n is 1 when ticked, 0 otherwise
    Link,     // "lv_<n>": edits the variable named by link entry n
};

struct BoundInput {
    std::string name;       // as written, e.g. "ev_60"
    InputKind kind = InputKind::Numeric;
    int number = 0;         // the variable (ev, cv) or the link entry (lv)
    std::string tab;        // component name of the tab, e.g. "TS2"
    std::string tabTitle;   // e.g. "Surfaces"
    std::string page;       // sub-tab title, empty when none
    std::string section;    // block title, empty when none
    std::string caption;    // full wording of the input (aide, else libelle), empty when none
    int group = 0;          // the block's lock group (groupe attribute), 0 when none
};

struct BoundInputs {
    std::vector<BoundInput> inputs; // in file order

    // Position (from 1) of the input with this name, letter case ignored; 0 when none.
    int find(std::string_view name) const;
};

// Throws kelvo::Error (French, naming the file) for a malformed file, an input name that
// is not "ev_", "cv_" or "lv_" followed by a number in range (variables 1..5000, link
// entries 1..10), a type that does not agree with the name, or a name given twice.
BoundInputs readBoundInputs(const std::string& path);
BoundInputs parseBoundInputs(std::string_view bytes, const std::string& fileName);

} // namespace kelvo
