/*
 * Turns a report template and its named datasets into laid-out pages. prepareReport builds an
 * Engine, which compiles every band's scripts, placeholders and pictures up front and then runs
 * one or two passes over the master dataset's rows. Each pass opens and closes groups, renders
 * each band into band-relative items (scripts first, then text layout and stretching), and places
 * them on pages, splitting bands or starting new pages when they do not fit. Scripts and
 * placeholders share one RunState through ReportHost, so the current row, page, Text and Visible
 * they see belong to the band or object being rendered. findText then searches the finished pages'
 * text items.
 */
#include "reportengine.h"

#include "reportfonts.h"

#include "base/error.h"
#include "script/builtins.h"
#include "script/script.h"

#include <QDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace kelvo::report {

namespace {

// Text keeps this distance from its object's left and right edges, and from the top and bottom
// of a stretched object.
constexpr double kPadX = 0.7;
constexpr double kPadY = 0.3;
// Tolerance for millimetre comparisons, so a band or text line that fits exactly is not pushed to
// the next page by rounding.
constexpr double kEpsilon = 1e-6;

// Lowers each byte with std::tolower, so multi-byte UTF-8 letters are left as they are and only
// single-byte letters fold.
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case-insensitive name comparison used for datasets, fields, variables and built-in script names.
bool sameName(std::string_view a, std::string_view b)
{
    return lowerCase(a) == lowerCase(b);
}

// The state scripts and placeholders read and write during a run.
struct RunState {
    // Set by the Engine constructor; the datasets are read through this pointer for the whole run,
    // so they must outlive it.
    const ReportData* data = nullptr;
    // Indexed like data->sets; runPass resets every entry to 0 and then moves only the master
    // dataset's entry.
    std::vector<int> rows;                        // current row of each dataset
    // Keys are always lowerCase() of the variable name, which is how both resolve and
    // parseSegments look them up.
    std::map<std::string, script::Value> variables; // by lower-case name
    // False during the counting pass of a two-pass template, true during the pass whose pages are
    // kept.
    bool finalPass = false;
    int page = 0;
    // Stays 0 in a single-pass template, since only the counting pass fills it.
    int totalPages = 0;
    // One-based number of the current master row; 0 before the first row.
    int line = 0;
    // Scratch values for the band or object whose script is running: render sets them before each
    // script and reads them back after it.
    std::string text;
    bool visible = true;
};

// Script variable backed by two callbacks; without a write callback the name is read-only.
class FunctionBinding final : public script::Binding {
public:
    FunctionBinding(std::string name, std::function<script::Value()> read,
                    std::function<void(const script::Value&)> write = {})
        : name_(std::move(name)), read_(std::move(read)), write_(std::move(write))
    {
    }
    script::Value read() override { return read_(); }
    void write(const script::Value& value) override
    {
        // Assigning to a read-only name is a script error raised here, not at compile time.
        if (!write_)
            throw script::HostError("Affectation impossible : " + name_ + " est en lecture seule");
        write_(value);
    }

private:
    std::string name_;
    std::function<script::Value()> read_;
    std::function<void(const script::Value&)> write_;
};

class ReportHost final : public script::Host {
public:
    explicit ReportHost(RunState& state) : s_(state) {}

