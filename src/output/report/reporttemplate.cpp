/*
 * Reads and writes report templates as XML. parseTemplate reads the document, then a Reader goes
 * through the page, the font, the variables and the bands. An absent attribute takes a default,
 * and a malformed one throws an Error naming the file. Each band carries its objects and at most
 * one child band. templateToXml walks the same structures back out, sharing the name tables with
 * the reader and leaving out many attributes that equal their defaults.
 */
#include "reporttemplate.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "pricebase/xmlfile.h"

#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

namespace kelvo::report {

namespace {

// Each table serves both ways: choice maps an attribute's text to a value, and nameOf maps a value
// back to its text.
constexpr std::array<std::pair<BandKind, const char*>, 9> kBandKinds{{
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::DataHeader, "dataHeader"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::ReportSummary, "reportSummary"},
    {BandKind::ColumnFooter, "columnFooter"},
    {BandKind::PageFooter, "pageFooter"},
    {BandKind::Child, "child"},
}};

constexpr std::array<std::pair<ObjectKind, const char*>, 4> kObjectKinds{{
    {ObjectKind::Text, "text"},
    {ObjectKind::Line, "line"},
    {ObjectKind::Rect, "rect"},
    {ObjectKind::Picture, "picture"},
}};

constexpr std::array<std::pair<HAlign, const char*>, 3> kHAligns{
    {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}}};
constexpr std::array<std::pair<VAlign, const char*>, 3> kVAligns{
    {{VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}}};

// A linear search; a value missing from the table gives the first entry's name.
template <typename E, std::size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& table, E value)
{
    for (const auto& [v, name] : table)
        if (v == value)
            return name;
    return table[0].second;
}

// Reading: every refusal names the file and what was wrong.
class Reader {
public:
    explicit Reader(std::string fileName) : file_(std::move(fileName)) {}

    // Every refusal goes through here; [[noreturn]] lets flag, color and choice end on a fail call
    // without a return.
    [[noreturn]] void fail(const std::string& what) const
    {
        throw Error("Le modèle d'impression « " + file_ + " » est incorrect : " + what + ".");
    }

    double number(const pugi::xml_node& node, const char* attribute, double fallback) const
    {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        const std::optional<double> value = parseDecimal(a.value());
        // A value made only of spaces or tabs is refused even if parseDecimal accepts it; an empty
        // attribute is refused too, since find_first_not_of then gives npos.
        if (!value || std::string_view(a.value()).find_first_not_of(" \t") == std::string_view::npos)
            fail("la valeur « " + std::string(a.value()) + " » de " + attribute + " n'est pas un nombre (élément <" +
                 node.name() + ">)");
        return *value;
    }

    bool flag(const pugi::xml_node& node, const char* attribute, bool fallback) const
    {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        const std::string_view v = a.value();
        // Only these four spellings are accepted; "True" or "yes" fail.
        if (v == "true" || v == "1")
            return true;
        if (v == "false" || v == "0")
            return false;
        fail("la valeur « " + std::string(v) + " » de " + attribute + " doit être true ou false");
    }

    Color color(const pugi::xml_node& node, const char* attribute, Color fallback) const
    {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        const std::string_view v = a.value();
        if (v == "none")
            return kNoColor;
        // Six hex digits in either case; every digit is still consumed after a bad one, and ok
        // records the failure. "#FF8000" gives 0xFFFF8000, opaque.
        if (v.size() == 7 && v[0] == '#') {
            unsigned value = 0;
            bool ok = true;
            for (char c : v.substr(1)) {
                int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                    : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                ok = ok && digit >= 0;
                value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
            }
            if (ok)
                return 0xFF000000u | value;
        }
        // A wrong length, a missing '#' or a bad digit all end here.
        fail("la couleur « " + std::string(v) + " » doit s'écrire #RRVVBB ou none");
    }

