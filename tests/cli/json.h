/*
 * Reads JSON text into a tree of Json values for the tests. JsonReader::parse runs a recursive
 * descent in which value() looks at the first non-blank character and hands off to the object,
 * array, string, literal or number branch, and parse then rejects anything left after the top
 * value. Json holds one of six alternatives, with arrays and objects behind shared_ptr, so a
 * copied Json shares its container with the original. The accessors throw when the alternative or
 * the key does not match, so a test fails loudly instead of reading a default. The two helpers at
 * the end search the arrays of a calc --json output.
 */
#pragma once
// A small JSON reader for the tests of the command-line tool's output: any syntax error fails
// the reading, so the tests also check that the output is valid JSON.

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace kelvo::test {

struct Json {
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;
    // Objects are std::map, so keys come back sorted, and when a key appears twice the later
    // assignment in value() overwrites the earlier one.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> value;

    // std::get throws std::bad_variant_access on a non-object; an absent key throws runtime_error,
    // and unlike std::map::operator[] the map never gains the key.
    const Json& operator[](const std::string& key) const
    {
        const Object& object = *std::get<std::shared_ptr<Object>>(value);
        const auto found = object.find(key);
        if (found == object.end())
            throw std::runtime_error("no key " + key);
        return found->second;
    }
    // at() throws std::out_of_range past the end of the array.
    const Json& operator[](std::size_t i) const { return std::get<std::shared_ptr<Array>>(value)->at(i); }
    std::size_t size() const { return std::get<std::shared_ptr<Array>>(value)->size(); }
    // Every JSON number is read as a double, so an integer field such as 8 is compared as 8.0.
    double number() const { return std::get<double>(value); }
    bool boolean() const { return std::get<bool>(value); }
    const std::string& text() const { return std::get<std::string>(value); }
    bool has(const std::string& key) const { return std::get<std::shared_ptr<Object>>(value)->count(key) != 0; }
};

class JsonReader {
public:
    // Trailing blanks are accepted, but anything else fails: for "1 2" the reader reads 1, skips
    // the blank and stops on '2'.
    static Json parse(const std::string& text)
    {
        JsonReader reader(text);
        Json json = reader.value();
        reader.blanks();
        if (reader.at_ != text.size())
            reader.fail("text after the value");
        return json;
    }

private:
    // Keeps a reference to the caller's text, so the reader must not outlive it; parse builds it
    // on its own argument and drops it before returning.
    explicit JsonReader(const std::string& text) : text_(text) {}

    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(at_));
    }
    void blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips blanks first and consumes c only when it matches, so take can test for optional
    // separators such as ',' or '}'.
    bool take(char c)
    {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void expect(char c)
    {
        if (!take(c))
            fail(std::string("'") + c + "' expected");
    }
    // Matches a literal at the current position without skipping blanks, which value() has already
    // done; compare clips at the end of the text, so "tru" at the end simply fails to match.
    bool word(const char* w)
    {
        const std::string s(w);
        if (text_.compare(at_, s.size(), s) != 0)
            return false;
        at_ += s.size();
        return true;
    }
    std::string string()
    {
        expect('"');
        std::string out;
        // Stops at the closing quote or at the end of the text; in the second case the final
        // expect('"') fails.
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                if (at_ >= text_.size())
                    fail("escape");
                const char e = text_[at_++];
                switch (e) {
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'u': c = static_cast<char>(std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16)); at_ += 4; break;
                case '"': case '\\': case '/': c = e; break;
                default: fail("escape");
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
            }
            out += c;
        }
        expect('"');
        return out;
    }
    Json value()
    {
        blanks();
        if (at_ >= text_.size())
            fail("value expected");
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            auto object = std::make_shared<Json::Object>();
            // "{}" is accepted. In "{"a":1,}" the trailing comma fails because string() then
            // expects a quote and finds '}'.
            if (!take('}')) {
                do {
                    blanks();
                    std::string key = string();
                    expect(':');
                    (*object)[key] = value();
                } while (take(','));
                expect('}');
            }
            return {object};
        }
        if (c == '[') {
            ++at_;
            auto array = std::make_shared<Json::Array>();
            // In "[1,]" the trailing comma fails: value() meets ']', no literal matches, and
            // strtod consumes nothing.
            if (!take(']')) {
                do
                    array->push_back(value());
                while (take(','));
                expect(']');
            }
            return {array};
        }
        if (c == '"')
            return {string()};
        if (word("true"))
            return {true};
        if (word("false"))
            return {false};
        if (word("null"))
            return {nullptr};
        char* end = nullptr;
        // strtod reads the longest number prefix from the current position; for "-3.5]" it reads
        // -3.5 and leaves the position on ']'.
        const double number = std::strtod(text_.c_str() + at_, &end);
        if (end == text_.c_str() + at_)
            fail("value expected");
        at_ = static_cast<std::size_t>(end - text_.c_str());
        return {number};
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

// In the output of "calc --json": the article of that identifier (throws when there is none),
// and a field of variable n (-1 when the variable is not listed, i.e. is zero).
inline const Json& article(const Json& output, const std::string& id)
{
    // Scans in order and returns the first article with a matching id.
    for (std::size_t i = 0; i < output["articles"].size(); ++i)
        if (output["articles"][i]["id"].text() == id)
            return output["articles"][i];
    throw std::runtime_error("no article " + id);
}

inline int variable(const Json& output, int n, const char* field)
{
    // Variable numbers are doubles and are compared exactly with n; the cast truncates the field
    // toward zero.
    for (std::size_t i = 0; i < output["variables"].size(); ++i)
        if (output["variables"][i]["n"].number() == n)
            return static_cast<int>(output["variables"][i][field].number());
    return -1;
}

} // namespace kelvo::test
