/*
 * Turns a prepared report into one RTF text. The constructor walks every item of every page once
 * to fill the font and colour tables; build() then lays out each page's regions as table rows and
 * puts those tables in front of the body. writeRegion cuts a region into cells at the left and
 * right edges of its texts and at vertical lines, then turns lines into cell borders and fills
 * that cover a whole cell into shading. Fonts and colours are looked up by value in two vectors
 * shared by both passes, so an index handed out stays valid for the whole document.
 */
#include "rtfwriter.h"

#include "reportfonts.h"

#include "base/safefile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvo::report {

namespace {

// 1440 twips to the inch and 25.4 mm to the inch: 10 mm is about 566.9 twips, which twips() rounds
// to 567.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kTolerance = 0.15; // mm: edges closer than this are one edge

// Rounds to the nearest whole twip, halves away from zero; negative lengths stay negative.
long twips(double mm)
{
    return std::lround(mm * kTwipsPerMm);
}

void appendEscaped(std::string& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x20) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
        }
    }
}

// Holds the report by reference, so the report must outlive the builder; fonts_ and colors_ only
// grow and are never reordered.
class RtfBuilder {
public:
    explicit RtfBuilder(const PreparedReport& report) : report_(report)
    {
        // Registers families and colours in the order items occur, so table positions follow first
        // use. A Text's fill is skipped when it is kNoColor, but a Rect's fill is registered even
        // then.
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& item : page.items)
                std::visit(
                    [&](const auto& i) {
                        using T = std::decay_t<decltype(i)>;
                        if constexpr (std::is_same_v<T, PreparedText>) {
                            fontIndex(resolvedFamily(i.font.family));
                            colorIndex(i.color);
                            if (i.fill != kNoColor)
                                colorIndex(i.fill);
                        } else if constexpr (std::is_same_v<T, PreparedRect>) {
                            colorIndex(i.fill);
                        } else if constexpr (std::is_same_v<T, PreparedLine>) {
                            colorIndex(i.color);
                        }
                    },
                    item);
    }

    // The body is written before the tables, so a font or colour first met while writing still
    // reaches the tables that precede it. \page separates pages and does not follow the last one.
    std::string build()
    {
        std::string body;
        for (std::size_t p = 0; p < report_.pages.size(); ++p) {
            if (p > 0)
                body += "\\page\n";
            writePage(body, report_.pages[p]);
        }
        // \deff0 makes the first registered family the default font; every family is declared
        // swiss with character set 0, whatever it really is.
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset0 ";
            appendEscaped(out, fonts_[i]);
            out += ";}";
        }
        // The lone ';' is an empty entry at index 0, which is why colorIndex counts from 1.
        out += "}\n{\\colortbl ;";
        // Only the low 24 bits are printed, so two colours differing only in alpha get two entries
        // with the same RGB.
        for (Color c : colors_)
            out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                   std::to_string(c & 0xFF) + ";";
        out += "}\n";
        // Paper size and side margins come from the first page only. The top margin is the first
        // region's top, matching where writePage starts y, so the first row begins where that band
        // did; the bottom margin is a fixed 5 mm.
        if (!report_.pages.empty()) {
            const PreparedPage& page = report_.pages.front();
            const double top = page.regions.empty() ? 10.0 : page.regions.front().top;
            out += "\\paperw" + std::to_string(twips(page.width)) + "\\paperh" + std::to_string(twips(page.height)) +
                   "\\margl" + std::to_string(twips(page.marginLeft)) + "\\margr" +
                   std::to_string(twips(page.marginRight)) + "\\margt" + std::to_string(twips(top)) + "\\margb" +
                   std::to_string(twips(5)) + (page.width > page.height ? "\\landscape" : "") + "\n";
        }
        out += body;
        out += "}\n";
        return out;
    }

