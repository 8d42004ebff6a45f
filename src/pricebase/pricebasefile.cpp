/*
 * Reads and writes the ".dpg" price-base XML. Reader::read parses with a required <dpgf> root into
 * a new PriceBase, and the order of its steps matters. Lines are reset first, so positions the
 * file does not mention keep defaults. Articles are read before lines because readLines resolves
 * each line's id through positions_, which readArticles fills. An exception leaves the partly
 * filled base inside the discarded result. priceBaseXml rebuilds the whole document through
 * XmlWriter, always as version "0.2". writePriceBase stamps it with the local time and replaces
 * the file through writeFileAtomically.
 */
#include "pricebasefile.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "base/userport.h"
#include "xmlfile.h"
#include "xmlwriter.h"

#include <cmath>
#include <ctime>
#include <unordered_map>

namespace kelvo {

namespace {

constexpr std::size_t kIdentifierLength = 10;

// Cuts to at most `count` characters without splitting a UTF-8 sequence.
std::string cutToCharacters(std::string_view text, std::size_t count)
{
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). The cut falls just before
    // the (count+1)-th lead byte. Example: "abc" with count 2 returns "ab". In "é1", 0xA9 is not
    // counted, so count 1 returns "é" whole.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == count)
                return std::string(text.substr(0, i));
            ++characters;
        }
    }
    return std::string(text);
}

std::string numberedName(const char* prefix, int number) { return prefix + std::to_string(number); }

// Holds references to the file name, the index tables and the port. They must outlive the Reader,
// which parsePriceBase guarantees by using it only as a temporary. positions_ maps each stored ID
// to its position, from readArticles on.
class Reader {
public:
    Reader(const std::string& fileName, const IndexTables& indices, UserPort& port)
        : fileName_(fileName), indices_(indices), port_(port)
    {
    }

    PriceBaseReading read(std::string_view bytes)
    {
        pugi::xml_document document;
        parseXmlDocument(document, bytes, fileName_, "dpgf");
        const pugi::xml_node root = document.document_element();

        PriceBaseReading result;
        result.base = std::make_unique<PriceBase>();
        PriceBase& base = *result.base;
        // Defaults for lines missing from the file are PU 0, ACTIF 1, and a coefficient of 1 in
        // lot 1 and 0 in the other lots.
        base.resetLotLines();
        readHeader(root.child("projet"), result.header);
        readNames(root, base);
        result.header.articlesNotRead = readArticles(root.child("articles"), base);
        // Runs once every ID is stored. Lines do not use PARENT.
        base.computeParents();
        readLines(root.child("details_lots"), base, result.header.VersionBase);
        return result;
    }

private:
    void readHeader(const pugi::xml_node& projet, PriceBaseHeader& header)
    {
        header.DateTP01 = elementText(projet.child("indice_tp01_date"));
        // The index is looked up by the exact date text in the caller's tables, and is 0 when that
        // date is absent.
        header.IndiceTP01 = valueAtDate(indices_.TP01, header.DateTP01);
        header.DateTP09 = elementText(projet.child("indice_tp09_date"));
        header.IndiceTP09 = valueAtDate(indices_.TP09, header.DateTP09);
        header.lastModif = elementText(projet.child("last_modif"));
        header.VersionBase = elementText(projet.child("version"));
    }

    static void readNames(const pugi::xml_node& root, PriceBase& base)
    {
        const pugi::xml_node lots = root.child("lots");
        for (int l = 1; l <= PriceBase::kLots; ++l)
            base.lots.lots[l].name = elementText(lots.child(numberedName("lot_", l).c_str()));
        const pugi::xml_node chapitres = root.child("chapitres");
        for (int i = 1; i <= PriceBase::kChapters; ++i) {
            // Zero padding gives "01".."15", unlike resetChapterNumbers.
            base.chapitres[i].NUMERO = (i < 10 ? "0" : "") + std::to_string(i);
            base.chapitres[i].name = elementText(chapitres.child(numberedName("chapitre_", i).c_str()));
        }
    }

