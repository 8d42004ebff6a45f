#pragma once
// The price-base file (".dpg"): XML, root <dpgf>, all data as element text:
//   projet (indice_tp01_date, indice_tp09_date, last_modif, version "0.2"),
//   chapitres (chapitre_1..chapitre_15), lots (lot_1..lot_12),
//   articles (one item per article: id, titre, unite, description, formule_origine,
//             prix_complementaire),
//   details_lots (lot_1..lot_12, each one item per position whose FORMULE_COEF or PU is
//             not 0: id, pu, then quantite for a complementary article, else formule_coef
//             and the REDQTE quantity; then actif).

#include "indices.h"
#include "pricebase.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

class UserPort;

// The header values of a price base; the caller copies them into its global record.
struct PriceBaseHeader {
    std::string DateTP01;
    double IndiceTP01 = 0.0;    // TP01 value recorded for exactly DateTP01, 0 if none
    std::string DateTP09;
    double IndiceTP09 = 0.0;
    std::string VersionBase;
    std::string lastModif;      // "dd/mm/yyyy hh:nn:ss" of the last write
    // Articles of the file beyond the table's 2000, not read: writing these tables back over
    // the same file would lose them.
    int articlesNotRead = 0;
};

// Unit prices, quantities and coefficients larger than this (either sign) are no estimate's:
// refused when read, as texts that are not numbers are.
inline constexpr double kLargestFileNumber = 1e12;

struct PriceBaseReading {
    std::unique_ptr<PriceBase> base;
    PriceBaseHeader header;
};

// Reads a price base into new tables. Lines are reset first; lines are then read by the
// file's version ("0.2"; "0.1": one formula per lot line, prices only; any other: lines
// keep their reset values). An article whose identifier does not start with a chapter
// number 1..15 is reported to the user as "Erreur 506" and skipped; reading goes on.
// Items beyond the 2000th stored article are ignored; the user is warned with their count
// ("seuls les 2000 premiers articles sont lus") and header.articlesNotRead counts them.
// Throws kelvo::Error (French, naming the file) when the file cannot be read, is not a
// well-formed price base, or holds a number that does not convert or is beyond
// kLargestFileNumber: the caller keeps the tables it had.
PriceBaseReading readPriceBase(const std::string& path, const IndexTables& indices, UserPort& port);
PriceBaseReading parsePriceBase(std::string_view bytes, const std::string& fileName, const IndexTables& indices,
                                UserPort& port);

// The file's text. `lastModif` is written as given (see fileTimestamp()).
std::string priceBaseXml(const PriceBase& base, const std::string& dateTP01, const std::string& dateTP09,
                         const std::string& lastModif);

// Replaces the file safely with priceBaseXml(..., fileTimestamp()). Throws kelvo::Error.
void writePriceBase(const std::string& path, const PriceBase& base, const std::string& dateTP01,
                    const std::string& dateTP09);

// The local time as "dd/mm/yyyy hh:nn:ss".
std::string fileTimestamp();

} // namespace kelvo
