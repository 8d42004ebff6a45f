#pragma once
// Small price bases written in code for the engine tests.

#include "pricebase/pricebase.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace kelvo::test {

// One lot line: PU and share of the article's quantity (and QTE for complementary articles).
struct LineSpec {
    int lot = 1;
    double pu = 0.0;
    double coef = 0.0;
    double qte = 0.0;
};

struct ArticleSpec {
    std::string id;
    std::string formula;
    std::initializer_list<LineSpec> lines;
    bool pc = false;
    std::string title = "Article";
};

// Articles at positions 1.. in the given order (give them sorted by ID); chapters named
// "Chapitre <n>"; lots named "Lot <n>"; every line ACTIF 1, other lines PU 0 and coefficient 0.
inline std::unique_ptr<PriceBase> makePriceBase(std::initializer_list<ArticleSpec> articles)
{
    auto base = std::make_unique<PriceBase>();
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        base->chapitres[c] = {(c < 10 ? "0" : "") + std::to_string(c), "Chapitre " + std::to_string(c)};
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        base->lots.lots[l].name = "Lot " + std::to_string(l);
        for (TDetailLot& line : base->lots.lots[l].lines)
            line = {0.0, 0.0, 1, 0, 0.0};
    }
    int position = 0;
    for (const ArticleSpec& wanted : articles) {
        TArticle& article = base->articles[++position];
        article.ID = wanted.id;
        article.RACINE = wanted.id.substr(0, 2);
        article.CHAPITRE = chapterOfIdentifier(wanted.id);
        article.FORMULE = wanted.formula;
        article.PC = wanted.pc;
        article.TITRE = wanted.title;
        article.UNITE = "u";
        for (const LineSpec& line : wanted.lines) {
            TDetailLot& detail = base->lots.lots[line.lot].lines[position];
            detail.PU = line.pu;
            detail.FORMULE_COEF = line.coef;
            detail.QTE = line.qte;
        }
    }
    base->setArticleCount(position);
    base->computeParents();
    return base;
}

} // namespace kelvo::test
