#pragma once
// The schema of the "Voirie" tab as plain geometry: the palettes built from the element
// catalogue, the slots of the two schema rows (road surfaces and kerbs on top, networks below)
// with their companion inputs and labels, the registry that describes every picture
// (ListePropImg of TPropImg), the layout in pixels, the rebuild from the road-element table,
// the removals, and the user's actions on the schema: drops, widths and diameters.
//
// The widgets of src/ui/roads only mirror this model (one widget per slot, palette item and
// companion, placed where the model says) and forward the user's actions to it; kelvovrd-cli
// drives the same object with the same slot names, so every pixel rule and every refusal is
// the same from both and is tested without a window.
//
// Positions are pixels inside the scroll box sbSchemaVoirie (palette items: inside their panel).

#include "elementcatalogue.h"
#include "roadprofiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

class UserPort;

// The properties of one picture, a palette item or a slot.
struct TPropImg {
    std::string Famille;     // "Voirie", "Bordure", "Reseau"; empty for a slot that never held one
    std::string TypeElem;    // catalogue TYPE
    std::string Designation; // catalogue DESI
    double Largeur = 0.0;    // metres for a road surface in a top-row slot; pixels otherwise
    std::string NomSaisie;   // EdtDst<n> / ComboBoxDistReseau<n>
    std::string NomImage;
    std::string NomLibelle;  // LblDst<n> / LblDistReseau<n>
    std::string Profil;      // key of the profile of the element held; empty for palette items

    bool operator==(const TPropImg&) const = default;
};

// Pairs (component name, TPropImg) in the order added, never sorted; looked up by name without
// regard to letter case, the first pair of a name winning.
class ListePropImg {
public:
    TPropImg* find(std::string_view name);
    const TPropImg* find(std::string_view name) const;
    void add(std::string name, TPropImg properties);
    // Removes every pair of that name.
    void remove(std::string_view name);
    const std::vector<std::pair<std::string, TPropImg>>& pairs() const { return pairs_; }
    std::vector<std::pair<std::string, TPropImg>>& pairs() { return pairs_; }

private:
    std::vector<std::pair<std::string, TPropImg>> pairs_;
};

struct SchemaRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = false;

    int right() const { return left + width; }
    bool operator==(const SchemaRect&) const = default;
};

enum class SlotRow { Top, Bottom };

// A slot: a picture (imgDst<n> on top, ImgDistReseau<n> below) and its companions.
struct SchemaSlot {
    SlotRow row = SlotRow::Top;
    int n = 0;               // the number in the names
    std::string name;        // imgDst<n> / ImgDistReseau<n>
    int number = 0;          // 0 while empty (the only state that accepts a drop)
    std::string pictureType; // the catalogue TYPE whose picture is shown; empty: no picture
    SchemaRect picture;
    bool stretched = true;   // stretched to the rectangle, else centred in it

    std::string inputName;   // EdtDst<n> (width) / ComboBoxDistReseau<n> (diameter)
    SchemaRect input;
    std::string inputText;   // the width input's text
    std::vector<std::string> choices; // the diameter choice's items
    int choice = -1;         // the item selected

    std::string labelName;   // LblDst<n> / LblDistReseau<n>
    SchemaRect label;
    std::string caption;
    std::string hint;

    std::string unitName;    // LblMEdtDst<n> ("m", top row only)
    SchemaRect unit;

    bool operator==(const SchemaSlot&) const = default;
};

// How a palette item's label text stands in its rectangle.
enum class LabelPlacement { Top, Bottom, CentredVertically };

// A palette item: "Composant" + TYPE, draggable, with its label.
struct PaletteItem {
    std::string name;
    std::string type;
    std::string family;
    std::string panel;       // panVoirie, panTb ... panCCg, panReseau; empty: in no panel
    int number = 0;          // > 0
    SchemaRect picture;
    SchemaRect label;
    std::string caption;
    LabelPlacement placement = LabelPlacement::Top;
    bool stretched = true;   // network items are centred
};

