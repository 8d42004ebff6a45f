#pragma once
// What "kelvovrd-cli calc" prints: the engine's tables after a full recalculation, read through
// the engine's API only.

#include <iosfwd>

namespace kelvo {
class Engine;
}

namespace kelvo::cli {

// JSON, stable field names: articles (pos, id, chapitre, pc, R, redqte, sigma, lots: 12 x
// {lot, qte, pu, actif, coef, montant}), lots (12 x {lot, nom, total, tp01, tp09, chapitres:
// 15 totals}), montantTP01, montantTP09, total, totalAffiche, variables (every non-zero one:
// {n, valeur, etat}), erreurs (script failures: {passe, fichier, message}).
void printCalculationJson(const Engine& engine, std::ostream& out);

// The DPGF of each lot that lists at least one line, chapter by chapter, then the totals.
// Switches the engine's current lot (each lot is refreshed as the DPGF view shows it).
void printDpgfText(Engine& engine, std::ostream& out);

} // namespace kelvo::cli
