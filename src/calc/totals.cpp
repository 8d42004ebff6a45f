/*
 * Computes line, lot and project amounts from the price base. totalsStep recomputes everything
 * from the article results. lineEditUpdate instead adds the difference of one edited line to the
 * stored totals. quantityCheck flags articles whose lot quantities no longer add up to their
 * rounded result. Such flagged quantities are then kept from totalsStep's recalculation. The
 * actualisation coefficients scale the two project totals, chapter kTP09Chapter and the rest, for
 * display.
 */
#include "totals.h"

#include "base/numbers.h"
#include "base/tglobal.h"
#include "pricebase/indices.h"
#include "pricebase/pricebase.h"

namespace kelvo {

double lineAmount(const PriceBase& base, int lot, int article)
{
    const TDetailLot& line = base.lots.lots[lot].lines[article];
    // Rounds to cents, half to even, and maps a non-finite product to 0; it is the same formula
    // totalsStep uses for each line.
    return finiteOrZero(roundHalfEven(line.QTE * line.PU * line.ACTIF, 2));
}

void totalsStep(PriceBase& base)
{
    double projectTP01 = 0.0;
    double projectTP09 = 0.0;
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        TLot& lot = base.lots.lots[l];
        // Chapter totals are zeroed on each step, because they are only ever accumulated.
        lot.chapterTotals.fill(0.0);
        double total = 0.0, tp01 = 0.0, tp09 = 0.0;
        // Articles are scanned up to the first empty ID.
        for (int i = 1; i <= PriceBase::kArticles && !base.articles[i].ID.empty(); ++i) {
            const TArticle& article = base.articles[i];
            TDetailLot& line = lot.lines[i];
            // A result or product beyond the doubles (a formula dividing by almost nothing)
            // counts 0: no infinity or NaN reaches a total.
            if (!article.PC && !article.REDQTE)
                line.QTE = finiteOrZero(roundHalfEven(article.R * line.FORMULE_COEF));
            const double amount = finiteOrZero(roundHalfEven(line.QTE * line.PU * line.ACTIF, 2));
            total += amount;
            if (article.CHAPITRE == kTP09Chapter)
                tp09 += amount;
            else
                tp01 += amount;
            // A chapter outside 1..15 cannot come from a price-base file or the editor; such
            // an article would still count in the lot total, in no chapter.
            if (lot.chapterTotals.contains(article.CHAPITRE))
                lot.chapterTotals[article.CHAPITRE] += amount;
        }
        for (double& chapter : lot.chapterTotals)
            chapter = finiteOrZero(chapter);
        lot.total = finiteOrZero(total);
        lot.totalWithoutChapter13 = finiteOrZero(tp01);
        lot.chapter13Total = finiteOrZero(tp09);
        // The project totals add up the lot figures after they have been made finite.
        projectTP01 += lot.totalWithoutChapter13;
        projectTP09 += lot.chapter13Total;
    }
    base.lots.totalWithoutChapter13 = finiteOrZero(projectTP01);
    base.lots.chapter13Total = finiteOrZero(projectTP09);
}

double quantityCheck(PriceBase& base, int article)
{
    // Sums each lot's share and quantity of this article.
    double shares = 0.0, quantities = 0.0;
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        const TDetailLot& line = base.lots.lots[l].lines[article];
        shares += line.FORMULE_COEF;
        quantities += line.QTE;
    }
    TArticle& a = base.articles[article];
    // With R 10 and quantities 6 and 4 the flag clears and the shares are kept. With quantities 6
    // and 5 it sets, and the sum of shares reads as 1.
    a.REDQTE = roundHalfEven(a.R) != quantities;
    a.SIGMA_COEF_LOTS = a.REDQTE ? 1.0 : shares;
    return a.SIGMA_COEF_LOTS;
}