    // The articles not read (beyond the capacity).
    int readArticles(const pugi::xml_node& articles, PriceBase& base)
    {
        int count = 0;
        int notRead = 0;
        // Items whose chapter is invalid are reported and take no position. Past 2000 stored
        // articles, only items with a valid chapter are counted as not read.
        for (pugi::xml_node item : ElementsFrom(articles, "item")) {
            std::string id = elementText(item.child("id"));
            const int chapter = chapterOfIdentifier(id);
            if (count == PriceBase::kArticles) {
                notRead += chapter != 0 ? 1 : 0;
                continue;
            }
            if (chapter == 0) {
                port_.error("Erreur 506 :\r\nLe fichier " + shownInMessage(fileName_) +
                            " possède un N° d'article non conforme (" + shownInMessage(id) +
                            ")\r\nVeuillez contacter immédiatement la Hotline");
                continue;
            }
            TArticle& article = base.articles[++count];
            // RACINE comes from the uncut id, which has at least two characters because its
            // chapter is non-zero.
            article.RACINE = id.substr(0, 2);
            article.CHAPITRE = chapter;
            // Cutting can give two items the same ID. positions_ then keeps the lower position.
            article.ID = cutToCharacters(id, kIdentifierLength);
            article.TITRE = elementText(item.child("titre"));
            article.UNITE = elementText(item.child("unite"));
            article.DESCRIPTION = elementText(item.child("description"));
            article.FORMULE = elementText(item.child("formule_origine"));
            // REDQTE starts false, and readLines may set it for version "0.2".
            article.REDQTE = false;
            // Only the exact text "1" marks a complementary article.
            article.PC = elementText(item.child("prix_complementaire")) == "1";
            article.PG = false;
        }
        base.setArticleCount(count);
        positions_.clear();
        positions_.reserve(static_cast<std::size_t>(count));
        // Walking downwards lets lower positions overwrite higher ones. A duplicated ID therefore
        // maps to its first position.
        for (int k = count; k >= 1; --k)
            positions_[base.articles[k].ID] = k; // the first position wins, as find() does
        if (notRead > 0)
            port_.warning("Le fichier " + shownInMessage(fileName_) + " contient " + std::to_string(count + notRead) +
                          " articles : seuls les 2000 premiers articles sont lus.");
        return notRead;
    }

    int positionOf(const std::string& id) const
    {
        // The line's id is cut exactly as stored IDs are, so long identifiers still match. Unknown
        // ids, including empty ones, give 0.
        auto found = positions_.find(cutToCharacters(id, kIdentifierLength));
        return found == positions_.end() ? 0 : found->second;
    }

    double number(const pugi::xml_node& item, const char* field, const std::string& text, int lot) const
    {
        auto value = parseDecimal(text);
        const bool reasonable = value && std::isfinite(*value) && std::fabs(*value) <= kLargestFileNumber;
        // The suffix "il dépasse mille milliards" is added only for a finite value that is too
        // large. Text that does not parse as a finite number gets the plain message.
        if (!reasonable)
            throw Error("Le fichier \"" + shownInMessage(fileName_) + "\" contient un nombre non valide : \"" +
                        shownInMessage(text, 60) + "\" (élément <" + field + "> de l'article " +
                        shownInMessage(elementText(item.child("id")), 60) + ", lot " + std::to_string(lot) +
                        ")" + (value && std::isfinite(*value) ? " : il dépasse mille milliards" : "") + ".");
        return *value;
    }

    void readLines(const pugi::xml_node& details, PriceBase& base, const std::string& version)
    {
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            TLot& lot = base.lots.lots[l];
            for (pugi::xml_node item : ElementsFrom(details.child(numberedName("lot_", l).c_str()), "item")) {
                const int position = positionOf(elementText(item.child("id")));
                // Lines for identifiers with no stored article are skipped without a message.
                if (position == 0)
                    continue;
                TArticle& article = base.articles[position];
                TDetailLot& line = lot.lines[position];
                if (version == "0.2") {
                    const std::string quantity = elementText(item.child("quantite"));
                    const std::string coefficient = elementText(item.child("formule_coef"));
                    // A quantity text on any lot line of a non-complementary article marks it
                    // REDQTE. writeLine then writes its quantities back.
                    if (!article.PC && !quantity.empty())
                        article.REDQTE = true;
                    line.PU = number(item, "pu", elementText(item.child("pu")), l);
                    line.QTE = number(item, "quantite", quantity, l);
                    // An empty coefficient keeps the reset value: 1 in lot 1, 0 elsewhere.
                    if (!coefficient.empty())
                        line.FORMULE_COEF = number(item, "formule_coef", coefficient, l);
                    // Only the text "0" makes a line inactive.
                    line.ACTIF = elementText(item.child("actif")) == "0" ? 0 : 1;
                } else if (version == "0.1") {
                    line.PU = number(item, "pu", elementText(item.child("pu")), l);
                    line.QTE = 0.0;
                    line.ACTIF = 1;
                    // Version "0.1" keeps formulas per lot line. Lots are read 1..12 in item
                    // order, so the last non-empty formula becomes the article's FORMULE and
                    // clears PC. Any other version reads no lines at all.
                    std::string formula = elementText(item.child("formule"));
                    if (!formula.empty()) {
                        article.FORMULE = std::move(formula);
                        article.PC = false;
                    }
                }
            }
        }
    }

    const std::string& fileName_;
    const IndexTables& indices_;
    UserPort& port_;
    std::unordered_map<std::string, int> positions_;
};

