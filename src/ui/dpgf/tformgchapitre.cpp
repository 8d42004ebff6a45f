/*
 * Builds the chapter-naming dialog on the shared names form. The constructor hands it the names of
 * chapters 1 to PriceBase::kChapters, read from the engine's price base. Store copies the first 15
 * edited names into a fixed array and passes it to renameChapters.
 */
#include "tformgchapitre.h"

#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// Chapters are read from index 1 up to kChapters inclusive, so field n of the form shows chapter n
// and entry 0 of chapitres is never offered.
std::vector<std::string> chapterNames(const PriceBase& base)
{
    std::vector<std::string> names;
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        names.push_back(base.chapitres[c].name);
    return names;
}

} // namespace

TFormGCHAPITRE::TFormGCHAPITRE(Engine& engine, UserPort& port, QWidget* parent)
    : TNamesForm(port, QStringLiteral("Gestion des Chapitres"), QStringLiteral("teCHAP"), QStringLiteral("Chapitre N°"),
                 chapterNames(engine.priceBase()), parent),
      engine_(engine)
{
    setObjectName(QStringLiteral("FormGCHAPITRE"));
}

void TFormGCHAPITRE::Store(const std::vector<std::string>& names)
{
    std::array<std::string, 15> chapters;
    // copy_n reads exactly 15 names from the front, so names must hold at least 15 entries.
    std::copy_n(names.begin(), chapters.size(), chapters.begin());
    renameChapters(engine_, chapters);
}

} // namespace kelvo
