#pragma once
// One intermediate sum S<n>, computed by the sums script.

#include <string>

namespace kelvo {

struct TSomme {
    std::string Nom;            // "S" + number
    double Valeur = 0.0;        // the sum's own number until the sums script has run
    std::string Expression;     // empty: no line in the sums script
};

} // namespace kelvo