    // Matching is exact and case sensitive; an unknown word fails rather than taking the fallback.
    template <typename E, std::size_t N>
    E choice(const pugi::xml_node& node, const char* attribute, const std::array<std::pair<E, const char*>, N>& table,
             E fallback) const
    {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        for (const auto& [value, name] : table)
            if (std::string_view(a.value()) == name)
                return value;
        fail("la valeur « " + std::string(a.value()) + " » de " + attribute + " est inconnue (élément <" +
             node.name() + ">)");
    }

    // The size and family use the prefix ("font-" on objects, none on the root <font>), but bold
    // and italic are read unprefixed in both cases; absent ones keep base's values. The size must
    // lie in (0, 500].
    FontStyle font(const pugi::xml_node& node, const FontStyle& base, const char* prefix) const
    {
        FontStyle font = base;
        const std::string p = prefix;
        if (pugi::xml_attribute family = node.attribute((p + "family").c_str()))
            font.family = family.value();
        font.size = number(node, (p + "size").c_str(), font.size);
        if (font.size <= 0 || font.size > 500)
            fail("taille de police hors limites");
        font.bold = flag(node, "bold", font.bold);
        font.italic = flag(node, "italic", font.italic);
        return font;
    }

    // The element's name picks the kind, and an unknown name fails. The attributes shared by all
    // kinds are read for every object; the rest only for the kinds that use them.
    ReportObject object(const pugi::xml_node& node, const FontStyle& defaultFont) const
    {
        ReportObject o;
        bool known = false;
        for (const auto& [kind, name] : kObjectKinds)
            if (std::string_view(node.name()) == name) {
                o.kind = kind;
                known = true;
            }
        if (!known)
            fail("l'élément <" + std::string(node.name()) + "> n'est pas un objet connu");
        o.name = node.attribute("name").value();
        o.left = number(node, "left", 0);
        o.top = number(node, "top", 0);
        o.width = number(node, "width", 0);
        o.height = number(node, "height", 0);
        o.visible = flag(node, "visible", true);
        o.script = elementText(node.child("script"));
        o.color = color(node, "color", kBlack);
        o.fill = color(node, "fill", kNoColor);
        o.lineWidth = number(node, "line-width", 0.2);
        o.file = node.attribute("file").value();
        o.fillBand = flag(node, "fill-band", false);
        if (o.kind == ObjectKind::Text) {
            o.content = elementText(node.child("content"));
            // An object gets its own font only when one of these four attributes is present; that
            // font starts from the template's font, so absent parts are inherited. Otherwise
            // o.font stays empty.
            if (node.attribute("font-family") || node.attribute("font-size") || node.attribute("bold") ||
                node.attribute("italic"))
                o.font = font(node, defaultFont, "font-");
            o.align = choice(node, "align", kHAligns, HAlign::Left);
            o.valign = choice(node, "valign", kVAligns, VAlign::Top);
            o.format = node.attribute("format").value();
            o.wrap = flag(node, "wrap", true);
            o.stretch = flag(node, "stretch", false);
        }
        if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Rect) {
            // A space-separated list of sides; "all" sets the four, and a repeated side does no
            // harm.
            std::istringstream sides(node.attribute("frame").value());
            for (std::string side; sides >> side;) {
                if (side == "left")
                    o.frame.left = true;
                else if (side == "top")
                    o.frame.top = true;
                else if (side == "right")
                    o.frame.right = true;
                else if (side == "bottom")
                    o.frame.bottom = true;
                else if (side == "all")
                    o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = true;
                else
                    fail("le côté de cadre « " + side + " » est inconnu");
            }
            o.frame.width = number(node, "frame-width", 0.2);
            o.frame.color = color(node, "frame-color", kBlack);
        }
        // Checked after file is read, so an absent or empty file attribute is refused for
        // pictures.
        if (o.kind == ObjectKind::Picture && o.file.empty())
            fail("une image sans fichier");
        return o;
    }

    Band band(const pugi::xml_node& node, const FontStyle& defaultFont, bool isChild) const
    {
        Band b;
        // The MasterData fallback never survives, since the next check refuses a top-level band
        // without kind.
        b.kind = isChild ? BandKind::Child : choice(node, "kind", kBandKinds, BandKind::MasterData);
        if (!isChild && !node.attribute("kind"))
            fail("une bande sans attribut kind");
        // A child band exists only through nesting, so <band kind="child"> is refused.
        if (!isChild && b.kind == BandKind::Child)
            fail("une bande « child » doit être écrite <child> dans sa bande");
        b.name = node.attribute("name").value();
        b.height = number(node, "height", 0);
        // Height must lie in [0, 1000].
        if (b.height < 0 || b.height > 1000)
            fail("hauteur de bande hors limites");
        b.visible = flag(node, "visible", true);
        b.script = elementText(node.child("script"));
        b.dataset = node.attribute("dataset").value();
        b.condition = node.attribute("condition").value();
        b.keepTogether = flag(node, "keep-together", false);
        b.reprintOnNewPage = flag(node, "reprint", false);
        b.printOnFirstPage = flag(node, "print-on-first-page", true);
        b.allowSplit = flag(node, "allow-split", false);
        b.outline = node.attribute("outline").value();
        if (b.kind == BandKind::MasterData && b.dataset.empty())
            fail("une bande de données sans dataset");
        // Only the presence of a dot is checked; "lot1.ID" passes, "ID" fails.
        if (b.kind == BandKind::GroupHeader && b.condition.find('.') == std::string::npos)
            fail("un en-tête de groupe sans condition « dataset.CHAMP »");
        // Non-element nodes and <script> are skipped, <child> becomes the child band, and every
        // other element is read as an object, failing there if its name is unknown.
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            if (name == "script")
                continue;
            if (name == "child") {
                // One child per band, and none inside a child, since isChild is then true.
                if (isChild || !b.child.empty())
                    fail("une bande a au plus une bande enfant");
                b.child.push_back(band(child, defaultFont, true));
                continue;
            }
            b.objects.push_back(object(child, defaultFont));
        }
        return b;
    }

