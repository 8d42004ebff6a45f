#pragma once
// One monthly value of a construction price index.

#include <string>

namespace kelvo {

struct TIndice {
    std::string date;           // as written, e.g. "2008-01"; compared as exact text
    double valeur = 0.0;        // 0: empty entry
};

} // namespace kelvo
