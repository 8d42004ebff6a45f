#pragma once
// Reads a workbook back with Debian's python3-xlrd (tests/output/xls/readback.py) run by
// the system's own Python, which sees Debian's modules. Tests skip when it is absent.

#include "../../cli/json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelvo::test {

inline bool xlrdAvailable()
{
    static const bool available =
        std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") == 0;
    return available;
}

// The JSON that readback.py prints; an empty string when the reader failed.
inline std::string readBackText(const std::string& path)
{
    std::string command = "/usr/bin/python3 " + std::string(KELVO_SOURCE_DIR) + "/tests/output/xls/readback.py '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << "readback.py failed on " << path << ":\n" << out;
        return {};
    }
    return out;
}

inline Json readBack(const std::string& path)
{
    std::string text = readBackText(path);
    return text.empty() ? Json{} : JsonReader::parse(text);
}

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("kelvo_xls_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace kelvo::test

#define SKIP_WITHOUT_XLRD()                                                                        \
    if (!kelvo::test::xlrdAvailable())                                                             \
    GTEST_SKIP() << "python3-xlrd is not installed (scripts/setup.sh installs it)"