    // Name lookup order is built-ins, then template variables, then dataset_FIELD, so a variable
    // or dataset named like a built-in is never reached.
    std::unique_ptr<script::Binding> resolve(std::string_view nameAsWritten) override
    {
        const std::string name(nameAsWritten);
        RunState& s = s_;
        auto make = [&](std::function<script::Value()> read, std::function<void(const script::Value&)> write = {}) {
            return std::make_unique<FunctionBinding>(name, std::move(read), std::move(write));
        };
        // Text and Visible are the only writable built-ins; they read and write RunState directly,
        // so a script's change is seen by render.
        if (sameName(name, "Text"))
            return make([&s] { return script::Value(s.text); }, [&s](const script::Value& v) { s.text = v.toString(); });
        if (sameName(name, "Visible"))
            return make([&s] { return script::Value(s.visible); },
                        [&s](const script::Value& v) { s.visible = v.toBoolean(); });
        if (sameName(name, "FinalPass"))
            return make([&s] { return script::Value(s.finalPass); });
        if (sameName(name, "Page"))
            return make([&s] { return script::Value(s.page); });
        if (sameName(name, "TotalPages"))
            return make([&s] { return script::Value(s.totalPages); });
        if (sameName(name, "Line"))
            return make([&s] { return script::Value(s.line); });
        // The binding keeps a pointer to the map entry; std::map nodes do not move when other
        // entries are inserted, and no shown code erases variables.
        if (auto found = s.variables.find(lowerCase(name)); found != s.variables.end()) {
            script::Value* slot = &found->second;
            return make([slot] { return *slot; }, [slot](const script::Value& v) { *slot = v; });
        }
        // The name splits at its first underscore: "lot1_PRIX" reads field PRIX of dataset lot1,
        // so a dataset name cannot contain an underscore but a field name can.
        const std::size_t underscore = name.find('_');
        if (underscore != std::string::npos) {
            const std::string_view setName = std::string_view(name).substr(0, underscore);
            for (std::size_t i = 0; i < s.data->sets.size(); ++i) {
                const DataSet& set = s.data->sets[i];
                if (!sameName(set.name(), setName))
                    continue;
                const int field = set.fieldIndex(std::string_view(name).substr(underscore + 1));
                // A known dataset with an unknown field resolves to nothing, with no search of
                // further datasets.
                if (field < 0)
                    return nullptr;
                // The row is looked up when the script reads the value, not when it is compiled,
                // so one compiled program follows the rows as they advance; a row outside the
                // dataset reads as an empty Value.
                return make([&s, &set, i, field] {
                    const int row = s.rows[i];
                    return row >= 0 && row < set.rowCount() ? set.value(row, field) : script::Value();
                });
            }
        }
        // Unresolved names are left to the script compiler to report.
        return nullptr;
    }

private:
    RunState& s_;
};

enum class RefKind { Literal, Field, Page, TotalPages, Variable };

struct Segment {
    RefKind kind = RefKind::Literal;
    std::string text;     // literal text, or the variable's lower-case name
    // For Field segments, indexes into data->sets and that set's fields, checked when the template
    // is compiled.
    int set = -1, field = -1;
};

// Everything an object needs at run time, prepared once by compileBand: its font falls back to the
// template font, and a picture is loaded from disk up front.
struct CompiledObject {
    const ReportObject* object = nullptr;
    FontStyle font;
    std::vector<Segment> segments;
    std::unique_ptr<script::Program> script;
    QImage picture;
};

// A compiled band with its object list in template order; child holds the compiled first child
// band, which may itself carry a child.
struct CompiledBand {
    const Band* band = nullptr;
    std::unique_ptr<script::Program> script;
    std::vector<CompiledObject> objects;
    std::unique_ptr<CompiledBand> child;
};

// One band as rendered: its items with y relative to the band's top.
struct Rendered {
    // Stays false when the band's script hides it; place then adds nothing.
    bool visible = false;
    double height = 0;
    BandKind kind = BandKind::MasterData;
    std::vector<PreparedItem> items;
};

// Moves an item down by dy and assigns its page region; a text's rectangle and each line's
// baseline move together so the text stays inside its box.
void shiftItem(PreparedItem& item, double dy, int region)
{
    std::visit(
        [&](auto& i) {
            using T = std::decay_t<decltype(i)>;
            i.region = region;
            if constexpr (std::is_same_v<T, PreparedLine>) {
                i.from.ry() += dy;
                i.to.ry() += dy;
            } else {
                i.rect.translate(0, dy);
                if constexpr (std::is_same_v<T, PreparedText>)
                    for (TextLine& line : i.lines)
                        line.baseline += dy;
            }
        },
        item);
}

// Owns one run over a template: the compiled bands, the shared RunState, the pages being built and
// the pen position y_.
class Engine {
public:
    // Compiling everything in the constructor means an unknown dataset, field, variable, bad
    // script or missing picture throws before any page is laid out.
    Engine(const ReportTemplate& report, const ReportData& data) : t_(report), host_(state_)
    {
        state_.data = &data;
        state_.rows.assign(data.sets.size(), 0);
        // Variables start from the template's text values, typed by initialValue; runPass does not
        // reset them, so values left by scripts in the counting pass carry into the final pass.
        for (const VariableSpec& v : report.variables)
            state_.variables[lowerCase(v.name)] = initialValue(v.value);
        // Used only in error messages: the template's file name without its folder, or its name
        // when it has no file name.
        displayName_ = std::filesystem::path(report.fileName.empty() ? report.name : report.fileName)
                           .filename()
                           .string();
        for (const Band& band : report.bands) {
            auto compiled = compileBand(band);
            // One band per kind is kept: a later band of the same kind replaces an earlier one.
            switch (band.kind) {
            case BandKind::PageHeader: pageHeader_ = std::move(compiled); break;
            case BandKind::DataHeader: dataHeader_ = std::move(compiled); break;
            case BandKind::GroupHeader: groupHeader_ = std::move(compiled); break;
            case BandKind::MasterData: master_ = std::move(compiled); break;
            case BandKind::GroupFooter: groupFooter_ = std::move(compiled); break;
            case BandKind::ReportSummary: summary_ = std::move(compiled); break;
            case BandKind::ColumnFooter: columnFooter_ = std::move(compiled); break;
            case BandKind::PageFooter: pageFooter_ = std::move(compiled); break;
            // Child bands are only reached through their parent's child pointer.
            case BandKind::Child: break;
            }
        }
        if (master_) {
            // The data band's dataset supplies the rows runPass iterates over.
            masterSet_ = findSet(master_->band->dataset, "la bande de données");
        }
        if (groupHeader_) {
            // The group condition is written "dataset.FIELD"; the field's value, read as text,
            // decides where a new group starts.
            const std::string& condition = groupHeader_->band->condition;
            const std::size_t dot = condition.find('.');
            groupSet_ = findSet(condition.substr(0, dot), "l'en-tête de groupe");
            groupField_ = data.sets[static_cast<std::size_t>(groupSet_)].fieldIndex(condition.substr(dot + 1));
            if (groupField_ < 0)
                fail("l'en-tête de groupe", "le champ « " + condition + " » n'existe pas");
            // The outline text is parsed like object content, so it may hold placeholders that
            // expand at the group's first row.
            outline_ = parseSegments(groupHeader_->band->outline, "l'en-tête de groupe");
        }
    }