private:
    // Linear search by value: returns the 0-based position of a known family, or appends the
    // family and returns its new position.
    int fontIndex(const QString& family)
    {
        auto found = std::find(fonts_.begin(), fonts_.end(), family);
        if (found != fonts_.end())
            return static_cast<int>(found - fonts_.begin());
        fonts_.push_back(family);
        return static_cast<int>(fonts_.size()) - 1;
    }

    // 1-based to skip the empty first entry: with colors_ = {black, red}, red gives 2, and a new
    // blue is appended and gives 3.
    int colorIndex(Color color)
    {
        auto found = std::find(colors_.begin(), colors_.end(), color);
        if (found != colors_.end())
            return static_cast<int>(found - colors_.begin()) + 1;
        colors_.push_back(color);
        return static_cast<int>(colors_.size());
    }

    // An empty paragraph of exactly this height: a negative \sl fixes the line height, and \fs2 (1
    // point) keeps the font from making it taller. Gaps under 0.05 mm are dropped, and anything
    // else is at least 1 twip.
    static void spacer(std::string& out, double mm)
    {
        if (mm < 0.05)
            return;
        out += "\\pard\\plain\\sl-" + std::to_string(std::max(1L, twips(mm))) + "\\slmult0\\fs2\\par\n";
    }

    // y tracks the bottom of the last region written, so the spacer fills the gap up to the next
    // region's top. A region overlapping the previous one gives a negative gap, which spacer
    // drops. Regions thinner than 0.05 mm are skipped together with their items.
    void writePage(std::string& out, const PreparedPage& page)
    {
        const double left = page.marginLeft;
        const double right = page.width - page.marginRight;
        double y = page.regions.empty() ? 0 : page.regions.front().top;
        for (std::size_t r = 0; r < page.regions.size(); ++r) {
            const PreparedRegion& region = page.regions[r];
            if (region.height < 0.05)
                continue;
            spacer(out, region.top - y);
            y = region.top + region.height;
            // Items are matched to a region by its position in page.regions, so this scans all
            // items once per region.
            std::vector<const PreparedItem*> items;
            for (const PreparedItem& item : page.items)
                if (std::visit([](const auto& i) { return i.region; }, item) == static_cast<int>(r))
                    items.push_back(&item);
            writeRegion(out, region, items, left, right);
        }
    }

    // left and right are the page margins in mm; every cell edge is clamped between them.
    void writeRegion(std::string& out, const PreparedRegion& region, const std::vector<const PreparedItem*>& items,
                     double left, double right)
    {
        // Candidate edges are the margins, each text's left and right, and the x of each
        // near-vertical line.
        std::vector<double> edges{left, right};
        auto addEdge = [&](double x) { edges.push_back(std::clamp(x, left, right)); };
        for (const PreparedItem* item : items) {
            if (const auto* t = std::get_if<PreparedText>(item)) {
                addEdge(t->rect.left());
                addEdge(t->rect.right());
            } else if (const auto* l = std::get_if<PreparedLine>(item)) {
                if (std::abs(l->from.x() - l->to.x()) < kTolerance)
                    addEdge(l->from.x());
            }
        }
        // Sorting, then keeping only edges more than kTolerance past the last kept one: 10, 10.1,
        // 50, 200 gives 10, 50, 200, which makes two cells.
        std::sort(edges.begin(), edges.end());
        std::vector<double> cells;
        for (double e : edges)
            if (cells.empty() || e - cells.back() > kTolerance)
                cells.push_back(e);
        // This happens only when the margins themselves are within kTolerance; the region then
        // becomes a blank paragraph.
        if (cells.size() < 2) {
            spacer(out, region.height);
            return;
        }
        const double top = region.top, bottom = region.top + region.height;
        // A cell side gets a border only from a vertical line on that edge spanning more than half
        // the region's height, so short ticks are ignored.
        auto verticalRuleAt = [&](double x) {
            for (const PreparedItem* item : items)
                if (const auto* l = std::get_if<PreparedLine>(item))
                    if (std::abs(l->from.x() - l->to.x()) < kTolerance && std::abs(l->from.x() - x) < kTolerance &&
                        std::abs(l->from.y() - l->to.y()) > region.height / 2)
                        return true;
            return false;
        };
        // Counts a horizontal line within 0.5 mm of the edge that covers the whole cell span, give
        // or take kTolerance at each end.
        auto horizontalRuleAt = [&](double y, double x0, double x1) {
            for (const PreparedItem* item : items)
                if (const auto* l = std::get_if<PreparedLine>(item))
                    if (std::abs(l->from.y() - l->to.y()) < kTolerance && std::abs(l->from.y() - y) < 0.5 &&
                        std::min(l->from.x(), l->to.x()) <= x0 + kTolerance &&
                        std::max(l->from.x(), l->to.x()) >= x1 - kTolerance)
                        return true;
            return false;
        };
        // The last Rect or Text in item order whose filled rectangle covers the whole span wins; a
        // fill covering only part of the cell is lost.
        auto fillOver = [&](double x0, double x1) -> Color {
            Color fill = kNoColor;
            for (const PreparedItem* item : items) {
                QRectF rect;
                Color c = kNoColor;
                if (const auto* r = std::get_if<PreparedRect>(item)) {
                    rect = r->rect;
                    c = r->fill;
                } else if (const auto* t = std::get_if<PreparedText>(item)) {
                    rect = t->rect;
                    c = t->fill;
                }
                if (c != kNoColor && rect.left() <= x0 + kTolerance && rect.right() >= x1 - kTolerance)
                    fill = c;
            }
            return fill;
        };

        // A negative \trrh fixes the row at the region's height; \trleft0 and \trgaph0 put the row
        // at the left margin with no cell padding.
        out += "\\trowd\\trgaph0\\trleft0\\trrh-" + std::to_string(std::max(1L, twips(region.height)));
        // One cell per gap between consecutive edges. Each \cellx is that cell's right edge
        // measured from the left margin, and each border is a 10-twip rule whatever the line's own
        // width.
        for (std::size_t c = 0; c + 1 < cells.size(); ++c) {
            const double x0 = cells[c], x1 = cells[c + 1];
            auto border = [&](const char* side) { out += std::string("\\clbrdr") + side + "\\brdrs\\brdrw10"; };
            if (horizontalRuleAt(top, x0, x1))
                border("t");
            if (horizontalRuleAt(bottom, x0, x1))
                border("b");
            if (verticalRuleAt(x0))
                border("l");
            if (verticalRuleAt(x1))
                border("r");
            const Color fill = fillOver(x0, x1);
            if (fill != kNoColor)
                out += "\\clcbpat" + std::to_string(colorIndex(fill));
            out += "\\clvertalc\\cellx" + std::to_string(twips(x1 - left));
        }
        out += "\n";
        // A text belongs to the cell whose span [x0 - tol, x1 - tol) holds its left edge, so a
        // text starting on an edge goes to the cell on its right. Texts sharing a cell run on,
        // separated by a space, and the first one's alignment applies to the whole cell.
        for (std::size_t c = 0; c + 1 < cells.size(); ++c) {
            const double x0 = cells[c], x1 = cells[c + 1];
            out += "\\pard\\intbl\\plain";
            bool first = true;
            for (const PreparedItem* item : items) {
                const auto* t = std::get_if<PreparedText>(item);
                if (!t || t->lines.empty() || t->rect.left() < x0 - kTolerance || t->rect.left() >= x1 - kTolerance)
                    continue;
                if (first) {
                    out += t->align == HAlign::Center ? "\\qc" : t->align == HAlign::Right ? "\\qr" : "\\ql";
                    first = false;
                } else {
                    out += " ";
                }
                // Each text is its own group, so its font, size in half-points (10.5 pt gives
                // \fs21), weight, slant and colour do not leak into the next text.
                out += "{\\f" + std::to_string(fontIndex(resolvedFamily(t->font.family))) + "\\fs" +
                       std::to_string(std::lround(t->font.size * 2)) + (t->font.bold ? "\\b" : "") +
                       (t->font.italic ? "\\i" : "") + "\\cf" + std::to_string(colorIndex(t->color)) + " ";
                appendEscaped(out, t->text());
                out += "}";
            }
            out += "\\cell\n";
        }
        out += "\\row\n";
    }

    // The report is borrowed; fonts_ is the font table in order, and colors_ is the colour table
    // after its empty first entry.
    const PreparedReport& report_;
    std::vector<QString> fonts_;
    std::vector<Color> colors_;
};

} // namespace

// A fresh builder per call, so the tables hold only what this report uses.
std::string rtfDocument(const PreparedReport& report)
{
    return RtfBuilder(report).build();
}

void writeRtf(const PreparedReport& report, const std::string& path)
{
    writeFileAtomically(path, rtfDocument(report));
}

} // namespace kelvo::report
