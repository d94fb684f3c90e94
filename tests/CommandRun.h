#pragma once
// Runs the amberdraw binary as a user does, with its output captured, for the command tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace amber_test {

struct CommandResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `amberdraw ARGS` with INPUT on standard input, in a scratch directory of its own.
inline CommandResult RunAmberdraw(const std::string& args, const std::string& input = "") {
    namespace fs = std::filesystem;
    static int serial = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("amber-cmd-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(dir);
    std::ofstream(dir / "in") << input;
    const std::string cmd = std::string("'") + AMBERDRAW_BIN + "' " + args + " <'" + (dir / "in").string() + "' >'" +
                            (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    CommandResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
    fs::remove_all(dir);
    return r;
}

}  // namespace amber_test
