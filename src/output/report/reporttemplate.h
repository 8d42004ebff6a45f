#pragma once
// A report template: the page, the default font, the run-wide variables and the bands with
// their objects, as read from a template file (".FR3", our own XML format described in
// data/REPORTS.md) and written back unchanged. Positions and sizes are millimetres, font sizes
// points, colours "#RRGGBB".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::report {

// 0xAARRGGBB; alpha 0 is "none" (nothing drawn).
using Color = std::uint32_t;
inline constexpr Color kNoColor = 0;
inline constexpr Color kBlack = 0xFF000000;

enum class BandKind {
    PageHeader,    // top of every page (not on the first when printOnFirstPage is false)
    DataHeader,    // once, before the first data row
    GroupHeader,   // when the group's condition changes; its child band follows it
    MasterData,    // once per row of its dataset
    GroupFooter,   // after the last row of a group
    ReportSummary, // once, after the data
    ColumnFooter,  // below the last band of every page
    PageFooter,    // bottom of every page
    Child,         // printed right after the band that owns it
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct FontStyle {
    std::string family = "Arial";
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontStyle&) const = default;
};

// Rules drawn on the edges of an object.
struct FrameSpec {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    Color color = kBlack;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameSpec&) const = default;
};

enum class ObjectKind { Text, Line, Rect, Picture };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    std::string name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    std::string script; // run before the object prints: may set Text and Visible

    // Text: content with [dataset.FIELD], [Page#], [TotalPages#] and [variable] placeholders.
    std::string content;
    std::optional<FontStyle> font; // the template's default when absent
    Color color = kBlack;         // text colour; the line colour of a Line
    Color fill = kNoColor;        // background of a Text or Rect
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    FrameSpec frame;
    std::string format;           // display format of numeric values (",0.00", "0.00", ",#.##")
    bool wrap = true;             // break lines at the object's width
    bool stretch = false;         // grow downwards to show all the text (the band grows too)
    bool fillBand = false;        // take the whole height of its band once stretched objects are measured

    // Line: from (left, top) to (left + width, top + height).
    double lineWidth = 0.2;

    // Picture: file name, relative to the template's folder.
    std::string file;

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    std::string name;
    double height = 0;
    bool visible = true;
    std::string script;            // run before the band prints: may set Visible
    std::string dataset;           // MasterData: the dataset it runs over
    std::string condition;         // GroupHeader: "dataset.FIELD" whose change starts a group
    bool keepTogether = false;     // GroupHeader: with its child and the first data row
    bool reprintOnNewPage = false; // GroupHeader: printed again at the top of a new page
    bool printOnFirstPage = true;  // PageHeader
    bool allowSplit = false;       // a stretched band may continue on the next page
    std::string outline;           // GroupHeader: text of the outline entry (placeholders allowed)
    std::vector<ReportObject> objects;
    std::vector<Band> child;       // none or one

    bool operator==(const Band&) const = default;
};

struct PageFormat {
    double width = 210, height = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    double printableWidth() const { return width - marginLeft - marginRight; }
    bool operator==(const PageFormat&) const = default;
};

// A variable that lives for the whole run; `value` is its initial text, read as a number when
// it is one, as True/False when it is one of those, else as text.
struct VariableSpec {
    std::string name;
    std::string value;

    bool operator==(const VariableSpec&) const = default;
};

struct ReportTemplate {
    std::string name;
    int passes = 2;
    PageFormat page;
    FontStyle font;
    std::vector<VariableSpec> variables;
    std::vector<Band> bands;
    std::string fileName; // the file it was read from, named by messages; not written
    std::string folder;   // that file's folder (pictures are relative to it); not written

    const Band* findBand(BandKind kind) const;
    bool operator==(const ReportTemplate& other) const
    {
        return name == other.name && passes == other.passes && page == other.page && font == other.font &&
               variables == other.variables && bands == other.bands;
    }
};

// Reads a template file. Throws kelvo::Error with a French message naming the file: missing
// file ("Le modèle d'impression « X » est introuvable."), unreadable, not well-formed, or not a
// template (unknown band kind, object kind, colour, number...).
ReportTemplate readTemplate(const std::string& path);
// The same from text; `fileName` names it in messages.
ReportTemplate parseTemplate(std::string_view xml, const std::string& fileName);

// The template as XML text (UTF-8) and written to a file safely.
std::string templateToXml(const ReportTemplate& report);
void writeTemplate(const ReportTemplate& report, const std::string& path);

} // namespace kelvo::report
