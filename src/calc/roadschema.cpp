/*
 * Draws the road schema as a top row of picture slots for surfaces and kerbs and a bottom row for
 * networks. It builds them from the catalogue palette and from the RoadProfiles rows. Each slot is
 * paired by name in ListePropImg_ with a TPropImg holding the family, type, designation, width and
 * profile it shows; names match ignoring ASCII case. A drop onto an empty slot fills the slot and
 * its pair and posts a new row, restoring both when the post is refused; width and diameter edits
 * change the stored rows through RoadProfiles. layOut() places the selected profile's slots left
 * to right, hides the others and keeps one empty slot at the end of each row, creating it when
 * missing.
 */
#include "roadschema.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/userport.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace kelvo {

namespace {

using M = SchemaMetrics;

const char* const kTopPrefix = "imgDst";
const char* const kBottomPrefix = "ImgDistReseau";
const char* const kLengthRequired = "Renseigner une longueur";
const char* const kNetworkRowOnly = "Déposer cet élément dans la zone Réseau";
const char* const kTopRowOnly = "Déposer cet élément dans la zone prévue";

// The first slots as laid out in the form.
constexpr SchemaRect kFirstTopPicture{15, 23, 705, 89, true};
constexpr SchemaRect kFirstTopInput{15, 77, M::kInputWidth, M::kInputHeight, false};
constexpr SchemaRect kFirstBottomPicture{15, 128, 705, 113, true};
constexpr SchemaRect kFirstBottomChoice{15, 216, M::kChoiceWidth, M::kChoiceHeight, false};

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so text shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Only ASCII letters are folded: "IMGDST1" matches "imgDst1", but accented letters must match
    // exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    // Each step passes one lead byte and then every continuation byte (10xxxxxx), so "Béton" cut
    // to 3 characters gives "Bét", four bytes.
    std::size_t at = 0;
    for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so a replacement containing the pattern is not
    // scanned again; "A_B" with "_" to "\r\n" gives "A\r\nB".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "EP", "EU" and "AEP" networks offer a choice of diameters.
bool hasDiameters(std::string_view designation)
{
    return startsWith(designation, "EP") || startsWith(designation, "EU") || startsWith(designation, "AEP");
}

// The number in a slot name after its row's prefix; 0 when there is none.
int slotNumberOf(std::string_view name, std::string_view prefix)
{
    if (!startsWith(name, prefix) || name.size() == prefix.size())
        return 0;
    const std::optional<long long> n = parseInteger(name.substr(prefix.size()));
    // Rejects signs, blanks and numbers outside 1..1000000: "imgDst12" gives 12, while "imgDst+3"
    // and "imgDst0" give 0.
    if (!n || *n < 1 || *n > 1000000 || name.substr(prefix.size()).find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return static_cast<int>(*n);
}

// Width in pixels of a road surface: 50 per metre, truncated. Widths are typed with at most two
// decimals, so a product just below a whole number (2.3 x 50) is that number.
int surfacePixels(double metres)
{
    // Otherwise the fraction is dropped: 3.45 m gives 172 px.
    return static_cast<int>(std::trunc(metres * M::kPixelsPerMetre + 1e-7));
}

} // namespace

// ---- ListePropImg ----------------------------------------------------------------------------------

TPropImg* ListePropImg::find(std::string_view name)
{
    // Returns the first matching pair; add() accepts duplicate names, so later pairs of the same
    // name are never found here.
    for (auto& [key, properties] : pairs_)
        if (sameNameIgnoringCase(key, name))
            return &properties;
    return nullptr;
}

const TPropImg* ListePropImg::find(std::string_view name) const
{
    return const_cast<ListePropImg*>(this)->find(name);
}

void ListePropImg::add(std::string name, TPropImg properties)
{
    pairs_.emplace_back(std::move(name), std::move(properties));
}

void ListePropImg::remove(std::string_view name)
{
    // Removes every pair of that name, duplicates included.
    std::erase_if(pairs_, [name](const auto& pair) { return sameNameIgnoringCase(pair.first, name); });
}

// ---- Free helpers ----------------------------------------------------------------------------------

WidthEntry checkRoadWidth(std::string_view typed)
{
    // One to three whole digits with one or two decimals after a comma or point: "2,5" and "12.25"
    // pass, "1234" and "2.125" are Incorrect.
    static const std::regex decimalForm("[0-9]{1,3}[,.][0-9]{1,2}");
    static const std::regex wholeForm("[0-9]{1,3}");
    const std::string text(trimBlanks(typed));
    WidthEntry entry;
    if (text.empty()) {
        entry.outcome = WidthEntry::Outcome::Required;
        return entry;
    }
    if (std::regex_match(text, decimalForm) || std::regex_match(text, wholeForm)) {
        // The comma becomes a point for parseDecimal; "0,05" and "0" then fall under the 0.1
        // minimum.
        entry.text = replaceAll(text, ",", ".");
        entry.value = parseDecimal(entry.text).value_or(0.0);
        entry.outcome = entry.value < 0.1 ? WidthEntry::Outcome::BelowMinimum : WidthEntry::Outcome::Accepted;
        return entry;
    }
    entry.outcome = WidthEntry::Outcome::Incorrect;
    return entry;
}

const char* roadWidthMessage(WidthEntry::Outcome outcome)
{
    switch (outcome) {
    case WidthEntry::Outcome::Required:
        return "La longueur d'une voirie est obligatoire";
    case WidthEntry::Outcome::BelowMinimum:
        return "La longueur minimum autorisée est de 0.10 m";
    case WidthEntry::Outcome::Incorrect:
        return "La longueur d'une voirie est incorrecte";
    case WidthEntry::Outcome::Accepted:
        break;
    }
    // Accepted has no message: an empty string.
    return "";
}

int roadTypeNumber(std::string_view type)
{
    // Reads the second and third characters as two digits: "V61" gives 61, "V2400" gives 24, "V6"
    // gives -1.
    if (type.size() < 3 || type[1] < '0' || type[1] > '9' || type[2] < '0' || type[2] > '9')
        return -1;
    return (type[1] - '0') * 10 + (type[2] - '0');
}

std::vector<std::pair<std::string, std::string>> roadSurfaceCaptions(const std::vector<TypFamRow>& catalogue)
{
    std::vector<std::pair<std::string, std::string>> captions;
    for (const TypFamRow& row : catalogue) {
        if (row.FAMI != "Voirie")
            continue;
        const int n = roadTypeNumber(row.TYPE);
        // A surface type without two digits there stops the whole list with an Error quoting those
        // characters (fewer when TYPE is shorter).
        if (n < 0)
            throw Error("'" + row.TYPE.substr(std::min<std::size_t>(1, row.TYPE.size()), 2) +
                        "' n'est pas une valeur entière correcte");
        // Only types 60–65 and 72–76 with a label get a caption, keyed "Lab" plus the number, with
        // each "_" turned into a line break.
        if (((n >= 60 && n <= 65) || (n >= 72 && n <= 76)) && !row.LABEL.empty())
            captions.emplace_back("Lab" + std::to_string(n), replaceAll(row.LABEL, "_", "\r\n"));
    }
    return captions;
}

// ---- Construction and palettes ---------------------------------------------------------------------

RoadSchema::RoadSchema(RoadProfiles& profiles, const std::vector<TypFamRow>& catalogue, UserPort& port)
    : profiles_(profiles), catalogue_(catalogue), port_(port)
{
    // The palette is built before the first slots, which both go into the same registry. The slots
    // imgDst1 and ImgDistReseau1 created here are never erased, only reset, so firstSlot() can
    // dereference them.
    buildPalettes();
    SchemaSlot& top = makeSlot(SlotRow::Top, 1);
    top.picture = kFirstTopPicture;
    top.input = kFirstTopInput;
    top.label = {15, 50, kFirstTopPicture.width, M::kLabelHeight, false};
    SchemaSlot& bottom = makeSlot(SlotRow::Bottom, 1);
    bottom.picture = kFirstBottomPicture;
    bottom.input = kFirstBottomChoice;
    bottom.label = {15, 0, kFirstBottomPicture.width, M::kLabelHeight, false};
    profiles_.setListener(this);
}

RoadSchema::~RoadSchema()
{
    // RoadProfiles falls back to its quiet listener, so it never calls a destroyed schema.
    profiles_.setListener(nullptr);
}

void RoadSchema::buildPalettes()
{
    // One pass over the catalogue in order, with running counters per family: surface lines, kerbs
    // within their group, and network items with their running top.
    int surfaceLine = 0;
    int kerbCount = 0;
    std::string kerbGroup;
    bool firstKerb = true;
    int networkItems = 0;
    int networkTop = 0;
    std::string networkKind;
    bool firstNetwork = true;
    std::string lastItem;
    for (const TypFamRow& row : catalogue_) {
        PaletteItem item;
        item.name = "Composant" + row.TYPE;
        item.type = row.TYPE;
        item.family = row.FAMI;
        bool made = false;
        if (row.FAMI == "Voirie") {
            item.panel = "panVoirie";
            item.number = surfaceLine + 1;
            item.picture = {10, 20 + 15 * surfaceLine, 44, 11, true};
            item.label = {64, item.picture.top, M::kPaletteWidth - 64, 13, true};
            item.caption = replaceAll(row.LABEL, "_", " ");
            // V65 and V76 take three lines, so the next surface item starts 45 px lower instead of
            // 15.
            surfaceLine += (row.TYPE == "V65" || row.TYPE == "V76") ? 3 : 1;
            made = true;
        } else if (row.FAMI == "Bordure") {
            const std::size_t space = row.DESI.find(' ');
            const std::string code = row.DESI.substr(0, space);
            const std::string material = space == std::string::npos ? std::string() : row.DESI.substr(space + 1);
            // A code starting with "C" groups by two characters, others by one: "CS2 Beton" gives
            // group "CS" and material "Beton".
            const std::string group = code.substr(0, startsWith(code, "C") ? 2 : 1);
            // The count restarts with each new group, so each group's pictures stack at tops 2,
            // 23, 44 and so on.
            if (firstKerb || group != kerbGroup)
                kerbCount = 0;
            firstKerb = false;
            kerbGroup = group;
            item.number = kerbCount + 1;
            item.picture = {10, 2 + 21 * kerbCount, 21, 19, true};
            item.label = {36, item.picture.top, 40, 19, true};
            item.caption = code;
            item.placement = LabelPlacement::Bottom;
            ++kerbCount;
            static const char* const kGroups[] = {"T", "A", "P", "I", "CS", "CC"};
            // Only Beton or Granit kerbs of the six listed groups get a panel, named "pan" + group
            // + "b" or "g"; the others keep the default panel.
            const char* suffix = material == "Beton" ? "b" : material == "Granit" ? "g" : nullptr;
            if (suffix && std::find(std::begin(kGroups), std::end(kGroups), group) != std::end(kGroups))
                item.panel = "pan" + group + suffix;
            made = true;
        } else if (row.FAMI == "Reseau") {
            const std::string kind = row.DESI.substr(0, 2);
            // Only the first row of each two-character kind makes an item; later rows of that kind
            // only record pairs under it, so "EP 300" then "EP 400" make one item.
            if (firstNetwork || kind != networkKind) {
                int height = 12;
                item.caption = row.DESI;
                if (startsWith(row.DESI, "EU")) {
                    height = 24;
                    item.caption = "Eaux usées";
                } else if (startsWith(row.DESI, "EP")) {
                    height = 42;
                    item.caption = "Eaux pluviales";
                } else if (startsWith(row.DESI, "AEP")) {
                    height = 16;
                    item.caption = "Eau potable";
                }
                // EDF gets an extra 15 px gap above it.
                if (row.DESI == "EDF")
                    networkTop += 15;
                item.panel = "panReseau";
                item.number = networkItems + 1;
                item.picture = {10, networkTop + 10, 42, height, true};
                item.label = {57, item.picture.top, M::kPaletteWidth - 57, height, true};
                item.placement = LabelPlacement::CentredVertically;
                item.stretched = false;
                ++networkItems;
                // The next network item starts 10 px below this one: an EU item (24 px) at top 10
                // puts the next at top 44.
                networkTop += height + 10;
                made = true;
            }
            firstNetwork = false;
            networkKind = kind;
        } else {
            continue;
        }
        if (made) {
            lastItem = item.name;
            palette_.push_back(std::move(item));
        }
        if (lastItem.empty())
            continue;
        // A network kind is described by its first row: the variants' pairs are never found first.
        ListePropImg_.add(lastItem, {row.FAMI, row.TYPE, row.DESI, 0.0, {}, lastItem, {}, {}});
        // Maps each catalogue type to the item it falls under, so variant types resolve to their
        // kind's item.
        itemOfType_.emplace_back(row.TYPE, lastItem);
    }
}

const PaletteItem* RoadSchema::paletteItem(std::string_view name) const
{
    for (const PaletteItem& item : palette_)
        if (sameNameIgnoringCase(item.name, name))
            return &item;
    return nullptr;
}

const PaletteItem* RoadSchema::paletteItemOfType(const std::string& type) const
{
    // A type with its own item wins; otherwise the item recorded for its kind, e.g. a later EP
    // diameter type gives the first EP row's item.
    if (const PaletteItem* own = paletteItem("Composant" + type))
        return own;
    for (const auto& [rowType, item] : itemOfType_)
        if (rowType == type)
            return paletteItem(item);
    return nullptr;
}

void RoadSchema::chooseFamily(const std::string& family)
{
    FamilleCourante_ = family;
    if (family == "Bordure")
        shownPanel_ = "panBordureBeton";
    else if (family == "Reseau")
        shownPanel_ = "panReseau";
    else
        shownPanel_ = "panVoirie";
}

void RoadSchema::chooseKerbMaterial(bool granite)
{
    shownPanel_ = granite ? "panBordureGranite" : "panBordureBeton";
}

// ---- Slots ---------------------------------------------------------------------------------------

SchemaSlot* RoadSchema::findSlot(std::string_view name)
{
    for (SchemaSlot& s : slots_)
        if (sameNameIgnoringCase(s.name, name))
            return &s;
    return nullptr;
}

const SchemaSlot* RoadSchema::slot(std::string_view name) const
{
    return const_cast<RoadSchema*>(this)->findSlot(name);
}

SchemaSlot& RoadSchema::firstSlot(SlotRow row)
{
    // Dereferenced without a check: the constructor creates both first slots and removals only
    // reset them.
    return *findSlot(row == SlotRow::Top ? "imgDst1" : "ImgDistReseau1");
}

const SchemaSlot* RoadSchema::emptySlot(SlotRow row) const
{
    // number 0 marks an empty slot; the first in slots_ order wins.
    for (const SchemaSlot& s : slots_)
        if (s.row == row && s.number == 0)
            return &s;
    return nullptr;
}

const SchemaSlot* RoadSchema::slotOfElement(int id) const
{
    const RoadElementRow* row = profiles_.row(id);
    return row ? slot(row->IMAGE) : nullptr;
}

// A slot with its companions' names, and its pair in the registry.
SchemaSlot& RoadSchema::makeSlot(SlotRow row, int n)
{
    // Bottom slots get no unit name or unit rectangle.
    SchemaSlot s;
    s.row = row;
    s.n = n;
    const std::string number = std::to_string(n);
    if (row == SlotRow::Top) {
        s.name = kTopPrefix + number;
        s.inputName = "EdtDst" + number;
        s.labelName = "LblDst" + number;
        s.unitName = "LblMEdtDst" + number;
        s.unit = {0, 0, M::kUnitWidth, M::kUnitHeight, false};
        s.stretched = true;
    } else {
        s.name = kBottomPrefix + number;
        s.inputName = "ComboBoxDistReseau" + number;
        s.labelName = "LblDistReseau" + number;
        s.stretched = false;
    }
    // Only heights are set here; callers place left and top.
    s.input.height = row == SlotRow::Top ? M::kInputHeight : M::kChoiceHeight;
    s.label.height = M::kLabelHeight;
    TPropImg properties;
    properties.NomSaisie = s.inputName;
    properties.NomImage = s.name;
    properties.NomLibelle = s.labelName;
    // The pair holds only the names until a drop or a rebuild fills it.
    ListePropImg_.add(s.name, properties);
    slots_.push_back(std::move(s));
    // A reference into slots_ that the next makeSlot can invalidate when the vector grows.
    return slots_.back();
}

// Slots are numbered from the last one visited; a number whose name is already taken in the row
// (possible once a project has been rebuilt in identifier order) moves on to the next free one.
int RoadSchema::nextSlotNumber(int lastVisited, SlotRow row) const
{
    // Example: last visited 3 with imgDst4 already present gives 5.
    int n = lastVisited + 1;
    const std::string prefix = row == SlotRow::Top ? kTopPrefix : kBottomPrefix;
    while (slot(prefix + std::to_string(n)))
        ++n;
    return n;
}

int RoadSchema::contentWidth() const
{
    // Starts from the background width and takes the right edge of every visible rectangle of
    // every slot.
    int width = backgroundWidth_;
    for (const SchemaSlot& s : slots_)
        for (const SchemaRect* r : {&s.picture, &s.input, &s.label, &s.unit})
            if (r->visible)
                width = std::max(width, r->right());
    return width;
}

// ---- Layout --------------------------------------------------------------------------------------

void RoadSchema::layOutTop(SchemaSlot& s, TPropImg& p, const SchemaSlot& reference, const TPropImg& referenceProperties)
{
    const std::string& referenceFamily = referenceProperties.Famille;
    if (p.Famille == "Voirie") {
        const int n = roadTypeNumber(p.TypeElem);
        // Types 60–65 draw 20 px high and, beside a kerb reference, sit with their top 11 px above
        // the reference's bottom.
        const bool heavy = n >= 60 && n <= 65;
        if (heavy)
            s.picture.height = 20;
        s.picture.width = surfacePixels(p.Largeur);
        s.stretched = true;
        if (referenceFamily == "Voirie")
            s.picture.top = reference.picture.top;
        else if (referenceFamily == "Bordure")
            s.picture.top = reference.picture.top + reference.picture.height - (heavy ? 11 : s.picture.height);
        s.input.visible = true;
        s.input.left = s.picture.left;
        s.inputText = formatShortest(p.Largeur);
        // Input and unit, with a 5 px gap, are centred under the picture only when it is wider: a
        // 150 px picture with 60 px of companions starts the input 45 px in.
        const int companions = s.input.width + s.unit.width + 5;
        if (companions < s.picture.width)
            s.input.left = s.picture.left + (s.picture.width - companions) / 2;
        s.unit.visible = true;
        s.unit.left = s.input.left + s.input.width + 5;
        s.unit.top = s.input.top + (s.input.height - s.unit.height) / 2;
        s.label = {s.picture.left, 50, s.picture.width, s.label.height, true};
    } else {
        s.picture.width = 21;
        s.picture.height = 19;
        s.stretched = false;
        // The kerb pair's width is set to 21, its picture width.
        p.Largeur = 21;
        if (referenceFamily == "Voirie") {
            const int n = roadTypeNumber(referenceProperties.TypeElem);
            // Beside a 60–65 reference, the kerb's bottom sits 11 px below the reference's top;
            // beside other surfaces the bottoms align.
            s.picture.top = n >= 60 && n <= 65 ? reference.picture.top - s.picture.height + 11
                                               : reference.picture.top + reference.picture.height - s.picture.height;
        } else if (referenceFamily == "Bordure") {
            s.picture.top = reference.picture.top;
        }
        s.input.visible = false;
        s.inputText = "1";
        s.input.left = s.picture.left;
        s.label = {s.picture.left, 0, s.picture.width, s.label.height, true};
    }
}

void RoadSchema::layOutBottom(SchemaSlot& s, const TPropImg& p)
{
    const std::string& d = p.Designation;
    // Fixed sizes by designation prefix; "AEP" does not start with "EP", so the order of tests
    // matters only for "EP" and "EU".
    if (startsWith(d, "EP"))
        s.picture = {s.picture.left, 140, 54, 42, true};
    else if (startsWith(d, "EU"))
        s.picture = {s.picture.left, 140, 54, 24, true};
    else if (startsWith(d, "AEP"))
        s.picture = {s.picture.left, 130, 54, 16, true};
    else
        s.picture = {s.picture.left, 120, 32, 12, true};
    // The label sits 5 px under the picture, and a diameter chooser 5 px under the label.
    s.label = {s.picture.left, s.picture.top + s.picture.height + 5, s.picture.width, s.label.height, true};
    if (hasDiameters(d)) {
        s.input.visible = true;
        s.input.left = s.picture.left + 2;
        s.input.top = s.label.top + s.label.height + 5;
    } else {
        s.input.visible = false;
    }
}

void RoadSchema::layOut()
{
    const std::string key = profiles_.selectedKey();
    // Hints stay on until a slot of the selected profile is found in that row.
    topHint_ = true;
    bottomHint_ = true;
    int x = 15;
    int xBottom = 15;
    int topRight = 0;
    int bottomRight = 0;
    bool topEmpty = false;
    bool bottomEmpty = false;
    int lastVisited = 0;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SchemaSlot& s = slots_[i];
        lastVisited = s.n;
        const bool top = s.row == SlotRow::Top;
        // Empty slots are placed at the cursor without advancing it, and mark the row as already
        // having its trailing empty slot.
        if (s.number == 0) {
            s.picture.left = top ? x : xBottom;
            s.picture.visible = true;
            (top ? topEmpty : bottomEmpty) = true;
            continue;
        }
        TPropImg* p = ListePropImg_.find(s.name);
        // Slots of other profiles, or without a pair, are hidden with all their companions.
        if (!p || p->Profil != key) {
            s.picture.visible = false;
            s.input.visible = false;
            s.label.visible = false;
            if (top)
                s.unit.visible = false;
            continue;
        }
        s.picture.visible = true;
        if (top) {
            topHint_ = false;
            s.picture.left = x;
            // The reference is always the first top slot, even when it is empty or belongs to
            // another profile.
            const SchemaSlot& reference = firstSlot(SlotRow::Top);
            layOutTop(s, *p, reference, *ListePropImg_.find(reference.name));
            // The cursor moves one past the right edge, so pictures follow each other with a 1 px
            // gap.
            if (s.picture.right() > x)
                x = s.picture.right() + 1;
            topRight = s.picture.right();
        } else {
            bottomHint_ = false;
            s.picture.left = xBottom;
            layOutBottom(s, *p);
            if (s.picture.right() > xBottom)
                xBottom = s.picture.right() + 1;
            bottomRight = s.picture.right();
        }
    }
    // count was fixed before the loop, so slots created below are not visited; their numbers
    // follow the last slot visited.
    const int createdFrom = lastVisited;
    if (!topEmpty) {
        // Copied, not referenced: makeSlot's push_back may move slots_.
        const SchemaSlot first = firstSlot(SlotRow::Top);
        SchemaSlot& s = makeSlot(SlotRow::Top, nextSlotNumber(createdFrom, SlotRow::Top));
        const int left = x + 5;
        // The new slot starts 5 px after the cursor and fills the rest of the scroll box, at least
        // 100 px: a box of 800 with x at 600 gives 195.
        s.picture = {left, first.picture.top, std::max(scrollBoxWidth_ - left, 100), 100, true};
        s.stretched = true;
        s.input = {x + 1, first.input.top, M::kInputWidth, M::kInputHeight, false};
        s.label = {left, 50, s.picture.width, M::kLabelHeight, false};
        s.unit = {0, 0, M::kUnitWidth, M::kUnitHeight, false};
        topRight = s.picture.right();
    }
    if (!bottomEmpty) {
        const SchemaSlot first = firstSlot(SlotRow::Bottom);
        SchemaSlot& s = makeSlot(SlotRow::Bottom, nextSlotNumber(createdFrom, SlotRow::Bottom));
        const int left = xBottom + 5;
        s.picture = {left, first.picture.top, std::max(scrollBoxWidth_ - left, 100), 100, true};
        s.stretched = false;
        s.input = {left, first.input.top, M::kChoiceWidth, M::kChoiceHeight, false};
        s.label = {left, 0, s.picture.width, M::kLabelHeight, false};
        bottomRight = s.picture.right();
    }
    // The scroll-box width when both rows end inside it, otherwise twice the wider row's end: rows
    // ending at 900 and 400 in an 800 box give 1800.
    backgroundWidth_ = scrollBoxWidth_ > topRight && scrollBoxWidth_ > bottomRight
                           ? scrollBoxWidth_
                           : 2 * std::max(topRight, bottomRight);
}

