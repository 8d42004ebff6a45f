/*
 * Wraps the calculation tables in script::Binding objects that the interpreter reads and assigns
 * through. Each binding holds a reference or pointer into CalculationData, PriceBase, a string or
 * the current road element, so the data must outlive the binding, and a read sees the current
 * value. Each binding converts between script Values and the stored type. The public factories
 * pass numbered identifiers through the numbered template. It builds either the typed binding on
 * the table entry or a Failing binding that carries a French message, so a bad name raises an
 * error only when the script actually uses it.
 */
#include "scriptbindings.h"

#include "base/numbers.h"
#include "calculationdata.h"
#include "pricebase/pricebase.h"

#include <climits>
#include <cmath>

namespace kelvo::scriptbindings {

namespace {

using script::HostError;
using script::Value;

// Stands in for any identifier that cannot be bound; both directions throw the stored message as a
// HostError.
class Failing final : public script::Binding {
public:
    explicit Failing(std::string message) : message_(std::move(message)) {}
    Value read() override { throw HostError(message_); }
    void write(const Value&) override { throw HostError(message_); }

private:
    std::string message_;
};

// An identifier the script may only assign (the results R<n>).
class WriteOnly : public script::Binding {
public:
    // Holds the name only for the read error; the subclasses supply write.
    explicit WriteOnly(std::string_view name) : name_(name) {}
    Value read() override { throw HostError("Lecture impossible : " + name_ + " ne peut qu'être affecté"); }

protected:
    std::string name_;
};

// Holds a table entry whose Valeur is a 32-bit integer; the script sees it as a long long.
class Variable final : public script::ReadOnlyBinding {
public:
    Variable(std::string_view name, TVariable& variable, bool writable)
        : ReadOnlyBinding(std::string(name)), variable_(variable), writable_(writable)
    {
    }
    Value read() override { return Value(static_cast<long long>(variable_.Valeur)); }
    void write(const Value& value) override
    {
        // Read-only here defers to the base class's write, as for any other read-only name.
        if (!writable_) {
            ReadOnlyBinding::write(value);
            return;
        }
        // Integers are range-checked before narrowing, so 3000000000 is rejected rather than
        // wrapped.
        if (value.isInteger()) {
            const long long integer = value.integerValue();
            if (integer < INT_MIN || integer > INT_MAX)
                throw outOfRange(value);
            variable_.Valeur = static_cast<std::int32_t>(integer);
            return;
        }
        // Rounding is half to even, so 2.5 stores 2 and 3.5 stores 4. NaN, infinities and
        // out-of-range values are rejected before the cast, since converting such a double to an
        // int is undefined.
        const double rounded = roundHalfEven(value.toDouble());
        if (!std::isfinite(rounded) || rounded < INT_MIN || rounded > INT_MAX)
            throw outOfRange(value);
        variable_.Valeur = static_cast<std::int32_t>(rounded);
    }

private:
    // Returns the exception rather than throwing it, so each caller can write "throw
    // outOfRange(value)".
    HostError outOfRange(const Value& value) const
    {
        return HostError("Valeur hors limites pour " + name() + " : " + value.toString() +
                         " (un entier de -2147483648 à 2147483647 est attendu)");
    }

