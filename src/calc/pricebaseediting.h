#pragma once
// Editing the price base from the DPGF tab: article numbers, creating, changing, duplicating and
// deleting articles, moving chapters and lines between lots, copying lot 1's prices, naming lots
// and chapters, the indices grid, and the syntax check of an article formula. No widget here:
// the forms fill an ArticleDraft or a grid and call these; questions go through the UserPort.
//
// Every stored change marks the price base modified (BaseModifiee, Save enabled). Operations
// that insert or remove an article renumber the following ones and generate the links script
// again at once, since a script compiled for the old positions would give results to the wrong
// articles. The recalculation that follows (Engine::fullRecalculation) is the caller's, except
// for the tree actions (moves, deletion, copying) which recalculate themselves.

#include "pricebase/indices.h"
#include "script/script.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Engine;
class PriceBase;
class UserPort;

// ---- Texts -------------------------------------------------------------------------------------

inline constexpr const char* kNumberMissing = "Veuillez saisir un N° de prix";
inline constexpr const char* kNumberChapterCode =
    "Le N° de prix doit commencer par \r\n01,02,03,04,05,06,07,08,09,10,11,12,13,14 ou 15";
inline constexpr const char* kNumberExists = "Ce prix existe déjà";              // editor: warning box
inline constexpr const char* kNumberUsed = "Ce N° de prix est déjà utilisé";     // duplication: hint
inline constexpr const char* kCreationRefused = "Création impossible car blablabla ...";
inline constexpr const char* kCreationRefusedHint = "Création impossible car blablabla ... !";
inline constexpr const char* kArticleTableFull =
    "La base de prix contient déjà 2000 articles, le maximum.\r\nL'article n'a pas été créé.";
inline constexpr const char* kDeleteLineQuestion = "Ceci va supprimer cette ligne sur tous les lots.\r\nVoulez-vous continuer ?";
inline constexpr const char* kCopyPricesQuestion =
    "Ceci va copier tous les prix unitaires du Lot N°1 vers tous les autres lots\r\nVoulez-vous continuer ?";

// "Lot N°%d" when the lot has no name, else its name.
std::string lotDisplayName(const PriceBase& base, int lot);

// ---- Article numbers ---------------------------------------------------------------------------

enum class NumberProblem {
    None,
    Missing,     // empty number
    ChapterCode, // not starting with two digits 01..15
    Used,        // an article already has it
};

// The article-number check. When the first two characters are not a number at all, the
// converter's message is shown through the port first (then ChapterCode). A code must be two
// digits: " 1" or "+1" would make a chapter code that no chapter has.
NumberProblem checkArticleNumber(const PriceBase& base, std::string_view id, UserPort& port);

// ---- Articles ----------------------------------------------------------------------------------

inline constexpr std::size_t kMaxIdLength = 10;

struct ArticleLotDraft {
    double PU = 0.0;
    double QTE = 0.0;
    bool hidden = false; // "Caché": ACTIF 0
};

// What the article editor holds: the article's fields and its 12 lot lines (lots[0] is lot 1).
struct ArticleDraft {
    std::string ID;
    std::string TITRE;
    std::string UNITE;
    std::string DESCRIPTION;
    std::string FORMULE;
    bool PC = false;
    std::array<ArticleLotDraft, 12> lots{};
};

// The draft of the article at `position` (1..2000).
ArticleDraft draftOf(const PriceBase& base, int position);

// "Quantité Calculée : " when the editor opens: the sum of the 12 lot quantities for a
// complementary article, else the article's result R rounded to a whole number.
double computedQuantity(const PriceBase& base, int position);

enum class StoreResult { Stored, NotFound, TableFull };

enum class CreationCheck { Allowed, TableFull, VariantRefused };

// Before a creation or a duplication under `id` (its number already checked): a full table is
// refused first, with its message (the generic-price question would otherwise change the base
// article for nothing), then the variant check, which may ask the generic-price question. The
// variant refusal is the caller's to show (a box in the editor, a hint in duplication).
CreationCheck checkCreation(Engine& engine, std::string_view id);

