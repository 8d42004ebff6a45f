/*
 * Keeps a table of named numbers that scripts reach through bindings. resolve() hands each
 * compiled identifier an EntryBinding pointing into the map, adding a zero entry the first time a
 * V, S or R name is seen. Writes through a binding set the entry's assigned flag. assigned() lists
 * the flagged entries in natural order, and clearAssigned() resets the flags between runs while
 * keeping the values.
 */
#include "script/scratchhost.h"

#include <algorithm>

namespace kelvo::script {

class ScratchHost::EntryBinding final : public Binding {
public:
    // Keeps a reference to a std::map node, which stays valid because nothing here erases entries.
    explicit EntryBinding(Entry& entry) : entry_(entry) {}
    Value read() override { return entry_.value; }
    void write(const Value& value) override
    {
        if (value.isNumber())
            entry_.value = value;
        else
            entry_.value = Value(value.toDouble());
        entry_.assigned = true;
    }

private:
    Entry& entry_;
};

bool ScratchHost::isTableName(std::string_view name)
{
    // Sizes 2 to 11 allow one letter and then 1 to 10 digits.
    if (name.size() < 2 || name.size() > 11 || (name[0] != 'V' && name[0] != 'S' && name[0] != 'R'))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::unique_ptr<Binding> ScratchHost::resolve(std::string_view nameAsWritten)
{
    auto it = entries_.find(nameAsWritten);
    if (it == entries_.end()) {
        if (!isTableName(nameAsWritten))
            return nullptr;
        // An unknown table name gets an entry at 0, so get() then returns 0 rather than Empty.
        it = entries_.emplace(std::string(nameAsWritten), Entry{}).first;
    }
    return std::make_unique<EntryBinding>(it->second);
}

void ScratchHost::set(const std::string& name, const Value& value)
{
    entries_[name].value = value;
}

Value ScratchHost::get(const std::string& name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? Value() : it->second.value;
}

namespace {

// Natural order: the text before the trailing digits, then the number they make.
bool naturalLess(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& s) {
        std::size_t digits = s.size();
        while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9')
            --digits;
        std::string_view number = std::string_view(s).substr(digits);
        // Leading zeros are stripped so that "V010" and "V10" compare as equal numbers.
        while (number.size() > 1 && number.front() == '0')
            number.remove_prefix(1);
        return std::make_pair(std::string_view(s).substr(0, digits), number);
    };
    const auto [prefixA, numberA] = split(a);
    const auto [prefixB, numberB] = split(b);
    if (prefixA != prefixB)
        return prefixA < prefixB;
    // A shorter digit string means a smaller number: for "V9" and "V10" the numbers are "9" and
    // "10", so V9 sorts first.
    if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
    if (numberA != numberB)
        return numberA < numberB;
    // Breaks ties such as "V010" against "V10" by comparing the full text.
    return a < b;
}

} // namespace

std::vector<std::pair<std::string, Value>> ScratchHost::assigned() const
{
    std::vector<std::pair<std::string, Value>> result;
    for (const auto& [name, entry] : entries_)
        if (entry.assigned)
            result.emplace_back(name, entry.value);
    std::sort(result.begin(), result.end(), [](const auto& x, const auto& y) { return naturalLess(x.first, y.first); });
    return result;
}

void ScratchHost::clearAssigned()
{
    for (auto& [name, entry] : entries_)
        entry.assigned = false;
}

} // namespace kelvo::script