private:
    std::string file_;
};

void setNumber(pugi::xml_node node, const char* name, double value)
{
    node.append_attribute(name) = formatShortest(value).c_str();
}

void setColor(pugi::xml_node node, const char* name, Color value)
{
    if (value == kNoColor) {
        node.append_attribute(name) = "none";
        return;
    }
    char text[8];
    // Only the low 24 bits are written, in upper case, so the alpha byte is dropped; eight bytes
    // hold '#', six digits and the terminator.
    std::snprintf(text, sizeof text, "#%06X", value & 0xFFFFFFu);
    node.append_attribute(name) = text;
}

void setText(pugi::xml_node node, const char* name, const std::string& text)
{
    // An empty text writes no element at all.
    if (!text.empty())
        node.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Writes a band and its objects, then its child. Most flags and texts are written only when they
// differ from the reader's defaults.
void writeBand(pugi::xml_node parent, const Band& b, bool isChild)
{
    // A child is written as <child> without kind, matching how band() reads it.
    pugi::xml_node node = parent.append_child(isChild ? "child" : "band");
    if (!isChild)
        node.append_attribute("kind") = nameOf(kBandKinds, b.kind);
    if (!b.name.empty())
        node.append_attribute("name") = b.name.c_str();
    setNumber(node, "height", b.height);
    if (!b.visible)
        node.append_attribute("visible") = "false";
    if (!b.dataset.empty())
        node.append_attribute("dataset") = b.dataset.c_str();
    if (!b.condition.empty())
        node.append_attribute("condition") = b.condition.c_str();
    if (b.keepTogether)
        node.append_attribute("keep-together") = "true";
    if (b.reprintOnNewPage)
        node.append_attribute("reprint") = "true";
    if (!b.printOnFirstPage)
        node.append_attribute("print-on-first-page") = "false";
    if (b.allowSplit)
        node.append_attribute("allow-split") = "true";
    if (!b.outline.empty())
        node.append_attribute("outline") = b.outline.c_str();
    setText(node, "script", b.script);
    for (const ReportObject& o : b.objects) {
        pugi::xml_node object = node.append_child(nameOf(kObjectKinds, o.kind));
        if (!o.name.empty())
            object.append_attribute("name") = o.name.c_str();
        setNumber(object, "left", o.left);
        setNumber(object, "top", o.top);
        setNumber(object, "width", o.width);
        setNumber(object, "height", o.height);
        if (!o.visible)
            object.append_attribute("visible") = "false";
        // Black, the reader's default, is left out.
        if (o.color != kBlack)
            setColor(object, "color", o.color);
        if (o.fill != kNoColor)
            setColor(object, "fill", o.fill);
        if (o.fillBand)
            object.append_attribute("fill-band") = "true";
        // line-width is written only for lines, though the reader takes it on every object.
        if (o.kind == ObjectKind::Line)
            setNumber(object, "line-width", o.lineWidth);
        if (o.kind == ObjectKind::Picture)
            object.append_attribute("file") = o.file.c_str();
        if (o.kind == ObjectKind::Text) {
            // When an object has its own font, all four attributes are written, so reading it back
            // gives it its own font again.
            if (o.font) {
                object.append_attribute("font-family") = o.font->family.c_str();
                setNumber(object, "font-size", o.font->size);
                object.append_attribute("bold") = o.font->bold ? "true" : "false";
                object.append_attribute("italic") = o.font->italic ? "true" : "false";
            }
            if (o.align != HAlign::Left)
                object.append_attribute("align") = nameOf(kHAligns, o.align);
            if (o.valign != VAlign::Top)
                object.append_attribute("valign") = nameOf(kVAligns, o.valign);
            if (!o.format.empty())
                object.append_attribute("format") = o.format.c_str();
            if (!o.wrap)
                object.append_attribute("wrap") = "false";
            if (o.stretch)
                object.append_attribute("stretch") = "true";
        }
        // Frame sides are listed one by one, never as "all".
        if (o.frame.any()) {
            std::string sides;
            for (auto [on, name] : {std::pair{o.frame.left, "left"}, std::pair{o.frame.top, "top"},
                                    std::pair{o.frame.right, "right"}, std::pair{o.frame.bottom, "bottom"}})
                if (on)
                    sides += (sides.empty() ? "" : " ") + std::string(name);
            object.append_attribute("frame") = sides.c_str();
            setNumber(object, "frame-width", o.frame.width);
            if (o.frame.color != kBlack)
                setColor(object, "frame-color", o.frame.color);
        }
        if (o.kind == ObjectKind::Text)
            setText(object, "content", o.content);
        setText(object, "script", o.script);
    }
    for (const Band& child : b.child)
        writeBand(node, child, true);
}

} // namespace

