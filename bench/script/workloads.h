#pragma once
// The workloads the benchmarks and compare_lua.sh time, as program texts.

#include <string>

namespace kelvo::script::bench {

// Deterministic pseudo-random variable numbers 1..5000, the same in every run.
inline int variableNumber(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % 5000) + 1;
}

// The sums script: 400 lines R<i>:=V<a>+V<b>; in the generated shape.
inline std::string sumsScript()
{
    unsigned seed = 7;
    std::string text = "begin" + std::string(37, ' ') + "\r\n";
    for (int i = 1; i <= 400; ++i) {
        const int a = variableNumber(seed);
        const int b = variableNumber(seed);
        text += "R" + std::to_string(i) + ":=V" + std::to_string(a) + "+V" + std::to_string(b) + ";\r\n";
    }
    return text + "end;" + std::string(39, ' ') + "\r\n";
}

// The links script: 2000 article formulas R<i>:=V<a>*2.5+V<b>; in the generated shape.
inline std::string linksScript()
{
    unsigned seed = 11;
    std::string text = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\r\nbegin" + std::string(37, ' ') + "\r\n";
    for (int i = 1; i <= 2000; ++i) {
        const int a = variableNumber(seed);
        const int b = variableNumber(seed);
        text += "R" + std::to_string(i) + ":=V" + std::to_string(a) + "*2.5+V" + std::to_string(b) + ";\r\n";
    }
    return text + "end;" + std::string(39, ' ') + "\r\n";
}

// The probe: R1:=V1*2.5; R2:=R1+V2; repeated 1000 times (2000 statements).
inline std::string probeScript()
{
    std::string text = "begin\r\n";
    for (int i = 0; i < 1000; ++i)
        text += "R1:=V1*2.5; R2:=R1+V2;\r\n";
    return text + "end.\r\n";
}

} // namespace kelvo::script::bench