    // With passes == 2 the first pass only counts pages, so [TotalPages#] and TotalPages are right
    // in the final pass; each pass rebuilds pages_ from scratch.
    PreparedReport run()
    {
        PreparedReport result;
        result.name = QString::fromStdString(t_.name);
        if (t_.passes == 2) {
            state_.finalPass = false;
            runPass();
            state_.totalPages = static_cast<int>(pages_.size());
        }
        state_.finalPass = true;
        runPass();
        result.pages = std::move(pages_);
        result.outline = std::move(outlineEntries_);
        return result;
    }

private:
    // Types a variable's text value: "" is empty, true/false are booleans, "12" is an integer,
    // "12.5" or "1e20" (not below 1e15 in size) is a double, and "12 kg" stays text.
    static script::Value initialValue(const std::string& text)
    {
        if (text.empty())
            return script::Value();
        if (sameName(text, "true"))
            return script::Value(true);
        if (sameName(text, "false"))
            return script::Value(false);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // strtod must consume the whole string; "12abc" stops at 'a' and so stays text.
        if (end && *end == '\0')
            return number == std::floor(number) && std::abs(number) < 1e15 ? script::Value(static_cast<long long>(number))
                                                                           : script::Value(number);
        return script::Value(text);
    }

    [[noreturn]] void fail(const std::string& where, const std::string& what) const
    {
        throw Error("Erreur dans le modèle d'impression « " + displayName_ + " » (" + where + ") : " + what);
    }

    // Dataset index by case-insensitive name; throws the report error when none matches.
    int findSet(const std::string& name, const std::string& where) const
    {
        for (std::size_t i = 0; i < state_.data->sets.size(); ++i)
            if (sameName(state_.data->sets[i].name(), name))
                return static_cast<int>(i);
        fail(where, "le jeu de données « " + name + " » n'existe pas");
    }

    static std::string describe(const Band& band)
    {
        static const char* const names[] = {"en-tête de page", "en-tête de données", "en-tête de groupe",
                                            "données",         "pied de groupe",     "résumé",
                                            "pied de colonne", "pied de page",       "bande enfant"};
        // Builds the "bande …" location used in error messages, followed by the band's name when
        // it has one.
        std::string text = "bande " + std::string(names[static_cast<int>(band.kind)]);
        if (!band.name.empty())
            text += " " + band.name;
        return text;
    }

    std::unique_ptr<script::Program> compileScript(const std::string& source, const std::string& where)
    {
        // Blank or whitespace-only sources yield no program, and runScript then does nothing.
        if (source.find_first_not_of(" \t\r\n") == std::string::npos)
            return nullptr;
        script::CompileResult compiled = script::compile(source, host_);
        if (!compiled.ok())
            fail(where, compiled.error.text());
        return std::move(compiled.program);
    }