// Sizes of the companions (the form's fonts).
struct SchemaMetrics {
    static constexpr int kScrollBoxWidth = 778;
    static constexpr int kScrollBoxHeight = 265;
    static constexpr int kPixelsPerMetre = 50;
    static constexpr int kInputWidth = 30;
    static constexpr int kInputHeight = 21;
    static constexpr int kUnitWidth = 12;
    static constexpr int kUnitHeight = 13;
    static constexpr int kLabelHeight = 13;
    static constexpr int kChoiceWidth = 50;
    static constexpr int kChoiceHeight = 21;
    static constexpr int kPaletteWidth = 161;
};

// The outcome of a text typed into a width input.
struct WidthEntry {
    enum class Outcome { Accepted, Required, BelowMinimum, Incorrect };
    Outcome outcome = Outcome::Incorrect;
    double value = 0.0;
    std::string text; // accepted: the text with "," replaced by "."
};
// One to three digits, optionally "," or "." and one or two digits; 0.10 m at least.
WidthEntry checkRoadWidth(std::string_view text);
// The message of a refused width ("La longueur d'une voirie est obligatoire", ...).
const char* roadWidthMessage(WidthEntry::Outcome outcome);

// The captions the catalogue gives the road and pavement columns of the "Surfaces" tab:
// (label name "Lab60".."Lab65", "Lab72".."Lab76", caption with "_" as "\r\n"), in catalogue
// order. Throws kelvo::Error when the 2nd and 3rd characters of a road-surface TYPE are not a
// number.
std::vector<std::pair<std::string, std::string>> roadSurfaceCaptions(const std::vector<TypFamRow>& catalogue);

// The number formed by the two characters after the "V" of a TYPE ("V62" gives 62); -1 when
// they are not digits.
int roadTypeNumber(std::string_view type);

class RoadSchema : public RoadProfilesListener {
public:
    // Builds the palettes from the catalogue and the two first slots. Becomes the listener of
    // `profiles`.
    RoadSchema(RoadProfiles& profiles, const std::vector<TypFamRow>& catalogue, UserPort& port);
    ~RoadSchema() override;
    RoadSchema(const RoadSchema&) = delete;
    RoadSchema& operator=(const RoadSchema&) = delete;

    // ---- Palettes ----------------------------------------------------------------------------

    const std::vector<PaletteItem>& paletteItems() const { return palette_; }
    const PaletteItem* paletteItem(std::string_view name) const;
    // The palette item a stored TYPE is drawn from: "Composant" + TYPE, or for a diameter
    // variant the item of its network kind. nullptr when the catalogue has none.
    const PaletteItem* paletteItemOfType(const std::string& type) const;
    // Heights of the palette panels (the form gives panVoirie's; the others take it).
    void setPaletteHeight(int height) { paletteHeight_ = height; }
    int paletteHeight() const { return paletteHeight_; }

    // The family buttons: "Voirie", "Bordure" or "Reseau" (FamilleCourante; empty counts as
    // "Voirie") and the panel shown.
    void chooseFamily(const std::string& family);
    // The click zones of the kerb panels.
    void chooseKerbMaterial(bool granite);
    const std::string& currentFamily() const { return FamilleCourante_; }
    const std::string& shownPanel() const { return shownPanel_; }

    // ---- Slots -------------------------------------------------------------------------------

    // Every slot, in creation order (imgDst1 and ImgDistReseau1 first).
    const std::vector<SchemaSlot>& schemaSlots() const { return slots_; }
    const SchemaSlot* slot(std::string_view name) const;
    const ListePropImg& properties() const { return ListePropImg_; }
    // The first empty slot of a row in creation order (the one drops land on).
    const SchemaSlot* emptySlot(SlotRow row) const;
    // The slot showing a row of the table (its IMAGE); nullptr when none.
    const SchemaSlot* slotOfElement(int id) const;

