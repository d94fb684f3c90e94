#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "CommandRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A child process of the test, ended by its id when the test is done.
class Child {
public:
    ~Child() { Stop(); }
    // Runs argv with the extra environment, standard output and error to the log file.
    void Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
               int keepFd = -1) {
        pid_ = fork();
        if (pid_ != 0) return;
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The exit status once the child ends by itself within the limit, else -1.
    int Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Polls until the condition holds or the wall-clock limit passes: the game runs in real time here.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& ok,
            const std::function<void()>& between = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        if (between) between();
        std::this_thread::sleep_for(100ms);
    }
    return ok();
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// The real game in a window on a virtual display of its own, clicked like a player would.
class XvfbPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
        dir_ = fs::temp_directory_path() / ("amber-xvfb-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                    {}, dir_ / "xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }
    void TearDown() override {
        game_.Stop();
        xvfb_.Stop();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void StartGame(const fs::path& data = {}) {
        game_.Start({AMBERDRAW_BIN, "play", "--data-dir", (data.empty() ? dir_ / "data" : data).string()},
                    {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, dir_ / "game.log");
        ASSERT_TRUE(Within(10s, [this] { return !Window().empty(); })) << Log();
        std::istringstream geometry(X("getwindowgeometry --shell " + window_));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::stoi(line.substr(7));
        }
        ASSERT_GT(width_, 0);
    }
    const std::string& Window() {
        if (window_.empty()) {
            std::istringstream ids(X("search --name \"Amber Draw\""));
            ids >> window_;
        }
        return window_;
    }
    std::string X(const std::string& args) {
        return Output("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null");
    }
    // A click at a point of the 1920x1080 canvas, given from its centre with y up.
    void Click(float x, float y) {
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        const float s = std::min(w / 1920.0f, h / 1080.0f);
        const int wx = static_cast<int>(w / 2.0f + x * s), wy = static_cast<int>(h / 2.0f - y * s);
        X("mousemove --window " + window_ + " " + std::to_string(wx) + " " + std::to_string(wy) + " click 1");
    }
    std::string Log() const { return amber_test::Slurp(dir_ / "game.log"); }
    // The stored cash as the settings command reads it; a fresh wallet has stored none (25 by default).
    std::string Cash() {
        const auto r = amber_test::RunAmberdraw("settings get gameCoins --data-dir '" + (dir_ / "data").string() + "'");
        return r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "absent";
    }

    fs::path dir_;
    std::string display_, window_;
    int width_ = 0, height_ = 0;
    Child xvfb_, game_;
};

// Canvas points of the controls, from the centre: the splash's play button, the
// cash plus that opens the store on its coin packs, the first of them, and the purchase dialog's two buttons.
constexpr float kPlay[] = {0, -325}, kStore[] = {-335, 465}, kProduct[] = {-637, -15};
constexpr float kBuy[] = {-180, -160}, kCancel[] = {180, -160};

// The store opens while the window does; one it cannot use still gets the
// window, which says why, and its Quit ends the game with a failure.
TEST_F(XvfbPlayTest, AStoreItCannotUseIsExplainedInTheWindowAndQuitFails) {
    std::ofstream(dir_ / "file") << "a file, not a folder";
    StartGame(dir_ / "file" / "data");
    ASSERT_TRUE(Within(5s, [&] { return Count(Log(), "amberdraw play: Cannot create the data folder") == 1; }))
        << Log();
    std::this_thread::sleep_for(300ms);
    Click(0, -320);  // Quit
    EXPECT_EQ(game_.Wait(5s), 1) << Log();
}

TEST_F(XvfbPlayTest, AStorePurchaseWaitsForBuyAndACancelChangesNothing) {
    StartGame();
    const std::string asked = "puchasing :  com.quillmark.amberdraw.0199";
    // Through the splash into the lobby's store, tapping on until the purchase is asked for.
    ASSERT_TRUE(Within(
        15s, [&] { return Count(Log(), asked) == 1; },
        [&] {
            Click(kPlay[0], kPlay[1]);
            std::this_thread::sleep_for(400ms);
            Click(kStore[0], kStore[1]);
            std::this_thread::sleep_for(400ms);
            Click(kProduct[0], kProduct[1]);
            std::this_thread::sleep_for(900ms);
        }))
        << Log();
    // The dialog waits: nothing is paid while nobody answers.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Count(Log(), "ProcessPurchase"), 0) << Log();
    EXPECT_EQ(Cash(), "absent");

    Click(kCancel[0], kCancel[1]);
    ASSERT_TRUE(Within(3s, [&] { return Count(Log(), "PurchaseFailureReason: UserCancelled") == 1; })) << Log();
    EXPECT_EQ(Count(Log(), "ProcessPurchase"), 0);
    EXPECT_EQ(Cash(), "absent");

    // The store is still open: the same pack again, and Buy this time.
    ASSERT_TRUE(Within(
        8s, [&] { return Count(Log(), asked) == 2; },
        [&] { Click(kProduct[0], kProduct[1]), std::this_thread::sleep_for(900ms); }))
        << Log();
    std::this_thread::sleep_for(500ms);
    Click(kBuy[0], kBuy[1]);
    ASSERT_TRUE(Within(3s, [&] { return Count(Log(), "ProcessPurchase purchasecom.quillmark.amberdraw.0199") == 1; }))
        << Log();
    EXPECT_TRUE(Within(3s, [&] { return Cash() == "125"; })) << Cash();
}

}  // namespace