    // "[name]" placeholders: dataset.FIELD, Page#, TotalPages# (also written <Page#>) or a
    // variable. Brackets around anything else are kept as text.
    std::vector<Segment> parseSegments(const std::string& content, const std::string& where) const
    {
        std::vector<Segment> segments;
        auto literal = [&](std::string_view text) {
            if (text.empty())
                return;
            // Adjacent literal pieces merge into one segment, so "a[b" yields a single literal
            // "a[b".
            if (segments.empty() || segments.back().kind != RefKind::Literal)
                segments.push_back({RefKind::Literal, "", -1, -1});
            segments.back().text += text;
        };
        std::size_t pos = 0;
        while (pos < content.size()) {
            const std::size_t open = content.find('[', pos);
            if (open == std::string::npos) {
                literal(std::string_view(content).substr(pos));
                break;
            }
            literal(std::string_view(content).substr(pos, open - pos));
            const std::size_t close = content.find(']', open + 1);
            // An unclosed "[" gives an empty name, which is not a name, so the bracket is kept as
            // text.
            std::string name = close == std::string::npos ? "" : content.substr(open + 1, close - open - 1);
            // "[<Page#>]" is read as "[Page#]"; the angle brackets are stripped only around at
            // least one character.
            if (name.size() > 2 && name.front() == '<' && name.back() == '>')
                name = name.substr(1, name.size() - 2);
            // Names may hold letters, digits, '_', '.', '#' and any byte from 0x80 up (UTF-8
            // letters); "[a b]" is not a name and stays text.
            const bool isName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '#' ||
                       static_cast<unsigned char>(c) >= 0x80;
            });
            // Only the "[" itself is emitted; scanning resumes right after it, so a later "["
            // inside the brackets is still examined.
            if (!isName) {
                literal("[");
                pos = open + 1;
                continue;
            }
            // Valid here because a non-empty name implies a closing bracket was found.
            pos = close + 1;
            if (sameName(name, "Page#")) {
                segments.push_back({RefKind::Page, "", -1, -1});
            } else if (sameName(name, "TotalPages#")) {
                segments.push_back({RefKind::TotalPages, "", -1, -1});
            } else if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
                const int set = findSet(name.substr(0, dot), where);
                const int field = state_.data->sets[static_cast<std::size_t>(set)].fieldIndex(name.substr(dot + 1));
                if (field < 0)
                    fail(where, "le champ [" + name + "] n'existe pas");
                segments.push_back({RefKind::Field, "", set, field});
            } else if (state_.variables.count(lowerCase(name))) {
                segments.push_back({RefKind::Variable, lowerCase(name), -1, -1});
            } else {
                fail(where, "la variable [" + name + "] n'existe pas");
            }
        }
        return segments;
    }

    // Compiles scripts and placeholders of a band and its objects; errors name the band and
    // object.
    std::unique_ptr<CompiledBand> compileBand(const Band& band)
    {
        auto compiled = std::make_unique<CompiledBand>();
        compiled->band = &band;
        const std::string where = describe(band);
        compiled->script = compileScript(band.script, where);
        for (const ReportObject& object : band.objects) {
            CompiledObject co;
            co.object = &object;
            // An object without its own font takes the template font.
            co.font = object.font.value_or(t_.font);
            const std::string objectWhere = where + (object.name.empty() ? "" : ", objet " + object.name);
            co.segments = parseSegments(object.content, objectWhere);
            co.script = compileScript(object.script, objectWhere);
            // A picture path is relative to the template's folder; an unreadable file fails
            // compilation.
            if (object.kind == ObjectKind::Picture) {
                const QString path = QDir(QString::fromStdString(t_.folder)).filePath(QString::fromStdString(object.file));
                co.picture = QImage(path);
                if (co.picture.isNull())
                    fail(objectWhere, "l'image « " + object.file + " » est introuvable ou illisible");
            }
            compiled->objects.push_back(std::move(co));
        }
        // Only the first child band is compiled; compileBand recurses so that child's own child
        // follows.
        if (!band.child.empty())
            compiled->child = compileBand(band.child.front());
        return compiled;
    }

    // Script runtime errors become report errors that name the band or object.
    void runScript(script::Program* program, const std::string& where)
    {
        if (!program)
            return;
        const script::RunResult result = program->run();
        if (!result.ok())
            fail(where, result.error.text());
    }

    // A format pattern applies only to integers and doubles; text, booleans and empty values print
    // through toString unchanged.
    std::string formatted(const script::Value& value, const std::string& format) const
    {
        if (!format.empty() && (value.type() == script::Type::Double || value.type() == script::Type::Integer))
            return script::formatWithPattern(format, value.toDouble());
        return value.toString();
    }

    // Builds an object's text from its segments at the current rows and page; the object's one
    // format applies to every field and variable it contains.
    std::string expand(const std::vector<Segment>& segments, const std::string& format) const
    {
        std::string out;
        for (const Segment& s : segments) {
            switch (s.kind) {
            case RefKind::Literal: out += s.text; break;
            case RefKind::Page: out += std::to_string(state_.page); break;
            case RefKind::TotalPages: out += std::to_string(state_.totalPages); break;
            case RefKind::Variable: out += formatted(state_.variables.at(s.text), format); break;
            case RefKind::Field: {
                const DataSet& set = state_.data->sets[static_cast<std::size_t>(s.set)];
                const int row = state_.rows[static_cast<std::size_t>(s.set)];
                // A field of a row outside its dataset adds nothing.
                if (row >= 0 && row < set.rowCount())
                    out += formatted(set.value(row, s.field), format);
                break;
            }
            }
        }
        return out;
    }

    // FontMeasure objects are cached by family, size, bold and italic, so each font is measured
    // once per run and references stay valid across later inserts.
    const FontMeasure& measure(const FontStyle& font)
    {
        const std::string key = font.family + "|" + std::to_string(font.size) + "|" + (font.bold ? "b" : "") +
                                (font.italic ? "i" : "");
        auto found = measures_.find(key);
        if (found == measures_.end())
            found = measures_.emplace(key, std::make_unique<FontMeasure>(font)).first;
        return *found->second;
    }

    // Cuts a word too wide for the line into pieces that fit, appending all but the last to lines
    // and leaving the last as the line under construction.
    static void breakWord(const QString& word, double width, const FontMeasure& m, QStringList& lines, QString& line)
    {
        QString rest = word;
        while (!rest.isEmpty() && m.width(rest) > width) {
            // At least one character per piece, even when a single character is wider than the
            // width; with room for three characters "abcdefgh" gives "abc", "def" and leaves "gh".
            int n = 1;
            while (n < rest.size() && m.width(rest.left(n + 1)) <= width)
                ++n;
            lines << rest.left(n);
            rest = rest.mid(n);
        }
        line = rest;
    }

    // Greedy word wrap; spaces inside a line are kept as written.
    static QStringList wrap(const QString& text, double width, const FontMeasure& m)
    {
        // CR LF and lone CR become newlines; each newline starts a paragraph.
        QStringList lines;
        QString normalized = text;
        normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
            // A paragraph that fits is kept whole, spaces included; an empty paragraph gives an
            // empty line.
            if (m.width(paragraph) <= width) {
                lines << paragraph;
                continue;
            }
            QString line;
            bool started = false;
            // Splitting on single spaces gives empty words for repeated spaces, which rejoin with
            // a space so the spacing is kept.
            for (const QString& word : paragraph.split(QLatin1Char(' '))) {
                const QString candidate = started ? line + QLatin1Char(' ') + word : word;
                if (m.width(candidate) <= width) {
                    line = candidate;
                } else if (!started || line.trimmed().isEmpty()) {
                    breakWord(candidate, width, m, lines, line);
                } else {
                    // Otherwise the finished line is emitted and the word starts the next line,
                    // cut if it alone is too wide.
                    lines << line;
                    breakWord(word, width, m, lines, line);
                }
                started = true;
            }
            // The last partial line of each paragraph is always emitted, even if empty.
            lines << line;
        }
        return lines;
    }

    // Draws the object's chosen frame sides as separate rules around rect, in band coordinates.
    void addFrame(const ReportObject& o, const QRectF& rect, std::vector<PreparedItem>& out) const
    {
        const FrameSpec& f = o.frame;
        auto rule = [&](QPointF a, QPointF b) { out.push_back(PreparedLine{a, b, f.width, f.color, 0}); };
        if (f.top)
            rule(rect.topLeft(), rect.topRight());
        if (f.bottom)
            rule(rect.bottomLeft(), rect.bottomRight());
        if (f.left)
            rule(rect.topLeft(), rect.bottomLeft());
        if (f.right)
            rule(rect.topRight(), rect.bottomRight());
    }

    // Lays out a text object at its place in the band; returns its bottom.
    double layoutText(const CompiledObject& co, const QString& text, double boxHeight, std::vector<PreparedItem>& out)
    {
        // Coordinates are band-relative: x includes the page's left margin, y starts at the
        // object's top within the band.
        const ReportObject& o = *co.object;
        const FontMeasure& m = measure(co.font);
        const double left = t_.page.marginLeft + o.left;
        // The wrap width never drops below 1 mm, so an object narrower than its padding still gets
        // lines.
        const double inner = std::max(1.0, o.width - 2 * kPadX);
        QStringList lines;
        if (o.wrap) {
            lines = wrap(text, inner, m);
        } else {
            QString normalized = text;
            lines = normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
        }
        const double lh = m.lineHeight();
        double height = boxHeight;
        const bool blank = std::all_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed().isEmpty(); });
        // A stretching, non-blank text grows its box to its lines plus top and bottom padding but
        // never shrinks below its set height: three lines of 4 mm give 12.6 mm.
        if (o.stretch && !blank) {
            height = std::max(height, lines.size() * lh + 2 * kPadY);
        } else {
            // Other texts keep their height and drop lines that do not fit, keeping at least one:
            // 10 mm with 4.2 mm lines keeps floor(10/4.2) = 2 lines.
            const int fits = std::max(1, static_cast<int>(std::floor((height + kEpsilon) / lh)));
            while (lines.size() > fits)
                lines.removeLast();
        }
        const double total = lines.size() * lh;
        // Top alignment uses the vertical padding, centring ignores it, and bottom alignment pads
        // from below.
        double y0 = o.top + kPadY;
        if (o.valign == VAlign::Center)
            y0 = o.top + (height - total) / 2;
        else if (o.valign == VAlign::Bottom)
            y0 = o.top + height - kPadY - total;

        PreparedText item;
        item.rect = QRectF(left, o.top, o.width, height);
        item.fill = o.fill;
        item.font = co.font;
        item.color = o.color;
        item.align = o.align;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            // Empty lines draw nothing but still take their line slot, since y uses index i.
            if (line.isEmpty())
                continue;
            double x = left + kPadX;
            // Centred text is centred in the whole width, ignoring the horizontal padding.
            if (o.align == HAlign::Center)
                x = left + (o.width - m.width(line)) / 2;
            else if (o.align == HAlign::Right)
                x = left + o.width - kPadX - m.width(line);
            item.lines.push_back({line, x, y0 + i * lh + m.ascent()});
        }
        const QRectF rect = item.rect;
        // A text with no drawn lines and no fill adds no item, while its frame is still drawn.
        if (!item.lines.empty() || item.fill != kNoColor)
            out.push_back(std::move(item));
        addFrame(o, rect, out);
        // The returned bottom lets render grow the band to the lowest stretched text.
        return o.top + height;
    }

    // Runs the band's script, then each object's script in order, then lays out shown objects into
    // band-relative items and the band's final height.
    Rendered render(const CompiledBand& cb)
    {
        const Band& band = *cb.band;
        Rendered r;
        r.kind = band.kind;
        const std::string where = describe(band);
        // The band's script starts from the band's own visibility and empty Text and can hide the
        // whole band.
        state_.visible = band.visible;
        state_.text.clear();
        runScript(cb.script.get(), where);
        if (!state_.visible)
            return r;
        r.visible = true;
        r.height = band.height;
        // Scripts first, in order; then stretched texts give the band its height, and objects
        // filling the band take it.
        struct Shown {
            const CompiledObject* object;
            QString text;
        };
        std::vector<Shown> shown;
        shown.reserve(cb.objects.size());
        // Each object's script sees Visible from the template and, for a text object, its expanded
        // content as Text, and may change either.
        for (const CompiledObject& co : cb.objects) {
            const ReportObject& o = *co.object;
            state_.visible = o.visible;
            state_.text = o.kind == ObjectKind::Text ? expand(co.segments, o.format) : std::string();
            runScript(co.script.get(), where + (o.name.empty() ? "" : ", objet " + o.name));
            if (state_.visible)
                shown.push_back({&co, QString::fromStdString(state_.text)});
        }
        // Items are gathered per object and joined at the end, so drawing order follows object
        // order even though layout runs in two phases.
        std::vector<std::vector<PreparedItem>> items(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const CompiledObject& co = *shown[i].object;
            // First phase: stretched texts set the band height; fillBand texts wait until that
            // height is known.
            if (co.object->kind == ObjectKind::Text && !co.object->fillBand) {
                const double bottom = layoutText(co, shown[i].text, co.object->height, items[i]);
                if (co.object->stretch)
                    r.height = std::max(r.height, bottom);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const CompiledObject& co = *shown[i].object;
            const ReportObject& o = *co.object;
            const double left = t_.page.marginLeft + o.left;
            // A fillBand object reaches from its top to the band's final bottom, never below zero
            // height.
            const double height = o.fillBand ? std::max(0.0, r.height - o.top) : o.height;
            switch (o.kind) {
            case ObjectKind::Text:
                if (o.fillBand)
                    layoutText(co, shown[i].text, height, items[i]);
                break;
            case ObjectKind::Line:
                // A line runs from its top-left corner to the opposite corner, so a zero width
                // gives a vertical rule and a zero height a horizontal one.
                items[i].push_back(PreparedLine{QPointF(left, o.top),
                                                QPointF(left + o.width, o.top + (o.fillBand ? height : o.height)),
                                                o.lineWidth, o.color, 0});
                break;
            case ObjectKind::Rect: {
                const QRectF rect(left, o.top, o.width, height);
                if (o.fill != kNoColor)
                    items[i].push_back(PreparedRect{rect, o.fill, 0});
                addFrame(o, rect, items[i]);
                break;
            }
            case ObjectKind::Picture:
                items[i].push_back(PreparedPicture{QRectF(left, o.top, o.width, height), co.picture, 0});
                break;
            }
        }
        for (auto& list : items)
            for (PreparedItem& item : list)
                r.items.push_back(std::move(item));
        return r;
    }

    // Cuts a rendered band at `cut` (mm from its top): what lies below goes to the returned
    // remainder, moved up by `cut`. Text lines move whole.
    Rendered split(Rendered& r, double cut)
    {
        // Cut at the top of the first text line that does not fit, so that the lines moving to
        // the next page start at the top of their part.
        for (const PreparedItem& item : r.items)
            if (const auto* text = std::get_if<PreparedText>(&item)) {
                const FontMeasure& m = measure(text->font);
                for (const TextLine& line : text->lines) {
                    const double top = line.baseline - m.ascent();
                    // Text lines starting at the very top are ignored so the cut never drops to
                    // zero; with cut 20 and a 4.5 mm line starting at 18, the cut moves up to 18.
                    if (top + m.lineHeight() > cut + kEpsilon && top > kEpsilon)
                        cut = std::min(cut, top);
                }
            }
        // The remainder keeps the band's kind and takes the height left below the cut.
        Rendered rest;
        rest.visible = true;
        rest.kind = r.kind;
        rest.height = r.height - cut;
        std::vector<PreparedItem> kept;
        for (PreparedItem& item : r.items) {
            if (auto* text = std::get_if<PreparedText>(&item)) {
                const FontMeasure& m = measure(text->font);
                PreparedText below = *text;
                below.lines.clear();
                std::vector<TextLine> above;
                for (const TextLine& line : text->lines) {
                    // A text line stays above only if it ends at or before the cut; others move to
                    // the remainder, shifted up by cut.
                    if (line.baseline - m.ascent() + m.lineHeight() <= cut + kEpsilon)
                        above.push_back(line);
                    else
                        below.lines.push_back({line.text, line.x, line.baseline - cut});
                }
                // The part of a text box below the cut becomes its own item in the remainder,
                // starting at its top if the whole box lies below.
                if (text->rect.bottom() > cut) {
                    below.rect = QRectF(text->rect.left(), std::max(0.0, text->rect.top() - cut), text->rect.width(),
                                        text->rect.bottom() - std::max(cut, text->rect.top()));
                    if (!below.lines.empty() || below.fill != kNoColor)
                        rest.items.push_back(std::move(below));
                }
                // The upper part is kept only when the box starts above the cut, its rectangle
                // clipped at the cut.
                if (text->rect.top() < cut) {
                    text->lines = std::move(above);
                    text->rect.setBottom(std::min(text->rect.bottom(), cut));
                    kept.push_back(std::move(item));
                }
            } else if (auto* line = std::get_if<PreparedLine>(&item)) {
                // Rules are sorted by their higher and lower ends so either drawing direction is
                // handled.
                const double top = std::min(line->from.y(), line->to.y());
                const double bottom = std::max(line->from.y(), line->to.y());
                if (bottom <= cut + kEpsilon) {
                    kept.push_back(item);
                } else if (top >= cut - kEpsilon) {
                    PreparedLine moved = *line;
                    moved.from.ry() -= cut;
                    moved.to.ry() -= cut;
                    rest.items.push_back(moved);
                } else { // a vertical rule crossing the cut
                    // Both halves keep the rule's x coordinates and style; only their vertical
                    // ends change.
                    PreparedLine upper = *line, lower = *line;
                    upper.from.setY(top);
                    upper.to.setY(cut);
                    lower.from.setY(0);
                    lower.to.setY(bottom - cut);
                    kept.push_back(upper);
                    rest.items.push_back(lower);
                }
            } else {
                // Rectangles and pictures move whole, chosen by their top edge, so one that
                // straddles the cut stays on the current page.
                QRectF rect = std::visit(
                    [](const auto& i) -> QRectF {
                        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, PreparedLine>)
                            return {};
                        else
                            return i.rect;
                    },
                    item);
                if (rect.top() < cut)
                    kept.push_back(item);
                else {
                    shiftItem(item, -cut, 0);
                    rest.items.push_back(item);
                }
            }
        }
        // The placed part ends exactly at the cut.
        r.items = std::move(kept);
        r.height = cut;
        return rest;
    }

    // The lowest y body bands may reach: page height less the bottom margin and the template
    // heights of the page and column footers.
    double bodyBottom() const
    {
        double bottom = t_.page.height - t_.page.marginBottom;
        if (pageFooter_)
            bottom -= pageFooter_->band->height;
        if (columnFooter_)
            bottom -= columnFooter_->band->height;
        return bottom;
    }

    // Appends a band's items at the pen y_, converting them to page coordinates and recording a
    // region; counts is false for headers, footers and repeated group headers, so bandsOnPage_
    // counts only body bands.
    void place(Rendered& r, bool counts = true)
    {
        if (!r.visible)
            return;
        PreparedPage& page = pages_.back();
        const int region = static_cast<int>(page.regions.size());
        // The region index stored on each item is the position of this region in the page's list.
        page.regions.push_back({y_, r.height, r.kind});
        for (PreparedItem& item : r.items) {
            shiftItem(item, y_, region);
            page.items.push_back(std::move(item));
        }
        r.items.clear();
        y_ += r.height;
        if (counts)
            ++bandsOnPage_;
    }

    // Page numbers are one-based and equal the number of pages made so far.
    void startPage()
    {
        PreparedPage page;
        page.width = t_.page.width;
        page.height = t_.page.height;
        page.marginLeft = t_.page.marginLeft;
        page.marginRight = t_.page.marginRight;
        pages_.push_back(std::move(page));
        state_.page = static_cast<int>(pages_.size());
        y_ = t_.page.marginTop;
        bandsOnPage_ = 0;
        // The page header is left off page 1 unless the band asks to print on the first page.
        if (pageHeader_ && (state_.page > 1 || pageHeader_->band->printOnFirstPage)) {
            Rendered r = render(*pageHeader_);
            place(r, false);
        }
        // A reprinted group header skips the fit check and outline entry and does not count as a
        // body band.
        if (groupOpen_ && groupHeader_->band->reprintOnNewPage)
            printGroupHeader(false);
    }

    // The column footer follows the last band directly, while the page footer is pinned to the
    // bottom margin using its rendered height.
    void finishPage()
    {
        if (columnFooter_) {
            Rendered r = render(*columnFooter_);
            place(r, false);
        }
        if (pageFooter_) {
            Rendered r = render(*pageFooter_);
            y_ = t_.page.height - t_.page.marginBottom - r.height;
            place(r, false);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Places a rendered band, starting new pages as needed; a band allowed to split continues
    // on the next page.
    void placeWithBreaks(Rendered& r, bool allowSplit)
    {
        // Each round either places the band, places part of it, or moves to a new page; the guard
        // caps the loop at 10000 rounds.
        for (int guard = 0; guard < 10000; ++guard) {
            const double available = bodyBottom() - y_;
            if (r.height <= available + kEpsilon) {
                place(r);
                return;
            }
            // Splitting needs more than 2 mm of room: with y_ at 250 and the body bottom at 270, a
            // 35 mm band puts about 20 mm here and the rest on the next page.
            if (allowSplit && available > 2.0) {
                Rendered rest = split(r, available);
                place(r);
                newPage();
                r = std::move(rest);
                continue;
            }
            // A band too tall for an empty page is placed anyway, so the loop always ends.
            if (bandsOnPage_ == 0) { // too tall for any page: it goes here, cut by the page
                place(r);
                return;
            }
            newPage();
        }
    }

    // A hidden band hides its child too; a shown band's child prints right after it.
    void printBand(const CompiledBand& cb)
    {
        Rendered r = render(cb);
        if (!r.visible)
            return;
        placeWithBreaks(r, cb.band->allowSplit);
        if (cb.child)
            printBand(*cb.child);
    }

    // first is true when a group starts and false when the header repeats on a new page.
    void printGroupHeader(bool first)
    {
        Rendered header = render(*groupHeader_);
        if (!header.visible)
            return;
        Rendered child;
        if (groupHeader_->child)
            child = render(*groupHeader_->child);
        // For a new group, header, child and, with keepTogether, one master band's template height
        // must fit, or a new page starts unless the page has no body bands yet.
        if (first) {
            double need = header.height + (child.visible ? child.height : 0);
            if (groupHeader_->band->keepTogether && master_)
                need += master_->band->height;
            if (need > bodyBottom() - y_ + kEpsilon && bandsOnPage_ > 0)
                newPage();
            // The outline entry records the zero-based page index and the y where the header will
            // start.
            if (!groupHeader_->band->outline.empty())
                outlineEntries_.push_back({QString::fromStdString(expand(outline_, "")),
                                           static_cast<int>(pages_.size()) - 1, y_});
        }
        // Header and child go through place directly, without page breaking or splitting.
        place(header, first);
        place(child, first);
    }

    // One full layout from the first page: the data header, every master row with group headers
    // and footers, the summary, then the last page's footers.
    void runPass()
    {
        pages_.clear();
        outlineEntries_.clear();
        groupOpen_ = false;
        // Every dataset starts on row 0, so fields of datasets other than the master read their
        // first row.
        for (int& row : state_.rows)
            row = 0;
        state_.line = 0;
        startPage();
        if (dataHeader_)
            printBand(*dataHeader_);
        if (master_) {
            const DataSet& set = state_.data->sets[static_cast<std::size_t>(masterSet_)];
            std::string group;
            for (int row = 0; row < set.rowCount(); ++row) {
                state_.rows[static_cast<std::size_t>(masterSet_)] = row;
                state_.line = row + 1;
                if (groupHeader_) {
                    const DataSet& groupSet = state_.data->sets[static_cast<std::size_t>(groupSet_)];
                    // The group key is the group field's text at the group dataset's current row,
                    // compared with the previous group's key.
                    const std::string value = groupSet.value(state_.rows[static_cast<std::size_t>(groupSet_)], groupField_)
                                                  .toString();
                    if (!groupOpen_ || value != group) {
                        // The footer prints with the group's last row current, so its fields show
                        // that row; the current row is restored before the new header.
                        if (groupOpen_) {
                            // The footer prints with the group's last row as the current one.
                            state_.rows[static_cast<std::size_t>(masterSet_)] = row - 1;
                            closeGroup();
                            state_.rows[static_cast<std::size_t>(masterSet_)] = row;
                        }
                        group = value;
                        printGroupHeader(true);
                        groupOpen_ = true;
                    }
                }
                printBand(*master_);
            }
            // After the last row the final group closes with the dataset's last row current.
            if (groupOpen_) {
                state_.rows[static_cast<std::size_t>(masterSet_)] = set.rowCount() - 1;
                closeGroup();
            }
        }
        if (summary_)
            printBand(*summary_);
        finishPage();
    }

    // groupOpen_ is cleared only after the footer, so a page break inside the footer still repeats
    // the group header when the template asks for it.
    void closeGroup()
    {
        if (groupFooter_)
            printBand(*groupFooter_);
        groupOpen_ = false;
    }

    // Referenced, not copied: the template must outlive the engine, as must the bands CompiledBand
    // points to.
    const ReportTemplate& t_;
    RunState state_;
    // Holds a reference to state_, declared before it, and serves every script the engine
    // compiles.
    ReportHost host_;
    std::string displayName_;
    std::unique_ptr<CompiledBand> pageHeader_, dataHeader_, groupHeader_, master_, groupFooter_, summary_,
        columnFooter_, pageFooter_;
    // Indexes into data->sets and the group set's fields, fixed by the constructor.
    int masterSet_ = -1, groupSet_ = -1, groupField_ = -1;
    std::vector<Segment> outline_;
    std::map<std::string, std::unique_ptr<FontMeasure>> measures_;

    std::vector<PreparedPage> pages_;
    std::vector<OutlineEntry> outlineEntries_;
    // Pen position in millimetres from the page top: where the next band starts.
    double y_ = 0;
    // Body bands placed on the current page; zero means the page holds only headers.
    int bandsOnPage_ = 0;
    bool groupOpen_ = false;
};

} // namespace