// The first band of that kind in template order, or nullptr when there is none.
const Band* ReportTemplate::findBand(BandKind kind) const
{
    for (const Band& band : bands)
        if (band.kind == kind)
            return &band;
    return nullptr;
}

ReportTemplate parseTemplate(std::string_view xml, const std::string& fileName)
{
    pugi::xml_document document;
    try {
        // A parse error is thrown again with the template's French prefix and file name.
        parseXmlDocument(document, xml, fileName, "report");
    } catch (const Error& e) {
        throw Error("Le modèle d'impression « " + fileName + " » est illisible : " + e.what());
    }
    const Reader reader(fileName);
    const pugi::xml_node root = document.document_element();
    ReportTemplate report;
    report.name = root.attribute("name").value();
    // The cast truncates, so 1.5 gives 1 and is accepted; 0.5 gives 0 and fails.
    report.passes = static_cast<int>(reader.number(root, "passes", 2));
    if (report.passes != 1 && report.passes != 2)
        reader.fail("passes vaut 1 ou 2");
    // Without <page> the page keeps ReportTemplate's own values; with it, each absent attribute
    // falls back to A4 portrait with 10 mm margins.
    if (const pugi::xml_node page = root.child("page")) {
        report.page.width = reader.number(page, "width", 210);
        report.page.height = reader.number(page, "height", 297);
        report.page.marginLeft = reader.number(page, "margin-left", 10);
        report.page.marginTop = reader.number(page, "margin-top", 10);
        report.page.marginRight = reader.number(page, "margin-right", 10);
        report.page.marginBottom = reader.number(page, "margin-bottom", 10);
    }
    const PageFormat& p = report.page;
    // Size in [20, 2000] mm and margins not negative, with at least 10 mm left across and down; A4
    // with 10 mm margins leaves 277 mm down.
    if (p.width < 20 || p.height < 20 || p.width > 2000 || p.height > 2000 || p.marginLeft < 0 || p.marginTop < 0 ||
        p.marginRight < 0 || p.marginBottom < 0 || p.printableWidth() < 10 ||
        p.height - p.marginTop - p.marginBottom < 10)
        reader.fail("les dimensions de la page sont hors limites");
    // The root font is read without prefix, on top of the template's default font.
    if (const pugi::xml_node font = root.child("font"))
        report.font = reader.font(font, report.font, "");
    // Each variable needs a name; its value is kept as text, and duplicate names are not checked.
    for (pugi::xml_node variable : root.child("variables").children("variable")) {
        const std::string name = variable.attribute("name").value();
        if (name.empty())
            reader.fail("une variable sans nom");
        report.variables.push_back({name, variable.attribute("value").value()});
    }
    int masters = 0;
    // Bands are read after the root font, so their objects inherit it.
    for (pugi::xml_node band : root.children("band")) {
        report.bands.push_back(reader.band(band, report.font, false));
        // The comparison adds 0 or 1, counting the data bands.
        masters += report.bands.back().kind == BandKind::MasterData;
    }
    if (masters > 1)
        reader.fail("un modèle a au plus une bande de données");
    report.fileName = fileName;
    // The folder is the file name's parent path; "modeles/devis.xml" gives "modeles", and a bare
    // name gives an empty string.
    report.folder = std::filesystem::path(fileName).parent_path().string();
    return report;
}