void RoadSchema::layOutTwiceIfScrolling()
{
    layOut();
    // The second pass runs only when the horizontal scroll bar shows after the first.
    if (horizontalScrollBarShown())
        layOut();
}

// ---- Removals ------------------------------------------------------------------------------------

void RoadSchema::resetFirstSlot(SchemaSlot& s)
{
    s.pictureType.clear();
    s.number = 0;
    // Back to the empty form sizes, 50 px narrower than the scroll box; its pair is left as is,
    // which layOut ignores since number is 0.
    s.picture.height = s.row == SlotRow::Top ? 89 : 113;
    s.picture.width = scrollBoxWidth_ - 50;
    s.picture.visible = true;
    s.input.visible = false;
    s.caption.clear();
    s.hint.clear();
    if (s.row == SlotRow::Top) {
        s.inputText.clear();
        s.unit.visible = false;
        topHint_ = true;
    } else {
        bottomHint_ = true;
    }
}

void RoadSchema::removeAllSlots()
{
    // Walks backwards so an erase never shifts a slot not yet visited.
    for (std::size_t i = slots_.size(); i-- > 0;) {
        SchemaSlot& s = slots_[i];
        if (s.n == 1 && (s.name == "imgDst1" || s.name == "ImgDistReseau1")) {
            resetFirstSlot(s);
            continue;
        }
        ListePropImg_.remove(s.name);
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RoadSchema::removeProfileSlots(const std::string& key)
{
    for (std::size_t i = slots_.size(); i-- > 0;) {
        SchemaSlot& s = slots_[i];
        const TPropImg* p = ListePropImg_.find(s.name);
        // The pair is looked up before any removal, so the slot loop still finds the pairs erased
        // below.
        if (!p || p->Profil != key)
            continue;
        if (s.name == "imgDst1" || s.name == "ImgDistReseau1")
            resetFirstSlot(s);
        else
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Pairs go afterwards, matched by Profil; palette pairs have no profile, and the first slots
    // keep theirs.
    std::erase_if(ListePropImg_.pairs(), [&key](const auto& pair) {
        return pair.second.Profil == key && pair.first != "imgDst1" && pair.first != "ImgDistReseau1";
    });
}

// ---- Rebuild -------------------------------------------------------------------------------------

std::string RoadSchema::surfaceCaption(const std::string& designation) const
{
    // The first catalogue row with that designation gives the label with "_" as spaces; with none,
    // the designation itself.
    for (const TypFamRow& row : catalogue_)
        if (row.DESI == designation)
            return replaceAll(row.LABEL, "_", " ");
    return designation;
}

void RoadSchema::fillChoice(SchemaSlot& s, const std::string& designation, const std::string& selected)
{
    s.choices.clear();
    s.choice = -1;
    if (hasDiameters(designation)) {
        // Diameters of every network row of the same two-letter kind with a non-blank DIAM, in
        // catalogue order; an empty selection picks the first, otherwise an exact match, and no
        // match leaves -1.
        const std::string kind = designation.substr(0, 2);
        for (const TypFamRow& row : catalogue_)
            if (row.FAMI == "Reseau" && !trimBlanks(row.DIAM).empty() && startsWith(row.DESI, kind))
                s.choices.push_back(row.DIAM);
        for (std::size_t i = 0; i < s.choices.size(); ++i)
            if (selected.empty() ? i == 0 : s.choices[i] == selected) {
                s.choice = static_cast<int>(i);
                break;
            }
    } else {
        // Kinds without diameters get the single choice "1".
        s.choices = {"1"};
        s.choice = 0;
    }
}

void RoadSchema::setNetworkLabel(SchemaSlot& s, const std::string& designation)
{
    s.hint.clear();
    if (startsWith(designation, "EP") || startsWith(designation, "EU")) {
        s.caption = designation.substr(0, 2);
    } else if (startsWith(designation, "AEP")) {
        s.caption = "AEP";
    } else {
        if (startsWith(designation, "TELECOM"))
            s.caption = "TEL";
        else if (startsWith(designation, "RESEAU CABLE"))
            s.caption = "CABLE";
        else if (startsWith(designation, "ECLAIRAGE"))
            s.caption = "ECL";
        else
            s.caption = designation;
        s.hint = designation;
    }
}

// AjouteImage: the slot of a stored element (reused when its name exists).
void RoadSchema::addImage(SlotKind kind, const RoadElementRow& row, int height, double width)
{
    const SlotRow slotRow = kind == SlotKind::Input ? SlotRow::Top : SlotRow::Bottom;
    // Choice rows are bottom slots; the slot number comes from IMAGE after that row's prefix.
    const int n = slotNumberOf(row.IMAGE, slotRow == SlotRow::Top ? kTopPrefix : kBottomPrefix);
    if (n == 0)
        return; // a name that is no slot of its row: the row stays in the table, undrawn
    const PaletteItem* item = paletteItemOfType(row.TYPE);
    const TPropImg* itemProperties = item ? ListePropImg_.find(item->name) : nullptr;
    // The designation comes from the palette item's pair, or is the type itself when the type has
    // no item.
    const std::string designation = itemProperties ? itemProperties->Designation : row.TYPE;
    SchemaSlot* found = findSlot(row.IMAGE);
    // An existing slot of that name is reused, otherwise one is created with the number in IMAGE,
    // so rebuilt slots keep their stored names.
    SchemaSlot& s = found ? *found : makeSlot(slotRow, n);
    s.pictureType = row.TYPE;
    s.picture = {0, 0, static_cast<int>(width), height, true};
    // 1 when the type has no item, so the slot still counts as filled.
    s.number = item ? item->number : 1;
    TPropImg& p = *ListePropImg_.find(s.name);
    p.Famille = row.FAMI;
    p.Largeur = width;
    p.Designation = designation;
    p.TypeElem = row.TYPE;
    p.Profil = row.PROFIL;
    if (kind == SlotKind::Input) {
        const SchemaSlot& first = firstSlot(SlotRow::Top);
        s.input = {0, first.input.top, M::kInputWidth, M::kInputHeight, s.input.visible};
        s.caption = row.FAMI == "Voirie" ? surfaceCaption(designation) : firstCharacters(designation, 3);
        s.hint = designation;
        s.label.visible = false;
        s.picture.top = first.picture.top;
        s.stretched = row.FAMI == "Voirie";
    } else {
        const SchemaSlot& first = firstSlot(SlotRow::Bottom);
        s.input = {0, first.input.top, M::kChoiceWidth, M::kChoiceHeight, false};
        // The width as a whole number preselects the diameter: 300.0 selects "300".
        fillChoice(s, designation, std::to_string(static_cast<long long>(width)));
        setNetworkLabel(s, designation);
        s.label.visible = false;
        s.picture.top = first.picture.top;
        s.stretched = false;
    }
}

// The first slot of a row filled in place by a stored element.
void RoadSchema::fillFirstSlot(SchemaSlot& s, const RoadElementRow& row)
{
    const PaletteItem* item = paletteItemOfType(row.TYPE);
    const TPropImg* itemProperties = item ? ListePropImg_.find(item->name) : nullptr;
    const std::string designation = itemProperties ? itemProperties->Designation : row.TYPE;
    s.pictureType = row.TYPE;
    s.number = item ? item->number : 1;
    TPropImg& p = *ListePropImg_.find(s.name);
    p.Famille = row.FAMI;
    p.TypeElem = row.TYPE;
    p.Designation = designation;
    p.Profil = row.PROFIL;
    p.Largeur = row.LARG;
    if (s.row == SlotRow::Top) {
        if (row.FAMI == "Voirie") {
            s.picture.height = 11;
            // LARG truncated, not the 50 px per metre scale; layOutTop recomputes the width from
            // Largeur when the slot is shown.
            s.picture.width = static_cast<int>(row.LARG);
            s.input.visible = true;
            s.inputText = formatShortest(row.LARG);
            s.caption = surfaceCaption(designation);
        } else {
            s.picture.width = 21;
            s.picture.height = 19;
            s.input.visible = false;
            s.inputText = "1";
            s.caption = firstCharacters(designation, 3);
        }
        s.hint = designation;
    } else {
        s.picture.width = 42;
        s.picture.height = 42;
        // LARG in shortest form preselects the diameter: 300 gives "300".
        fillChoice(s, designation, formatShortest(row.LARG));
        setNetworkLabel(s, designation);
    }
}

void RoadSchema::rebuild()
{
    // The first slots are reset, and every other slot and its pair is removed before the rows are
    // replayed in table order.
    removeAllSlots();
    bool any = false;
    for (const RoadElementRow& row : profiles_.rows()) {
        any = true;
        if (row.FAMI == "Voirie" || row.FAMI == "Bordure") {
            if (sameNameIgnoringCase(row.IMAGE, "imgDst1"))
                fillFirstSlot(firstSlot(SlotRow::Top), row);
            else if (row.FAMI == "Voirie")
                addImage(SlotKind::Input, row, 11, row.LARG);
            else
                addImage(SlotKind::Input, row, 19, 21);
        } else if (row.FAMI == "Reseau") {
            if (sameNameIgnoringCase(row.IMAGE, "ImgDistReseau1"))
                fillFirstSlot(firstSlot(SlotRow::Bottom), row);
            else
                addImage(SlotKind::Choice, row, 42, row.LARG);
        }
    }
    // With no rows, no layout runs here; profilesLoaded lays out the empty schema.
    if (any)
        layOutTwiceIfScrolling();
}

// ---- Drops ---------------------------------------------------------------------------------------

bool RoadSchema::acceptsDrop(std::string_view itemName, std::string_view slotName) const
{
    const SchemaSlot* target = slot(slotName);
    // The same checks as the start of drop(), without messages.
    return target && paletteItem(itemName) && target->number == 0;
}

// AjouteElementVoirie: the element's row, posted.
bool RoadSchema::addElement(TPropImg& p, SchemaSlot& s)
{
    // The element's own family: the palette shown (FamilleCourante) is always the family of the
    // item dragged from it, and the row must never take another one.
    NewRoadElement values;
    values.FAMI = p.Famille;
    values.TYPE = p.TypeElem;
    values.IMAGE = p.NomImage;
    values.PROFIL = p.Profil;
    if (p.Famille == "Voirie" || p.Famille == "Bordure") {
        // A kerb's width text is always "1", replacing the picture width written by drop().
        if (p.Famille == "Bordure")
            s.inputText = "1";
        values.LARG = parseDecimal(s.inputText).value_or(0.0);
    } else {
        // The listed network types always store LARG 1, whatever the chooser shows.
        static const char* const kSingleWidth[] = {"V2400", "V2380", "V2200", "V2270", "V2355"};
        const bool single =
            std::find(std::begin(kSingleWidth), std::end(kSingleWidth), p.TypeElem) != std::end(kSingleWidth);
        const std::string selected =
            s.choice >= 0 && s.choice < static_cast<int>(s.choices.size()) ? s.choices[s.choice] : std::string();
        // A chooser with nothing selected gives 0.
        values.LARG = single ? 1.0 : parseDecimal(selected).value_or(0.0);
    }
    return profiles_.insertElement(values).has_value();
}

bool RoadSchema::drop(std::string_view itemName, std::string_view slotName)
{
    SchemaSlot* target = findSlot(slotName);
    const PaletteItem* item = paletteItem(itemName);
    if (!target || !item || target->number != 0)
        return false;
    // A length of at least 1 is needed before anything changes: "0.5" is refused.
    if (trimBlanks(profiles_.lengthText()).empty() || profiles_.lengthValue() < 1) {
        port_.message(Severity::Plain, kLengthRequired);
        return false;
    }
    const TPropImg source = *ListePropImg_.find(item->name);
    const bool top = target->row == SlotRow::Top;
    if (top && source.Famille == "Reseau") {
        port_.message(Severity::Plain, kNetworkRowOnly);
        return false;
    }
    if (!top && source.Famille != "Reseau") {
        port_.message(Severity::Plain, kTopRowOnly);
        return false;
    }
    // Snapshots of the slot and its pair, restored when the post is refused.
    const SchemaSlot before = *target;
    TPropImg& p = *ListePropImg_.find(target->name);
    const TPropImg propertiesBefore = p;

    target->pictureType = item->type;
    target->picture.width = item->picture.width;
    target->picture.height = item->picture.height;
    target->number = item->number;
    p.Famille = source.Famille;
    p.TypeElem = source.TypeElem;
    p.Designation = source.Designation;
    p.Profil = profiles_.selectedKey();
    if (top) {
        p.Largeur = target->picture.width;
        if (source.Famille == "Voirie") {
            // A dropped surface starts 2 wide in both picture and pair, so its input shows "2".
            target->picture.width = 2;
            p.Largeur = 2.0;
        }
        target->inputText = std::to_string(target->picture.width);
        target->caption = source.Famille == "Bordure" ? firstCharacters(source.Designation, 3)
                                                       : surfaceCaption(source.Designation);
        target->hint = source.Designation;
    } else {
        target->input.visible = false;
        fillChoice(*target, source.Designation, {});
        setNetworkLabel(*target, source.Designation);
    }
    // The slot, its pair and the address of the pair stay valid: inserting a row adds no slot.
    if (!addElement(p, *target)) {
        *findSlot(slotName) = before;
        *ListePropImg_.find(slotName) = propertiesBefore;
        return false;
    }
    // After success the new slot is placed and a fresh trailing empty slot is added.
    layOutTwiceIfScrolling();
    return true;
}

// ---- Widths and diameters ------------------------------------------------------------------------

void RoadSchema::widthEntered(int n)
{
    const SchemaSlot* s = slot("imgDst" + std::to_string(n));
    // The value shown when the field is entered; 0 when there is no such slot.
    LargeurAvantSaisie_ = s ? parseDecimal(s->inputText).value_or(0.0) : 0.0;
}

bool RoadSchema::widthLeft(int n, const std::string& text, bool editedByUser)
{
    const std::string name = "imgDst" + std::to_string(n);
    SchemaSlot* s = findSlot(name);
    if (!s)
        return false;
    s->inputText = text;
    // Programmatic changes and unchanged numbers stop here, with the text kept but nothing posted;
    // "2.50" after "2.5" counts as unchanged.
    if (!editedByUser || parseDecimal(text).value_or(0.0) == LargeurAvantSaisie_)
        return true;
    const WidthEntry entry = checkRoadWidth(text);
    if (entry.outcome != WidthEntry::Outcome::Accepted) {
        port_.message(Severity::Plain, roadWidthMessage(entry.outcome));
        // Refused text is replaced by "2"; the pair and the stored rows keep their old width.
        s->inputText = "2";
        layOut();
        return false;
    }
    s->inputText = entry.text;
    // The pair's width is set before layOut so the picture is redrawn at the new scale.
    ListePropImg_.find(name)->Largeur = entry.value;
    layOut();
    std::vector<int> ids;
    for (const RoadElementRow& row : profiles_.rows())
        if (sameNameIgnoringCase(row.IMAGE, name))
            ids.push_back(row.ID);
    // Every row drawn in this slot takes the width through the post, which runs the passes.
    for (int id : ids)
        profiles_.changeElement(id, RoadElementChange::width(entry.value));
    if (horizontalScrollBarShown())
        layOut();
    return true;
}

bool RoadSchema::diameterChosen(int n, const std::string& text)
{
    const std::string name = "ImgDistReseau" + std::to_string(n);
    SchemaSlot* s = findSlot(name);
    if (!s)
        return false;
    const auto at = std::find(s->choices.begin(), s->choices.end(), text);
    // Text not among the offered diameters changes nothing and returns false.
    if (at == s->choices.end())
        return false;
    s->choice = static_cast<int>(at - s->choices.begin());
    TPropImg& p = *ListePropImg_.find(name);
    std::optional<std::string> type;
    if (hasDiameters(p.Designation)) {
        const std::string kind = p.Designation.substr(0, 2);
        // The last network row of the kind with that diameter gives the new TYPE; when none
        // matches, the type is kept.
        for (const TypFamRow& row : catalogue_)
            if (row.FAMI == "Reseau" && trimBlanks(row.DIAM) == text && startsWith(row.DESI, kind))
                type = row.TYPE;
        if (type)
            p.TypeElem = *type;
    }
    const double diameter = parseDecimal(text).value_or(0.0);
    std::vector<int> ids;
    for (const RoadElementRow& row : profiles_.rows())
        if (sameNameIgnoringCase(row.IMAGE, name))
            ids.push_back(row.ID);
    for (int id : ids)
        profiles_.changeElement(id, RoadElementChange::width(diameter, type));
    if (horizontalScrollBarShown())
        layOut();
    return true;
}

// ---- Profiles --------------------------------------------------------------------------------------

void RoadSchema::profileSelected()
{
    layOutTwiceIfScrolling();
}

void RoadSchema::profileDeleted(const std::string& key)
{
    removeProfileSlots(key);
}

void RoadSchema::profilesLoaded()
{
    rebuild();
    // An empty project skipped layout in rebuild(), so the layout here restores the trailing empty
    // slots.
    if (profiles_.rows().empty())
        layOutTwiceIfScrolling();
}

} // namespace kelvo
