#pragma once
// One of the 15 chapters.

#include <string>

namespace kelvo {

struct TChapitre {
    std::string NUMERO;         // "01".."15" once a price base is read
    std::string name;
};

} // namespace kelvo