void resetQuantitiesForNewProject(PriceBase& base)
{
    for (int l = 1; l <= PriceBase::kLots; ++l)
        for (TDetailLot& line : base.lots.lots[l].lines) {
            line.QTE = 0.0;
            // A new project gives every line to lot 1. Since every quantity is then 0,
            // quantityCheck flags each article whose rounded R is not 0.
            line.FORMULE_COEF = l == 1 ? 1.0 : 0.0;
        }
    for (TArticle& article : base.articles)
        article.REDQTE = false;
    for (int i = 1; i <= PriceBase::kArticles; ++i)
        quantityCheck(base, i);
}

bool lineEditUpdate(PriceBase& base, TGlobal& global, const DpgfLineEdit& edit)
{
    const int l = base.lots.currentLot;
    TLot& lot = base.lots.lots[l];
    int i = 0;
    // The article is looked up by ID among the first articleCount positions only. Without a match
    // nothing changes and false is returned.
    for (int k = 1; k <= lot.articleCount && k <= PriceBase::kArticles; ++k)
        if (base.articles[k].ID == edit.ID) {
            i = k;
            break;
        }
    if (i == 0)
        return false;
    const TArticle& article = base.articles[i];
    TDetailLot& line = lot.lines[i];
    const double before = line.PU * line.QTE * line.ACTIF;
    double after = edit.PU * line.QTE * edit.ACTIF;
    // The quantity is taken from the edit only for PC articles or when it actually changed.
    if (article.PC || edit.QTE != line.QTE) {
        after = edit.PU * edit.QTE * edit.ACTIF;
        line.QTE = edit.QTE;
    }
    global.BaseModifiee = true;
    // The difference is unrounded. With PU going from 10 to 12, QTE 3 and ACTIF 1, the lot,
    // chapter and project totals each grow by 6 without a full recalculation.
    const double delta = finiteOrZero(after - before);
    line.PU = edit.PU;
    line.ACTIF = edit.ACTIF;
    lot.total += delta;
    if (lot.chapterTotals.contains(article.CHAPITRE))
        lot.chapterTotals[article.CHAPITRE] += delta;
    if (article.CHAPITRE == kTP09Chapter)
        base.lots.chapter13Total += delta;
    else
        base.lots.totalWithoutChapter13 += delta;
    // Rechecks the article after its quantity may have changed. Setting REDQTE stops totalsStep
    // from overwriting the edited quantity.
    quantityCheck(base, i);
    return true;
}

double displayedTotal(const PriceBase& base, const TGlobal& global, double discountPercent)
{
    // A discount of 10 keeps 0.9 of both actualised totals.
    const double kept = 1.0 - discountPercent / 100.0;
    return finiteOrZero(base.lots.totalWithoutChapter13 * global.CoefTP01 * kept +
                        base.lots.chapter13Total * global.CoefTP09 * kept);
}

std::string formatMoney(double amount, std::string_view groupSeparator)
{
    const double cents = roundHalfEven(amount, 2);
    // A tiny negative amount rounds to -0.0, which is turned into 0.0 so it is not formatted with
    // a minus sign.
    return formatGrouped(cents == 0.0 ? 0.0 : cents, 2, groupSeparator);
}

void applyActualisation(TGlobal& global, const IndexTables& indices, bool ticked)
{
    // Unticked actualisation resets both coefficients to 1, so the displayed total equals the raw
    // one.
    if (!ticked) {
        global.CoefTP01 = 1.0;
        global.CoefTP09 = 1.0;
        return;
    }
    // A zero reference value leaves the previous coefficient in place instead of dividing by zero.
    if (global.IndiceTP01 != 0.0)
        global.CoefTP01 = latestValue(indices.TP01) / global.IndiceTP01;
    if (global.IndiceTP09 != 0.0)
        global.CoefTP09 = latestValue(indices.TP09) / global.IndiceTP09;
}

void lookUpReferenceValues(TGlobal& global, const IndexTables& indices)
{
    // Fetches the reference values at the stored dates; applyActualisation divides by them.
    global.IndiceTP01 = valueAtDate(indices.TP01, global.DateTP01);
    global.IndiceTP09 = valueAtDate(indices.TP09, global.DateTP09);
}

} // namespace kelvo