// Writes one lot line of an article. A complementary article stores its quantity. Any other
// article stores its coefficient with four decimals, plus the quantity only when REDQTE is set,
// matching what readLines accepts for version "0.2".
void writeLine(XmlWriter& writer, const TArticle& article, const TDetailLot& line)
{
    writer.open("item");
    writer.leaf("id", article.ID);
    writer.leaf("pu", formatFixed(line.PU, 2));
    if (article.PC) {
        writer.leaf("quantite", formatFixed(line.QTE, 2));
    } else {
        writer.leaf("formule_coef", formatFixed(line.FORMULE_COEF, 4));
        if (article.REDQTE) {
            if (line.QTE != 0.0) {
                writer.leaf("quantite", formatFixed(line.QTE, 2));
            } else {
                // A zero quantity is stored with a second, zero coefficient; readers take
                // the first one.
                writer.leaf("quantite", "0.00");
                writer.leaf("formule_coef", "0.000");
            }
        }
    }
    // Any ACTIF other than 1 is written as "0", which reads back as inactive.
    writer.leaf("actif", line.ACTIF == 1 ? "1" : "0");
    writer.close();
}

} // namespace

PriceBaseReading parsePriceBase(std::string_view bytes, const std::string& fileName, const IndexTables& indices,
                                UserPort& port)
{
    return Reader(fileName, indices, port).read(bytes);
}

PriceBaseReading readPriceBase(const std::string& path, const IndexTables& indices, UserPort& port)
{
    return parsePriceBase(readFileBytes(path), path, indices, port);
}

std::string priceBaseXml(const PriceBase& base, const std::string& dateTP01, const std::string& dateTP09,
                         const std::string& lastModif)
{
    XmlWriter writer(6 * 1024 * 1024);
    writer.open("dpgf");
    writer.open("projet");
    writer.leaf("indice_tp01_date", dateTP01);
    writer.leaf("indice_tp09_date", dateTP09);
    writer.leaf("last_modif", lastModif);
    // The version is always "0.2", so a file written here is read back through the "0.2" branch.
    writer.leaf("version", "0.2");
    writer.close();

    writer.open("chapitres");
    for (int i = 1; i <= PriceBase::kChapters; ++i)
        writer.leaf(numberedName("chapitre_", i), base.chapitres[i].name);
    writer.close();

    writer.open("lots");
    for (int l = 1; l <= PriceBase::kLots; ++l)
        writer.leaf(numberedName("lot_", l), base.lots.lots[l].name);
    writer.close();

    writer.open("articles");
    // Free positions are skipped, so the items follow position order 1..N.
    for (const TArticle& article : base.articles) {
        if (article.ID.empty())
            continue;
        writer.open("item");
        writer.leaf("id", article.ID);
        writer.leaf("titre", article.TITRE);
        writer.leaf("unite", article.UNITE);
        writer.leaf("description", article.DESCRIPTION);
        writer.leaf("formule_origine", article.FORMULE);
        writer.leaf("prix_complementaire", article.PC ? "1" : "0");
        writer.close();
    }
    writer.close();

    writer.open("details_lots");
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        writer.open(numberedName("lot_", l));
        const TLot& lot = base.lots.lots[l];
        for (int k = 1; k <= PriceBase::kArticles; ++k) {
            const TDetailLot& line = lot.lines[k];
            // Lines with both coefficient and PU at 0 are omitted. A free position whose line has
            // a non-zero coefficient, such as lot 1 after resetLotLines, is written with an empty
            // id. readLines skips that item, because positions_ holds only stored IDs.
            if (line.FORMULE_COEF != 0.0 || line.PU != 0.0)
                writeLine(writer, base.articles[k], line);
        }
        writer.close();
    }
    writer.close();

    writer.close();
    return writer.finish();
}

void writePriceBase(const std::string& path, const PriceBase& base, const std::string& dateTP01,
                    const std::string& dateTP09)
{
    // The timestamp is taken when the text is built, so it is the time of this write.
    writeFileAtomically(path, priceBaseXml(base, dateTP01, dateTP09, fileTimestamp()));
}

std::string fileTimestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned struct instead of shared static storage.
    localtime_r(&now, &local);
    char text[32];
    // The result has a fixed 19 characters (day/month/year and a 24-hour time), which fits the
    // 32-byte buffer.
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

} // namespace kelvo
