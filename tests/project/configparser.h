#pragma once
// Reads a project file with Python's configparser, an independent reader of the format
// (Windows-1252 text, "[SECTION]" and "KEY=VALUE" lines).

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo::test {

// The value of every "SECTION/KEY" asked for (absent keys are missing from the map), plus
// "sections": the section names, sorted and joined by ",". Keys are matched as written.
inline std::map<std::string, std::string> readWithConfigParser(const std::string& path,
                                                               const std::vector<std::string>& keys)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path();
    const fs::path script = folder / ("kelvo-configparser-" + std::to_string(::getpid()) + ".py");
    const fs::path output = folder / ("kelvo-configparser-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "import configparser, sys\n"
                             "c = configparser.RawConfigParser(); c.optionxform = str\n"
                             "c.read(sys.argv[1], encoding='cp1252')\n"
                             "print('sections\\t' + ','.join(sorted(c.sections())).encode().hex())\n"
                             "for k in sys.argv[2:]:\n"
                             "    s, o = k.split('/')\n"
                             "    if c.has_option(s, o): print(k + '\\t' + c[s][o].encode('utf-8').hex())\n";
    std::string command = "/usr/bin/python3 '" + script.string() + "' '" + path + "'";
    for (const std::string& key : keys)
        command += " '" + key + "'";
    command += " > '" + output.string() + "'";
    std::map<std::string, std::string> values;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        std::string text;
        for (std::size_t i = tab + 1; i + 2 <= line.size(); i += 2)
            text += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        values[line.substr(0, tab)] = text;
    }
    fs::remove(script);
    fs::remove(output);
    return values;
}

} // namespace kelvo::test
