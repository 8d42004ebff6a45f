#pragma once
// What "kelvovrd-cli calc" prints: the engine's tables after a full recalculation, read through
// the engine's API only.

#include "calc/roadelement.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvo {
class Engine;
}

namespace kelvo::cli {

// The project a DPGF was calculated for (calc PROJET.am).
struct ProjectSummary {
    std::string kind;  // TYPPROJ as read
    std::string name;
    std::string phase;
    std::string file;  // the project file
    std::string base;  // its price base
};

// The road-element rows as a JSON array: {ID, PROFIL, FAMI, TYPE, LARG, LONG, IMAGE} in ID order.
std::string roadElementsJson(const std::vector<RoadElementRow>& rows);

// JSON, stable field names: project (when given: kind, name, phase, file, base), articles (pos, id, chapitre, pc, R, redqte, sigma, lots: 12 x
// {lot, qte, pu, actif, coef, montant}), lots (12 x {lot, nom, total, tp01, tp09, chapitres:
// 15 totals}), montantTP01, montantTP09, total, totalAffiche, variables (every non-zero one:
// {n, valeur, etat}), roadElements (roadElementsJson), erreurs (script failures: {passe, fichier, message}).
void printCalculationJson(const Engine& engine, std::ostream& out, const ProjectSummary* project = nullptr);

// The project's name, phase and files when given, then the DPGF of each lot that lists at least
// one line, chapter by chapter, then the totals. Switches the engine's current lot (each lot is
// refreshed as the DPGF view shows it).
void printDpgfText(Engine& engine, std::ostream& out, const ProjectSummary* project = nullptr);

} // namespace kelvo::cli
