/*
 * Reads the calculation model XML into a CalculationModel. ModelReader walks the sections in a
 * fixed order: defaults, parents, trigger flags, links, procedures, main program, ascending rows,
 * sums. Each numeric field goes through integer(), which throws NotANumber at the first value that
 * does not convert. parseCalculationModel catches it, so the model keeps every section read before
 * the failure, is marked incomplete and carries the message; other exceptions pass through.
 * Variable numbers out of range are skipped without stopping the reading.
 */
#include "calculationmodelfile.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "xmlfile.h"

#include <climits>

namespace kelvo {

namespace {

// Thrown inside the reader when a number does not convert; ends the reading.
struct NotANumber {
    std::string message;
};

class ModelReader {
public:
    ModelReader(const std::string& fileName, CalculationModel& model) : fileName_(fileName), model_(model) {}

    // The order matters on failure: a bad number stops everything after it, so later sections stay
    // empty.
    void read(const pugi::xml_node& root)
    {
        readDefaults(root.child("default"));
        readParents(root.child("parents"));
        const pugi::xml_node triggers = root.child("declenche_calcul");
        readFlags(triggers.child("desc"), &ModelVariable::declDesc);
        readFlags(triggers.child("asc"), &ModelVariable::declAsc);
        readFlags(triggers.child("general"), &ModelVariable::declGen);
        readLinks(triggers.child("link"));
        readProcedures(root.child("procedures_calcul"));
        model_.mainProgram = elementText(root.child("program_principal"));
        readAscendingRows(root.child("calculs_ascendants"));
        readSums(root.child("dpgf").child("sommes"));
    }

private:
    int integer(const std::string& text, const pugi::xml_node& element) const
    {
        auto value = parseInteger(text);
        // The parsed value is also range-checked, so a number too large for int counts as not a
        // number.
        if (!value || *value < INT_MIN || *value > INT_MAX) {
            std::string path;
            // The path is built upward from the element, prepending each name, so it reads from
            // the document root down; the loop stops at the document node, which is not an
            // element.
            for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent())
                path = "/" + std::string(node.name()) + path;
            throw NotANumber{"Le fichier \"" + shownInMessage(fileName_) +
                             "\" contient une valeur qui n'est pas un nombre entier : \"" + shownInMessage(text, 60) +
                             "\" (élément " + path + ").\r\nLa lecture du modèle de calcul s'est arrêtée là ; " +
                             "les sommes intermédiaires ne seront pas calculées."};
        }
        return static_cast<int>(*value);
    }

    int integerOf(const pugi::xml_node& element) const { return integer(elementText(element), element); }

    // Variables are numbered 1 to 5000, the bounds of the FixedTable.
    static bool isVariable(int n) { return n >= 1 && n <= CalculationModel::kVariables; }

    void readDefaults(const pugi::xml_node& list)
    {
        for (pugi::xml_node item : ElementsFrom(list, "item")) {
            // Both values are converted before the range check, so an out-of-range variable is
            // skipped, but a non-numeric value still stops the reading.
            const int variable = integerOf(item.child("var"));
            const int value = integerOf(item.child("val"));
            if (isVariable(variable))
                model_.variables[variable].defaultValue = value;
        }
    }

    void readParents(const pugi::xml_node& list)
    {
        for (pugi::xml_node item : ElementsFrom(list, "item")) {
            const int parent = integerOf(item.child("var"));
            for (pugi::xml_node child : ElementsFrom(item, "child")) {
                const int variable = integerOf(child);
                // A parent is set only when both numbers are valid. An invalid parent drops all
                // its children, though they are still parsed.
                if (isVariable(parent) && isVariable(variable))
                    model_.variables[variable].parent = static_cast<std::uint16_t>(parent);
            }
        }
    }