    // The drop hints of the two rows (imgGlisseV / txtglisseV, imgGlisseR / txtglisseR).
    bool topHintShown() const { return topHint_; }
    bool bottomHintShown() const { return bottomHint_; }
    // The background picture BackgroundSbSchema (left 0, top 0, scroll-box height).
    int backgroundWidth() const { return backgroundWidth_; }
    // The scroll box: its width (the window gives it), the width of what it holds, and whether
    // that needs a horizontal scroll bar.
    void setScrollBoxWidth(int width) { scrollBoxWidth_ = width; }
    int scrollBoxWidth() const { return scrollBoxWidth_; }
    int contentWidth() const;
    bool horizontalScrollBarShown() const { return contentWidth() > scrollBoxWidth_; }

    // ---- Layout, rebuild, removals -----------------------------------------------------------

    // RedessineSchema: the selected profile's pictures from left to right, the others hidden,
    // empty slots at the end of their row (one made when a row has none), the background.
    void layOut();
    // The layout, and a second time when a horizontal scroll bar shows after the first.
    void layOutTwiceIfScrolling();
    // LoadGraphicsFromProfils: every slot removed, then one per row of the table in ID order;
    // laid out when there was a row.
    void rebuild();
    // SupprimeComposantSchema: every slot freed but the two first, which are reset.
    void removeAllSlots();
    // SupprimeComposantSchemaParProfil: the slots of a profile.
    void removeProfileSlots(const std::string& key);

    // ---- User actions ------------------------------------------------------------------------

    // The drag-over test: a palette item over an empty slot.
    bool acceptsDrop(std::string_view itemName, std::string_view slotName) const;
    // A palette item dropped on a slot: the length and family checks with their messages, the
    // slot filled, the element's row created (its pass and the full recalculation), the layout.
    // False when refused (nothing placed).
    bool drop(std::string_view itemName, std::string_view slotName);

    // The width input EdtDst<n>: entered (LargeurAvantSaisie noted), then left with its text.
    // Nothing happens unless the text was edited and its value differs from the one noted.
    // False when the text was refused (message shown, the stored width shown again).
    void widthEntered(int n);
    bool widthLeft(int n, const std::string& text, bool editedByUser);
    // A diameter chosen in ComboBoxDistReseau<n> (one of its items): LARG and, for the water
    // networks, TYPE follow. False when the slot has no such item.
    bool diameterChosen(int n, const std::string& text);

    // RoadProfilesListener.
    void profileSelected() override;
    void profileDeleted(const std::string& key) override;
    void profilesLoaded() override;

private:
    enum class SlotKind { Input, Choice };

    SchemaSlot* findSlot(std::string_view name);
    SchemaSlot& firstSlot(SlotRow row);
    void buildPalettes();
    void resetFirstSlot(SchemaSlot& slot);
    SchemaSlot& makeSlot(SlotRow row, int n);
    int nextSlotNumber(int lastVisited, SlotRow row) const;
    void layOutTop(SchemaSlot& slot, TPropImg& properties, const SchemaSlot& reference,
                   const TPropImg& referenceProperties);
    void layOutBottom(SchemaSlot& slot, const TPropImg& properties);
    void fillChoice(SchemaSlot& slot, const std::string& designation, const std::string& selected);
    void setNetworkLabel(SchemaSlot& slot, const std::string& designation);
    std::string surfaceCaption(const std::string& designation) const;
    void addImage(SlotKind kind, const RoadElementRow& row, int height, double width);
    void fillFirstSlot(SchemaSlot& slot, const RoadElementRow& row);
    bool addElement(TPropImg& properties, SchemaSlot& slot);

    RoadProfiles& profiles_;
    const std::vector<TypFamRow>& catalogue_;
    UserPort& port_;

    std::vector<PaletteItem> palette_;
    std::vector<std::pair<std::string, std::string>> itemOfType_; // TYPE -> palette item name
    int paletteHeight_ = 0;
    std::string FamilleCourante_;
    std::string shownPanel_ = "panVoirie";

    std::vector<SchemaSlot> slots_;
    ListePropImg ListePropImg_;
    bool topHint_ = true;
    bool bottomHint_ = true;
    int backgroundWidth_ = SchemaMetrics::kScrollBoxWidth;
    int scrollBoxWidth_ = SchemaMetrics::kScrollBoxWidth;
    double LargeurAvantSaisie_ = 0.0;
};

} // namespace kelvo
