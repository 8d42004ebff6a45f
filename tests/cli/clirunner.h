/*
 * Gives each command-line test its own scratch folder, named after the process id, which SetUp
 * creates and TearDown deletes along with everything in it. Tests put input files there with write
 * and start the binary through the shell with run. Run sends standard output and standard error to
 * two files in that folder and reads both back with slurp. Outcome holds the exit code, or -1 when
 * the process did not end through a normal exit.
 */
#pragma once
// Runs kelvovrd-cli as a user does, in a temporary folder of its own: exit code, standard output
// and standard error.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kelvo_cli_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs "kelvovrd-cli <arguments>"; `environment` ("NAME=value ...") goes before it.
    Outcome run(const std::string& arguments, const std::string& environment = "")
    {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        // The command goes through the shell unquoted, so callers must quote paths that contain
        // spaces. A prefix such as "timeout 60" works only because it comes first on the line.
        const std::string command = environment + " " + std::string(KELVO_BINARY_DIR) + "/bin/kelvovrd-cli " + arguments + " >" +
                                    out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    }

    fs::path dir_;
};
