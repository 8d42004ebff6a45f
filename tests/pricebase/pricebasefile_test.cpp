// The .dpg file: exact layout, round trips, the three versions, rejected articles,
// encodings and malformed files.

#include "base/error.h"
#include "base/safefile.h"
#include "base/userport.h"
#include "pricebase/pricebasefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kelvo;

namespace {

// One empty IndexTables shared by every parse call that gives no indices.
const IndexTables& noIndices()
{
    static const IndexTables tables;
    return tables;
}

// Four articles covering the cases of a line: plain, REDQTE with a zero quantity,
// complementary, REDQTE with a quantity. `trimmed`: lot 1 lines of the free positions are
// zeroed so that the whole file stays short.
std::unique_ptr<PriceBase> smallBase(bool trimmed = true)
{
    auto base = std::make_unique<PriceBase>();
    // Reset lot 1 lines carry coefficient 1 and are written even at free positions. Zeroing
    // positions 5 onward keeps lot 1 to the four articles' items.
    base->resetLotLines();
    if (trimmed)
        for (int k = 5; k <= PriceBase::kArticles; ++k)
            base->lots.lots[1].lines[k].FORMULE_COEF = 0.0;
    base->chapitres[1].name = "Terrassements";
    base->chapitres[2].name = "VRD 100%";
    base->lots.lots[1].name = "Lot unique";

    // RACINE is the first two characters and CHAPITRE their number: "0201" gives "02" and 2.
    auto article = [&](int k, const char* id, bool pc, bool redqte) -> TArticle& {
        TArticle& a = base->articles[k];
        a.ID = id;
        a.RACINE = a.ID.substr(0, 2);
        a.CHAPITRE = std::stoi(a.RACINE);
        a.PC = pc;
        a.REDQTE = redqte;
        return a;
    };
    TArticle& first = article(1, "0101", false, false);
    first.TITRE = "Décapage de terre végétale";
    first.UNITE = "m²";
    // CR LF, &, <, > and quotes check the escaping: the file carries &#13; for CR, &amp;, &lt; and
    // &gt;, and keeps the quotes.
    first.DESCRIPTION = "ligne 1\r\nligne 2 & <b> \"x\"";
    first.FORMULE = "V12*2";
    article(2, "0101A", false, true).FORMULE = "begin T1:=V3*2; result:=T1+V4; end;";
    article(3, "0102", true, false);
    article(4, "0201", false, true);
    base->setArticleCount(4);
    // Parents are computed so that 0101A gets PARENT 1, which the round trip compares.
    base->computeParents();

    auto& lot1 = base->lots.lots[1].lines;
    lot1[1].PU = 12.5;
    lot1[2] = {3.0, 0.0, 1, 0, 0.5};
    // QTE 3.456 is written rounded to 3.46, and this complementary line gets no formule_coef
    // element.
    lot1[3] = {7.25, 3.456, 0, 0, 1.0};
    lot1[4] = {1.0, 12.5, 1, 0, 1.0};
    // Lot 2's reset coefficient is 0, so this line is written with PU 8.00 and coefficient 0.0000.
    base->lots.lots[2].lines[1].PU = 8.0;
    return base;
}

// The expected bytes: tab indentation, every chapter 1..15 and every lot 1..12 present even when
// empty, PU and quantity with two decimals, coefficients with four.
const char* const kSmallBaseXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<dpgf>
	<projet>
		<indice_tp01_date>2008-01</indice_tp01_date>
		<indice_tp09_date>2008-02</indice_tp09_date>
		<last_modif>01/02/2024 10:11:12</last_modif>
		<version>0.2</version>
	</projet>
	<chapitres>
		<chapitre_1>Terrassements</chapitre_1>
		<chapitre_2>VRD 100%</chapitre_2>
		<chapitre_3/>
		<chapitre_4/>
		<chapitre_5/>
		<chapitre_6/>
		<chapitre_7/>
		<chapitre_8/>
		<chapitre_9/>
		<chapitre_10/>
		<chapitre_11/>
		<chapitre_12/>
		<chapitre_13/>
		<chapitre_14/>
		<chapitre_15/>
	</chapitres>
	<lots>
		<lot_1>Lot unique</lot_1>
		<lot_2/>
		<lot_3/>
		<lot_4/>
		<lot_5/>
		<lot_6/>
		<lot_7/>
		<lot_8/>
		<lot_9/>
		<lot_10/>
		<lot_11/>
		<lot_12/>
	</lots>
	<articles>
		<item>
			<id>0101</id>
			<titre>Décapage de terre végétale</titre>
			<unite>m²</unite>
			<description>ligne 1&#13;
ligne 2 &amp; &lt;b&gt; "x"</description>
			<formule_origine>V12*2</formule_origine>
			<prix_complementaire>0</prix_complementaire>
		</item>
		<item>
			<id>0101A</id>
			<titre/>
			<unite/>
			<description/>
			<formule_origine>begin T1:=V3*2; result:=T1+V4; end;</formule_origine>
			<prix_complementaire>0</prix_complementaire>
		</item>
		<item>
			<id>0102</id>
			<titre/>
			<unite/>
			<description/>
			<formule_origine/>
			<prix_complementaire>1</prix_complementaire>
		</item>
		<item>
			<id>0201</id>
			<titre/>
			<unite/>
			<description/>
			<formule_origine/>
			<prix_complementaire>0</prix_complementaire>
		</item>
	</articles>
	<details_lots>
		<lot_1>
			<item>
				<id>0101</id>
				<pu>12.50</pu>
				<formule_coef>1.0000</formule_coef>
				<actif>1</actif>
			</item>
			<item>
				<id>0101A</id>
				<pu>3.00</pu>
				<formule_coef>0.5000</formule_coef>
				<quantite>0.00</quantite>
				<formule_coef>0.000</formule_coef>
				<actif>1</actif>
			</item>
			<item>
				<id>0102</id>
				<pu>7.25</pu>
				<quantite>3.46</quantite>
				<actif>0</actif>
			</item>
			<item>
				<id>0201</id>
				<pu>1.00</pu>
				<formule_coef>1.0000</formule_coef>
				<quantite>12.50</quantite>
				<actif>1</actif>
			</item>
		</lot_1>
		<lot_2>
			<item>
				<id>0101</id>
				<pu>8.00</pu>
				<formule_coef>0.0000</formule_coef>
				<actif>1</actif>
			</item>
		</lot_2>
		<lot_3>
		</lot_3>
		<lot_4>
		</lot_4>
		<lot_5>
		</lot_5>
		<lot_6>
		</lot_6>
		<lot_7>
		</lot_7>
		<lot_8>
		</lot_8>
		<lot_9>
		</lot_9>
		<lot_10>
		</lot_10>
		<lot_11>
		</lot_11>
		<lot_12>
		</lot_12>
	</details_lots>
</dpgf>
)";