    void readFlags(const pugi::xml_node& list, bool ModelVariable::*flag)
    {
        for (pugi::xml_node element : ElementsFrom(list, "var")) {
            const int variable = integerOf(element);
            // Flags are only ever set, never cleared, so a variable listed twice just keeps the
            // flag.
            if (isVariable(variable))
                model_.variables[variable].*flag = true;
        }
    }

    void readLinks(const pugi::xml_node& list)
    {
        // Items after the tenth are ignored entirely: their variable is not marked linked either,
        // since no field would show it.
        int position = 0;
        for (pugi::xml_node item : ElementsFrom(list, "item")) {
            // position counts every item, including those later skipped for an invalid ev, so a
            // skipped item still uses one of the ten slots.
            if (++position > CalculationModel::kLinks)
                break;
            const int ev = integerOf(item.child("ev"));
            const int lv = integerOf(item.child("lv"));
            // lv is not range-checked; only ev must name a variable.
            if (!isVariable(ev))
                continue;
            model_.variables[ev].liee = true;
            model_.links.push_back({lv, ev});
        }
    }

    void readProcedures(const pugi::xml_node& list)
    {
        for (pugi::xml_node procedure : ElementsFrom(list, "procedure")) {
            // Procedures after the 256th are dropped without being read.
            if (model_.procedures.size() == CalculationModel::kProcedures)
                break;
            model_.procedures.push_back({elementText(procedure.child("name")), elementText(procedure.child("pas"))});
        }
    }

    void readAscendingRows(const pugi::xml_node& list)
    {
        for (pugi::xml_node item : ElementsFrom(list, "item")) {
            if (model_.ascendingRows.size() == CalculationModel::kAscendingRows)
                break;
            AscendingRow row;
            row.target = integerOf(item.child("var"));
            // This test comes before the range test, so a 0 target ends the whole table. Any other
            // invalid target drops only its row, and its sources are still parsed.
            if (row.target == 0)
                break; // a target 0 ends the table
            // A source 0 ends the row: (V2, 0, V41) sums V2 only.
            for (pugi::xml_node source : ElementsFrom(item, "n")) {
                if (row.sources.size() == CalculationModel::kAscendingSources)
                    break;
                const int variable = integerOf(source);
                if (variable == 0)
                    break;
                // Out-of-range sources are skipped but, unlike 0, they do not end the row.
                if (isVariable(variable))
                    row.sources.push_back(variable);
            }
            if (isVariable(row.target))
                model_.ascendingRows.push_back(std::move(row));
        }
    }

    void readSums(const pugi::xml_node& list)
    {
        for (pugi::xml_node item : ElementsFrom(list, "item")) {
            const std::string text = elementText(item);
            const std::size_t equals = text.find('=');
            // Items with no '=', or that start with it, are ignored.
            if (equals == std::string::npos || equals == 0)
                continue;
            // The sum number lies between the first character, which is skipped, and the '='. For
            // "x12=..." it is 12, and the expression is the text after '='. Numbers outside 1 to
            // 400 are ignored.
            const int sum = integer(text.substr(1, equals - 1), item);
            if (sum >= 1 && sum <= CalculationModel::kSums)
                model_.sumExpressions[sum] = text.substr(equals + 1);
        }
    }

    const std::string& fileName_;
    CalculationModel& model_;
};

} // namespace

std::unique_ptr<CalculationModel> parseCalculationModel(std::string_view bytes, const std::string& fileName)
{
    pugi::xml_document document;
    parseXmlDocument(document, bytes, fileName, {});
    auto model = std::make_unique<CalculationModel>();
    try {
        // The reader writes straight into *model, so after NotANumber everything stored so far
        // remains.
        ModelReader(fileName, *model).read(document.document_element());
    } catch (const NotANumber& stop) {
        model->complete = false;
        model->error = stop.message;
    }
    return model;
}

std::unique_ptr<CalculationModel> readCalculationModel(const std::string& path)
{
    // The path also serves as the file name shown in error messages.
    return parseCalculationModel(readFileBytes(path), path);
}

} // namespace kelvo
