#pragma once
// One article of the price base. Its position in the article table is its number in the
// calculation scripts.

#include <string>

namespace kelvo {

struct TArticle {
    std::string RACINE;         // chapter code: the first two characters of ID
    int CHAPITRE = 0;           // chapter number 1..15, the value of RACINE
    std::string ID;             // up to 10 characters; empty: the position holds no article
    std::string TITRE;
    std::string UNITE;
    std::string DESCRIPTION;
    bool PG = false;            // generic-price mark; never stored in the file
    std::string FORMULE;        // quantity formula
    bool PC = false;            // complementary article
    double R = 0.0;             // result of the formula at the last links pass
    int PARENT = 0;             // position of the parent article of a variant, else 0
    double SIGMA_COEF_LOTS = 0.0;
    bool REDQTE = false;        // lot quantities no longer follow the formula
};

} // namespace kelvo
