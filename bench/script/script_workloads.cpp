// script_workloads DIR: writes probe.pas (the probe) and linkspass.pas (the 400 sums followed
// by the 2000 article formulas, as one program) into DIR, for compare_lua.sh.

#include "workloads.h"

#include <fstream>
#include <iostream>

namespace {

// The statements of a generated script, without its declaration and begin/end lines.
std::string body(const std::string& script)
{
    std::string result;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        const std::string line = script.substr(start, end - start + 1);
        if (line.rfind("R", 0) == 0)
            result += line;
        start = end + 1;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage : script_workloads DOSSIER\n";
        return 2;
    }
    const std::string dir = argv[1];
    using namespace kelvo::script::bench;
    std::ofstream(dir + "/probe.pas", std::ios::binary) << probeScript();
    std::ofstream(dir + "/linkspass.pas", std::ios::binary)
        << "begin\r\n" << body(sumsScript()) << body(linksScript()) << "end.\r\n";
    return 0;
}
