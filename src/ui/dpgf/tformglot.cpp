/*
 * Builds the lot-naming dialog on the shared names form. The constructor takes the names of lots 1
 * to PriceBase::kLots from the engine's price base. Store copies the first 12 edited names into a
 * fixed array for renameLots.
 */
#include "tformglot.h"

#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// Lots are read from index 1 up to kLots inclusive, so field n of the form shows lot n and entry 0
// is never offered.
std::vector<std::string> lotNames(const PriceBase& base)
{
    std::vector<std::string> names;
    for (int l = 1; l <= PriceBase::kLots; ++l)
        names.push_back(base.lots.lots[l].name);
    return names;
}

} // namespace

TFormGLOT::TFormGLOT(Engine& engine, UserPort& port, QWidget* parent)
    : TNamesForm(port, QStringLiteral("Gestion des Lots"), QStringLiteral("teLOT"), QStringLiteral("Lot N°"),
                 lotNames(engine.priceBase()), parent),
      engine_(engine)
{
    setObjectName(QStringLiteral("FormGLOT"));
}

void TFormGLOT::Store(const std::vector<std::string>& names)
{
    std::array<std::string, 12> lots;
    // copy_n reads exactly 12 names from the front, so names must hold at least 12 entries.
    std::copy_n(names.begin(), lots.size(), lots.begin());
    renameLots(engine_, lots);
}

} // namespace kelvo
