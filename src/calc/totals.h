#pragma once
// DPGF totals: lot quantities and line amounts from the article results, chapter, lot and
// project totals, the per-article quantity check, the update after a DPGF line edit, the
// displayed total with actualisation and discount. Plain arithmetic on the price base.
//
// Quantities per lot are whole numbers (rounded half to even), line amounts are rounded to
// cents (half to even); chapter, lot and project totals are sums of rounded line amounts and
// are not rounded again. Chapter 13 forms the TP09 amount, every other chapter the TP01 amount.

#include <string>
#include <string_view>

namespace kelvo {

class PriceBase;
struct IndexTables;
struct TGlobal;

inline constexpr int kTP09Chapter = 13;

// For each lot 1..12 and each article up to the first empty ID: unless the article is
// complementary or flagged REDQTE, QTE := R x FORMULE_COEF rounded to a whole number; the line
// amount QTE x PU x ACTIF rounded to cents goes to its chapter, the lot total and the lot's
// TP01 or TP09 share; the project's TP01 and TP09 amounts are the sums over the lots.
void totalsStep(PriceBase& base);

// Line amount of article position `article` in lot `lot`, as the totals step counts it.
double lineAmount(const PriceBase& base, int lot, int article);

// REDQTE := (R rounded to a whole number) differs from the sum of the 12 lot quantities;
// SIGMA_COEF_LOTS := 1.0 when REDQTE, else the sum of the 12 FORMULE_COEF. Returns it.
double quantityCheck(PriceBase& base, int article);

// Every lot line QTE := 0 and FORMULE_COEF := 1 in lot 1, 0 elsewhere; every REDQTE cleared
// then the quantity check of every position (a new project on a price base).
void resetQuantitiesForNewProject(PriceBase& base);

// A posted DPGF line of the current lot (the tree edits PU and ACTIF; QTE as shown).
struct DpgfLineEdit {
    std::string ID;
    double PU = 0.0;
    double QTE = 0.0;
    int ACTIF = 1;
};

// The line edit update: the line's amount change goes at once into the current lot's total and
// chapter total and into the project's TP01 or TP09 amount (not rounded; the next totals step
// recomputes everything); PU and ACTIF are stored, and QTE when the article is complementary or
// the posted QTE differs; BaseModifiee is set; the article's quantity check runs.
// Returns false (and changes nothing) when no article of the lot has that ID.
bool lineEditUpdate(PriceBase& base, TGlobal& global, const DpgfLineEdit& edit);

// A x CoefTP01 x (1 - r/100) + B x CoefTP09 x (1 - r/100) with A, B the project's TP01 and
// TP09 amounts and r the discount percentage.
double displayedTotal(const PriceBase& base, const TGlobal& global, double discountPercent);

// ",0.00": two decimals, "." as decimal separator, thousands grouped with `groupSeparator`.
// A value that rounds to zero shows "0.00" (never "-0.00").
std::string formatMoney(double amount, std::string_view groupSeparator);

// The "Actualiser" box. Ticked: CoefTP01 := latest TP01 value / IndiceTP01 unless IndiceTP01 is
// 0 (the coefficient then keeps its value); the same for TP09. Unticked: both coefficients 1.0.
void applyActualisation(TGlobal& global, const IndexTables& indices, bool ticked);

// IndiceTP01 and IndiceTP09: the index values at the price base's reference dates (0 when the
// date is not in the table).
void lookUpReferenceValues(TGlobal& global, const IndexTables& indices);

} // namespace kelvo