    TVariable& variable_;
    bool writable_;
};

class SumValue final : public script::ReadOnlyBinding {
public:
    SumValue(std::string_view name, TSomme& sum) : ReadOnlyBinding(std::string(name)), sum_(sum) {}
    Value read() override { return Value(sum_.Valeur); }

private:
    TSomme& sum_;
};

// Stores any value converted to double, with no range check; a read throws through WriteOnly.
class SumResult final : public WriteOnly {
public:
    SumResult(std::string_view name, TSomme& sum) : WriteOnly(name), sum_(sum) {}
    void write(const Value& value) override { sum_.Valeur = value.toDouble(); }

private:
    TSomme& sum_;
};

class ArticleResult final : public WriteOnly {
public:
    ArticleResult(std::string_view name, TArticle& article) : WriteOnly(name), article_(article) {}
    // Overwrites the article's R, which totalsStep later turns into line quantities.
    void write(const Value& value) override { article_.R = value.toDouble(); }

private:
    TArticle& article_;
};

// Reads the group's state through a reference, so the script sees the value as it stands when
// read.
class LockState final : public script::ReadOnlyBinding {
public:
    LockState(std::string_view name, int& state) : ReadOnlyBinding(std::string(name)), state_(state) {}
    Value read() override { return Value(static_cast<long long>(state_)); }

private:
    int& state_;
};

class Trigger final : public script::ReadOnlyBinding {
public:
    Trigger(std::string_view name, int& trigger) : ReadOnlyBinding(std::string(name)), trigger_(trigger) {}
    Value read() override { return Value(static_cast<long long>(trigger_)); }

private:
    int& trigger_;
};

// Unlike the other bindings it takes no name, and any assigned value is stored as its text form.
class ChangedList final : public script::Binding {
public:
    explicit ChangedList(std::string& list) : list_(list) {}
    Value read() override { return Value(list_); }
    void write(const Value& value) override { list_ = value.toString(); }

private:
    std::string& list_;
};

class ProjectKind final : public script::ReadOnlyBinding {
public:
    ProjectKind(std::string_view name, const std::string& kind) : ReadOnlyBinding(std::string(name)), kind_(kind) {}
    Value read() override { return Value(kind_); }

private:
    const std::string& kind_;
};

class Road final : public script::ReadOnlyBinding {
public:
    Road(std::string_view name, const CurrentRoadElement* road, RoadField field)
        : ReadOnlyBinding(std::string(name)), road_(road), field_(field)
    {
    }
    // Without a current road element (null pointer), every road field reads as an empty string.
    Value read() override { return Value(road_ ? road_->roadField(field_) : std::string()); }

private:
    const CurrentRoadElement* road_;
    RoadField field_;
};

std::string notANumber(std::string_view name)
{
    return "Identificateur non valide : " + std::string(name) +
           " (la lettre doit être suivie d'un nombre entier d'au plus 10 chiffres)";
}

// The binding of a numbered identifier (V<n>, S<n>, R<n>, L<n>) on entry n of `table`, or a
// failing one when n is not a number or names no entry.
template <typename BindingType, typename Table, typename... Extra>
BindingPointer numbered(Table& table, std::string_view name, const ScriptIdentifier& identifier, const char* what,
                        Extra... extra)
{
    // Reached for names such as "V", "V12a" or "V99999999999", whose rest is not an accepted
    // number.
    if (!identifier.validNumber)
        return std::make_unique<Failing>(notANumber(name));
    // An entry outside the table fails with its number and the table's bounds, e.g. "la variable 0
    // n'existe pas (1 à …)".
    if (!Table::contains(identifier.number))
        return std::make_unique<Failing>(std::string(name) + " : " + what + " " + std::to_string(identifier.number) +
                                         " n'existe pas (" + std::to_string(Table::first) + " à " +
                                         std::to_string(Table::last) + ")");
    // The extra arguments are passed on after the entry, e.g. the writable flag for Variable.
    return std::make_unique<BindingType>(name, table[identifier.number], extra...);
}

} // namespace

BindingPointer failing(std::string message) { return std::make_unique<Failing>(std::move(message)); }

BindingPointer variable(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier,
                        bool writable)
{
    // The phrase "la variable" only feeds the error message built by numbered.
    return numbered<Variable>(data.variables, name, identifier, "la variable", writable);
}

BindingPointer sumValue(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier)
{
    return numbered<SumValue>(data.sums, name, identifier, "la somme");
}

BindingPointer sumResult(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier)
{
    return numbered<SumResult>(data.sums, name, identifier, "la somme");
}

BindingPointer articleResult(PriceBase& base, std::string_view name, const ScriptIdentifier& identifier)
{
    return numbered<ArticleResult>(base.articles, name, identifier, "l'article");
}

BindingPointer lockState(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier)
{
    return numbered<LockState>(data.lockStates, name, identifier, "le groupe de verrouillage");
}

BindingPointer trigger(CalculationData& data, std::string_view name)
{
    return std::make_unique<Trigger>(name, data.trigger);
}

// The name is ignored because ChangedList does not keep one.
BindingPointer changedList(CalculationData& data, std::string_view) { return std::make_unique<ChangedList>(data.changedList); }

BindingPointer projectKind(const std::string& kind, std::string_view name)
{
    return std::make_unique<ProjectKind>(name, kind);
}

BindingPointer roadField(const CurrentRoadElement* road, std::string_view name, RoadField field)
{
    return std::make_unique<Road>(name, road, field);
}

BindingPointer pi(std::string_view name)
{
    // Builds a constant binding holding π under the name as written.
    return std::make_unique<script::ConstantBinding>(std::string(name), script::Value(3.1415926535897932385));
}

} // namespace kelvo::scriptbindings