// Joins a text item's laid-out lines with newlines, so searches can match across a line break
// within one item.
QString PreparedText::text() const
{
    QStringList parts;
    for (const TextLine& line : lines)
        parts << line.text;
    return parts.join(QLatin1Char('\n'));
}

// Scans from item from of page page, then from the first item of each later page, for a text item
// containing needle without regard to case; returns the page and its box, and an empty result when
// needle is empty or nothing matches.
FoundText findText(const PreparedReport& report, const QString& needle, int page, int from, int* itemIndex)
{
    if (needle.isEmpty())
        return {};
    for (int p = std::max(0, page); p < static_cast<int>(report.pages.size()); ++p) {
        const auto& items = report.pages[static_cast<std::size_t>(p)].items;
        // from applies only to the starting page, so passing a hit's index plus one continues the
        // search after it.
        for (int i = p == page ? std::max(0, from) : 0; i < static_cast<int>(items.size()); ++i) {
            const auto* text = std::get_if<PreparedText>(&items[static_cast<std::size_t>(i)]);
            if (text && text->text().contains(needle, Qt::CaseInsensitive)) {
                if (itemIndex)
                    *itemIndex = i;
                return {p, text->rect};
            }
        }
    }
    return {};
}

// Each call builds a fresh engine, so no state carries between reports.
PreparedReport prepareReport(const ReportTemplate& report, const ReportData& data)
{
    Engine engine(report, data);
    return engine.run();
}

} // namespace kelvo::report