// Creation: the draft (its ID cut to 10 characters, its formula trimmed) at the first free
// position with its 12 lines (FORMULE_COEF := QTE / computed, or 1.0 when computed is 0),
// sorted into place; DernierArticle := ID; parents recomputed; links script generated; price
// base modified. TableFull when 2000 articles are stored: nothing changes. The number and
// variant checks are the caller's.
StoreResult createArticle(Engine& engine, const ArticleDraft& draft, double computed);

// "Valider" in change mode: title, unit, description, formula, complementary flag and the 12
// lines of the article with the draft's ID; parents recomputed; price base modified. A changed
// formula generates the links script again, so the next recalculation uses it.
StoreResult updateArticle(Engine& engine, const ArticleDraft& draft, double computed);

// "Supprimer" of the editor (after its question): the article leaves the table, the links
// script is generated again, the price base is modified and the tree will make the line
// before it current (Reselection). NotFound when no article has that ID.
StoreResult deleteArticle(Engine& engine, std::string_view id);

// Duplication (after the number and variant checks): a copy of the article `sourceId` under
// `newId`, complementary, with in every lot the source's PU, QTE and ACTIF and the share 1.0;
// sorted into place; DernierArticle := newId; links script generated; price base modified.
StoreResult duplicateArticle(Engine& engine, std::string_view sourceId, std::string_view newId);

// ---- Tree actions (each asks first; No or Cancel changes nothing) ---------------------------------

// Chapter `chapter` of the current lot and lot `toLot` exchange the PU, QTE and FORMULE_COEF of
// every line of that chapter; then recalculation. Moving to the current lot only recalculates.
// True when the user said Yes.
bool moveChapter(Engine& engine, int chapter, int toLot);

// The same for the lines of the article `id` only.
bool moveLine(Engine& engine, std::string_view id, int toLot);

// A complementary article removed from every lot (its amounts leave the lot and chapter
// totals at once), the table compacted, the links script generated again, recalculation;
// the line before it becomes current.
bool deleteComplementaryArticle(Engine& engine, std::string_view id);

// The unit prices of lot 1 copied to lots 2..12 for every position; recalculation. The price
// base is marked modified: otherwise the copied prices would be lost on closing unasked.
bool copyLot1Prices(Engine& engine);

// ---- Lots and chapters ---------------------------------------------------------------------

void renameLots(Engine& engine, const std::array<std::string, 12>& names);
void renameChapters(Engine& engine, const std::array<std::string, 15>& names);

// ---- Indices -------------------------------------------------------------------------------

inline constexpr int kFirstIndexYear = 2008;

// "2009-03": the key of a month in the index tables.
std::string indexKey(int year, int month);

// Position of a month in the 256-entry tables (January 2008 is 0).
int indexPosition(int year, int month);

// The last position the indices file keeps (it is written up to position 254).
inline constexpr int kLastStoredIndexPosition = 254;

struct IndexYearRow {
    int year = 0;
    std::array<double, 12> months{}; // January .. December
};

// One row per year 2008 .. currentYear (none before 2008); each month the value of the first
// entry with its key, 0 when none.
std::vector<IndexYearRow> indexGrid(const IndexTable& table, int currentYear);

// The rows written into a copy of the tables (entry (year - 2008) x 12 + month - 1 receives
// the key and the value; entries not covered keep their contents). A non-zero value whose
// entry lies past what the file keeps is refused with the returned French message and nothing
// is changed; zeros there are simply not stored.
std::optional<std::string> applyIndexGrids(IndexTables& tables, const std::vector<IndexYearRow>& tp01,
                                           const std::vector<IndexYearRow>& tp09);

// "Valider" of the indices form: the grids applied, "indices.xml" (FichierIndices) written
// safely and read back as the next start will read it, the engine given the tables read (its
// reference values looked up again). A refusal or a failed write is shown through the port and
// changes nothing; false then.
bool validateIndices(Engine& engine, const std::vector<IndexYearRow>& tp01, const std::vector<IndexYearRow>& tp09);

// ---- Formula check ---------------------------------------------------------------------------

// Compiles the statement the formula gives in the links script against the links-script host.
// nullopt when it compiles and every identifier it uses is known; else the first problem, with
// its line and column counted in the formula's own text (1-based, columns in characters).
std::optional<script::ScriptError> checkFormula(Engine& engine, std::string_view formula);

} // namespace kelvo