class TempFolder {
public:
    TempFolder()
    {
        // The process id plus a per-process counter keep two folders in one run from colliding.
        path_ = std::filesystem::temp_directory_path() /
                ("kelvo-pricebase-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    // The folder is removed with its contents.
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// "" when equal, else where the texts first differ, with some context.
std::string firstDifference(const std::string& actual, const std::string& expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    if (at == actual.size() && at == expected.size())
        return "";
    // The context starts 40 bytes before the difference. A difference at byte 100 shows bytes
    // 60..139 of both texts.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "first difference at byte " + std::to_string(at) + "\nactual:   ..." + actual.substr(from, 80) +
           "\nexpected: ..." + expected.substr(from, 80);
}

// Output of a command, without the final line break.
std::string shellOutput(const std::string& command)
{
    std::string output;
    // If the command cannot be started, the result is the empty text.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ::pclose(pipe);
    // Only one trailing newline is dropped, the one xmllint prints after an XPath string result.
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

PriceBaseReading parse(const std::string& xml, ScriptedUserPort& port, const IndexTables& indices = noIndices())
{
    // The fixed name "base.dpg" is the one that error messages must name.
    return parsePriceBase(xml, "base.dpg", indices, port);
}

// A minimal file of the given version with the given <articles> and <details_lots> bodies.
std::string fileWith(const std::string& version, const std::string& articles, const std::string& details)
{
    // There is no encoding declaration and there are no chapitres or lots sections, so the reader
    // must accept their absence.
    return "<?xml version=\"1.0\"?><dpgf><projet><version>" + version + "</version></projet><articles>" + articles +
           "</articles><details_lots>" + details + "</details_lots></dpgf>";
}

std::string articleItem(const std::string& id, const std::string& pc = "0")
{
    // Every item gets title "t" and formula "V1", and no unit or description.
    return "<item><id>" + id + "</id><titre>t</titre><formule_origine>V1</formule_origine><prix_complementaire>" + pc +
           "</prix_complementaire></item>";
}

} // namespace

TEST(PriceBaseFile, WritesTheDocumentedLayout)
{
    // The timestamp is passed in, so the output can be compared byte for byte.
    EXPECT_EQ(firstDifference(priceBaseXml(*smallBase(), "2008-01", "2008-02", "01/02/2024 10:11:12"), kSmallBaseXml),
              "");
}

TEST(PriceBaseFile, ReadingWhatWasWrittenGivesTheSameTablesAndTheSameBytes)
{
    // Untrimmed, position 5 keeps lot 1's reset coefficient 1 and must read back the same, even
    // though the base has only four articles.
    auto original = smallBase(false);
    const std::string first = priceBaseXml(*original, "2008-01", "2008-02", "01/02/2024 10:11:12");
    IndexTables indices;
    // The TP01 entry sits at slot 3, not 0, so the header's 612.3 shows the reader searches the
    // tables by the file's date.
    indices.TP01[3] = {"2008-01", 612.3};
    indices.TP09[0] = {"2008-02", 598.1};
    ScriptedUserPort port;
    PriceBaseReading reading = parse(first, port, indices);
    EXPECT_TRUE(port.shown.empty());
    const PriceBase& read = *reading.base;

    EXPECT_EQ(reading.header.DateTP01, "2008-01");
    EXPECT_EQ(reading.header.IndiceTP01, 612.3);
    EXPECT_EQ(reading.header.DateTP09, "2008-02");
    EXPECT_EQ(reading.header.IndiceTP09, 598.1);
    EXPECT_EQ(reading.header.VersionBase, "0.2");
    EXPECT_EQ(reading.header.lastModif, "01/02/2024 10:11:12");

    EXPECT_EQ(read.articleCount(), 4);
    for (int k = 1; k <= 5; ++k) {
        const TArticle& a = original->articles[k];
        const TArticle& b = read.articles[k];
        EXPECT_EQ(b.ID, a.ID);
        EXPECT_EQ(b.RACINE, a.RACINE);
        EXPECT_EQ(b.CHAPITRE, a.CHAPITRE);
        EXPECT_EQ(b.TITRE, a.TITRE);
        EXPECT_EQ(b.UNITE, a.UNITE);
        EXPECT_EQ(b.DESCRIPTION, a.DESCRIPTION);
        EXPECT_EQ(b.FORMULE, a.FORMULE);
        EXPECT_EQ(b.PC, a.PC) << k;
        EXPECT_EQ(b.REDQTE, a.REDQTE) << k;
        EXPECT_EQ(b.PARENT, a.PARENT) << k;
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            const TDetailLot& x = original->lots.lots[l].lines[k];
            const TDetailLot& y = read.lots.lots[l].lines[k];
            EXPECT_EQ(y.PU, x.PU) << k << " " << l;
            // QTE is written with two decimals, so 3.456 comes back as 3.46.
            EXPECT_NEAR(y.QTE, x.QTE, 0.005) << k << " " << l;
            EXPECT_EQ(y.ACTIF, x.ACTIF) << k << " " << l;
            EXPECT_EQ(y.FORMULE_COEF, x.FORMULE_COEF) << k << " " << l; // the REDQTE zero-quantity line keeps 0.5
        }
    }
    EXPECT_EQ(read.chapitres[2].name, "VRD 100%");
    // Chapter numbers read from a file are zero-padded.
    EXPECT_EQ(read.chapitres[2].NUMERO, "02");
    EXPECT_EQ(read.chapitres[15].NUMERO, "15");
    EXPECT_EQ(read.lots.lots[1].name, "Lot unique");

    // Writing the read tables again must give exactly the first file.
    EXPECT_EQ(firstDifference(priceBaseXml(read, "2008-01", "2008-02", "01/02/2024 10:11:12"), first), "");
}

TEST(PriceBaseFile, WrittenFileIsReadTheSameByAnIndependentParser)
{
    TempFolder folder;
    // The space in the name checks that the path is written and quoted correctly.
    const std::string path = folder.file("base de prix.dpg");
    writePriceBase(path, *smallBase(), "2008-01", "2008-02");
    // xmllint prints nothing for a well-formed file; stderr is merged so any complaint shows up in
    // the failure.
    EXPECT_EQ(shellOutput("xmllint --noout '" + path + "' 2>&1"), "");
    EXPECT_EQ(shellOutput("xmllint --xpath 'string(/dpgf/articles/item[1]/description)' '" + path + "'"),
              "ligne 1\r\nligne 2 & <b> \"x\"");
    EXPECT_EQ(shellOutput("xmllint --xpath 'count(/dpgf/details_lots/lot_1/item)' '" + path + "'"), "4");
    // writePriceBase stamps the current time, so only the shape dd/mm/yyyy hh:mm:ss is checked: 19
    // characters, '/' at index 2, ':' at index 13.
    const std::string stamp = shellOutput("xmllint --xpath 'string(/dpgf/projet/last_modif)' '" + path + "'");
    EXPECT_EQ(stamp.size(), 19U);
    EXPECT_EQ(stamp[2], '/');
    EXPECT_EQ(stamp[13], ':');
}

TEST(PriceBaseFile, ResetLot1LinesOfFreePositionsAreWrittenWithAnEmptyId)
{
    auto base = std::make_unique<PriceBase>();
    base->resetLotLines();
    // A fresh reset base writes every lot 1 line (coefficient 1) as an item with an empty id.
    const std::string xml = priceBaseXml(*base, "", "", "");
    ScriptedUserPort port;
    // Items with empty ids create no article.
    EXPECT_EQ(parse(xml, port).base->articleCount(), 0);
    std::size_t items = 0;
    for (std::size_t at = xml.find("<id/>"); at != std::string::npos; at = xml.find("<id/>", at + 1))
        ++items;
    EXPECT_EQ(items, 2000U);
}

TEST(PriceBaseFile, Version01TakesFormulasFromTheLastLotLineThatHasOne)
{
    // "5,5" checks that a decimal comma is read. In version 0.1 the file's coefficient, actif and
    // quantity on lines are ignored.
    const std::string details =
        "<lot_1><item><id>0101</id><pu>5,5</pu><formule>V1*1</formule><formule_coef>0.3</formule_coef>"
        "<actif>0</actif><quantite>4</quantite></item></lot_1>"
        "<lot_3><item><id>0101</id><pu>2</pu><formule>V3*3</formule></item>"
        "<item><id>0102</id><pu>1</pu><formule/></item></lot_3>";
    ScriptedUserPort port;
    auto reading = parse(fileWith("0.1", articleItem("0101", "1") + articleItem("0102", "1"), details), port);
    const PriceBase& base = *reading.base;
    // Lot 3's "V3*3" replaces lot 1's "V1*1", so the formula comes from the last lot line that has
    // one, and the article then stops being complementary.
    EXPECT_EQ(base.articles[1].FORMULE, "V3*3");
    EXPECT_FALSE(base.articles[1].PC);
    EXPECT_TRUE(base.articles[2].PC); // no formula on its lines: stays complementary
    EXPECT_EQ(base.articles[2].FORMULE, "V1");
    const TDetailLot& line = base.lots.lots[1].lines[1];
    EXPECT_EQ(line.PU, 5.5);
    EXPECT_EQ(line.QTE, 0.0);
    EXPECT_EQ(line.ACTIF, 1);
    EXPECT_EQ(line.FORMULE_COEF, 1.0);                        // reset value, the file's is not read
    EXPECT_EQ(base.lots.lots[3].lines[1].FORMULE_COEF, 0.0); // idem
    EXPECT_FALSE(base.articles[1].REDQTE);
}

TEST(PriceBaseFile, UnknownVersionKeepsTheResetLines)
{
    // In version "0.3" this line's PU, coefficient, quantity and actif are all ignored.
    const std::string details = "<lot_2><item><id>0101</id><pu>5</pu><formule_coef>0.3</formule_coef>"
                                "<quantite>4</quantite><actif>0</actif></item></lot_2>";
    ScriptedUserPort port;
    auto reading = parse(fileWith("0.3", articleItem("0101"), details), port);
    const TDetailLot& line = reading.base->lots.lots[2].lines[1];
    EXPECT_EQ(line.PU, 0.0);
    EXPECT_EQ(line.ACTIF, 1);
    EXPECT_EQ(line.FORMULE_COEF, 0.0);
    EXPECT_FALSE(reading.base->articles[1].REDQTE);
}

TEST(PriceBaseFile, Version02Lines)
{
    const std::string details =
        "<lot_1><item><id>0101</id><pu>5</pu><actif>0</actif></item>"   // no coefficient: reset value stays
        "<item><id>0102</id><pu>1</pu><quantite>2,5</quantite></item>"  // complementary: not REDQTE
        "<item><id>0103</id><quantite></quantite></item>"               // empty quantity: not REDQTE
        "<item><id>0999</id><pu>9</pu></item>"                          // matches no article: nothing changes
        "<item><id/><pu>9</pu></item></lot_1>"                          // empty id: nothing changes
        "<lot_2><item><id>0101</id><formule_coef>0.25</formule_coef><quantite>3</quantite>"
        "<actif>x</actif></item></lot_2>";
    ScriptedUserPort port;
    auto reading = parse(fileWith("0.2", articleItem("0101") + articleItem("0102", "1") + articleItem("0103"), details),
                         port);
    const PriceBase& base = *reading.base;
    EXPECT_EQ(base.lots.lots[1].lines[1].PU, 5.0);
    EXPECT_EQ(base.lots.lots[1].lines[1].ACTIF, 0);
    EXPECT_EQ(base.lots.lots[1].lines[1].FORMULE_COEF, 1.0);
    // Lot 2's coefficient is taken from the file, while lot 1 without one keeps its reset 1.
    EXPECT_EQ(base.lots.lots[2].lines[1].FORMULE_COEF, 0.25);
    EXPECT_EQ(base.lots.lots[2].lines[1].QTE, 3.0);
    // A non-numeric actif is not refused; the line stays active.
    EXPECT_EQ(base.lots.lots[2].lines[1].ACTIF, 1);
    // Article 0101 is not complementary and has a quantity in lot 2, so it becomes REDQTE.
    EXPECT_TRUE(base.articles[1].REDQTE);
    EXPECT_EQ(base.lots.lots[1].lines[2].QTE, 2.5);
    EXPECT_FALSE(base.articles[2].REDQTE);
    EXPECT_FALSE(base.articles[3].REDQTE);
    // Neither the unknown id nor the empty id writes to the free positions 4 and 5.
    for (int k = 4; k <= 5; ++k)
        EXPECT_EQ(base.lots.lots[1].lines[k].PU, 0.0);
}

TEST(PriceBaseFile, NonConformingArticleIsReportedAndSkippedAndReadingGoesOn)
{
    ScriptedUserPort port;
    // 1601 (chapter 16) and X1 are rejected. The remaining three take positions 1..3 with no gap,
    // so 0201 moves to position 2.
    auto reading = parse(fileWith("0.2", articleItem("0101") + articleItem("1601") + articleItem("X1") +
                                             articleItem("0201") + articleItem("0301ABCDEFGHIJ"),
                                  "<lot_1><item><id>0301ABCDEFGHIJ</id><pu>4</pu></item></lot_1>"),
                         port);
    const PriceBase& base = *reading.base;
    EXPECT_EQ(base.articleCount(), 3);
    EXPECT_EQ(base.articles[2].ID, "0201");
    EXPECT_EQ(base.articles[3].ID, "0301ABCDEF"); // cut to 10 characters; its lines still found
    EXPECT_EQ(base.lots.lots[1].lines[3].PU, 4.0);
    ASSERT_EQ(port.shown.size(), 2U);
    EXPECT_EQ(port.shown[0].severity, Severity::Error);
    EXPECT_EQ(port.shown[0].text, "Erreur 506 :\r\nLe fichier base.dpg possède un N° d'article non conforme (1601)\r\n"
                                  "Veuillez contacter immédiatement la Hotline");
    // The second message is checked only for the rejected id in parentheses.
    EXPECT_NE(port.shown[1].text.find("(X1)"), std::string::npos);
}

TEST(PriceBaseFile, ItemsBeyondTheTwoThousandthArticleAreIgnored)
{
    std::string articles;
    for (int k = 1; k <= 2003; ++k) {
        char id[16];
        // Identifiers run from "0100001" to "0102003", so the 2000th is "0102000".
        std::snprintf(id, sizeof id, "01%05d", k);
        articles += articleItem(id);
    }
    ScriptedUserPort port;
    // The detail line for the 2001st identifier must not reach any article.
    auto reading = parse(fileWith("0.2", articles, "<lot_1><item><id>0102001</id><pu>4</pu></item></lot_1>"), port);
    EXPECT_EQ(reading.base->articleCount(), 2000);
    EXPECT_EQ(reading.base->articles[2000].ID, "0102000");
    EXPECT_EQ(reading.base->find("0102001"), 0);
}

TEST(PriceBaseFile, ListsAreReadFromTheFirstItemOnwards)
{
    // Elements before the first <item> are skipped; later siblings count whatever their name.
    ScriptedUserPort port;
    auto reading = parse(fileWith("0.2", "<note>x</note>" + articleItem("0101") + "<autre><id>0102</id></autre>", ""),
                         port);
    // The second article comes from the <autre> element, which is counted as an item.
    EXPECT_EQ(reading.base->articleCount(), 2);
    EXPECT_EQ(reading.base->articles[2].ID, "0102");
}

TEST(PriceBaseFile, EmptyArticlesGiveAnEmptyTable)
{
    ScriptedUserPort port;
    // Without projet or version the version stays empty, and the lines keep their reset values, so
    // lot 1's coefficient is 1.
    auto reading = parse("<dpgf><articles/></dpgf>", port);
    EXPECT_EQ(reading.base->articleCount(), 0);
    EXPECT_EQ(reading.header.VersionBase, "");
    EXPECT_EQ(reading.base->lots.lots[1].lines[1].FORMULE_COEF, 1.0);
}

TEST(PriceBaseFile, ReadsFilesDeclaredInWindowsCodePages)
{
    struct Case {
        std::string declaration;
        std::string bytes; // title as stored
        std::string expected;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Pav\xE9s \x80", "Pavés €"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "Pav\xE9s \x80", "Pavés €"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Pavés €", "Pavés €"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", "Pavés", "Pavés"},
        {"", "Pav\xE9s", "Pavés"}, // undeclared and not UTF-8: an old file
    };
    for (const Case& c : cases) {
        ScriptedUserPort port;
        auto reading = parse(c.declaration + "<dpgf><articles><item><id>0101</id><titre>" + c.bytes +
                                 "</titre></item></articles></dpgf>",
                             port);
        EXPECT_EQ(reading.base->articles[1].TITRE, c.expected) << c.declaration;
    }
}

TEST(PriceBaseFile, MalformedFilesAreRefusedWithAMessageNamingTheFile)
{
    const std::string valid = kSmallBaseXml;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each case must throw an Error whose message names base.dpg and contains the reason fragment.
    // Cutting inside a tag and cutting between elements give different reasons, and number errors
    // quote the refused text.
    const Case cases[] = {
        {"empty", "", "aucun élément racine"},
        {"not XML", "ceci n'est pas du XML", "aucun élément racine"},
        {"truncated inside a tag", valid.substr(0, valid.size() / 2), "n'a pas pu être lu"},
        {"truncated between elements", valid.substr(0, valid.find("<lot_3>")), "fichier tronqué"},
        {"wrong root", "<indices><tp01/></indices>", "l'élément racine est <indices> au lieu de <dpgf>"},
        {"bad tag", "<dpgf><articles></article></dpgf>", "ligne 1"},
        {"bad number", fileWith("0.2", articleItem("0101"), "<lot_1><item><id>0101</id><pu>12a</pu></item></lot_1>"),
         "\"12a\""},
        {"infinite number", fileWith("0.2", articleItem("0101"), "<lot_1><item><id>0101</id><pu>inf</pu></item></lot_1>"),
         "\"inf\""},
        {"NaN", fileWith("0.2", articleItem("0101"), "<lot_1><item><id>0101</id><pu>nan</pu></item></lot_1>"),
         "\"nan\""},
    };
    for (const Case& c : cases) {
        ScriptedUserPort port;
        try {
            parse(c.text, port);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("base.dpg"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(PriceBaseFile, MissingFileIsAFrenchError)
{
    ScriptedUserPort port;
    // A missing file throws Error rather than returning an empty reading.
    EXPECT_THROW(readPriceBase("/nonexistent/base.dpg", noIndices(), port), Error);
}

TEST(PriceBaseFile, InterruptedWriteLeavesThePreviousFile)
{
    TempFolder folder;
    const std::string path = folder.file("base.dpg");
    writePriceBase(path, *smallBase(), "2008-01", "2008-02");
    const std::string before = readFileBytes(path);
    // Keeping read and exec but removing write on the folder stops any new file from being created
    // next to the existing one.
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_read |
                                                                                std::filesystem::perms::owner_exec);
    auto empty = std::make_unique<PriceBase>();
    bool refused = false;
    try {
        writePriceBase(path, *empty, "", "");
    } catch (const Error&) {
        refused = true;
    }
    // Write permission is restored before the checks, so the folder can be removed even if a check
    // fails.
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) { // root writes anyway
        EXPECT_TRUE(refused);
    }
    // The previous file must be byte-identical whenever the write was refused.
    if (refused) {
        EXPECT_EQ(readFileBytes(path), before);
    }
}