ReportTemplate readTemplate(const std::string& path)
{
    std::error_code ignored;
    // The error_code keeps is_regular_file from throwing, so an unreachable path is reported as
    // not found too.
    if (!std::filesystem::is_regular_file(path, ignored))
        throw Error("Le modèle d'impression « " + path + " » est introuvable.");
    return parseTemplate(readFileBytes(path), path);
}

std::string templateToXml(const ReportTemplate& report)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("report");
    // The version attribute is written but not read back.
    root.append_attribute("version") = "1";
    if (!report.name.empty())
        root.append_attribute("name") = report.name.c_str();
    root.append_attribute("passes") = report.passes;
    pugi::xml_node page = root.append_child("page");
    setNumber(page, "width", report.page.width);
    setNumber(page, "height", report.page.height);
    setNumber(page, "margin-left", report.page.marginLeft);
    setNumber(page, "margin-top", report.page.marginTop);
    setNumber(page, "margin-right", report.page.marginRight);
    setNumber(page, "margin-bottom", report.page.marginBottom);
    // The template font is always written in full, defaults included.
    pugi::xml_node font = root.append_child("font");
    font.append_attribute("family") = report.font.family.c_str();
    setNumber(font, "size", report.font.size);
    font.append_attribute("bold") = report.font.bold ? "true" : "false";
    font.append_attribute("italic") = report.font.italic ? "true" : "false";
    if (!report.variables.empty()) {
        pugi::xml_node variables = root.append_child("variables");
        for (const VariableSpec& v : report.variables) {
            pugi::xml_node variable = variables.append_child("variable");
            variable.append_attribute("name") = v.name.c_str();
            variable.append_attribute("value") = v.value.c_str();
        }
    }
    for (const Band& band : report.bands)
        writeBand(root, band, false);
    std::ostringstream out;
    // Two-space indentation, UTF-8 encoding.
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void writeTemplate(const ReportTemplate& report, const std::string& path)
{
    // Temporary file then rename, so a failed write leaves any earlier template in place.
    writeFileAtomically(path, templateToXml(report));
}

} // namespace kelvo::report
