// A store the game cannot write is refused: every command that opens it exits
// non-zero with one message naming the file and what is wrong, and play does
// not start on a wallet kept in memory.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommandRun.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// Runs the shell command as a user without root's right to write anything, so
// file modes mean what they say on a machine whose tests run as root.
amber_test::CommandResult RunUnprivileged(const std::string& command, const fs::path& scratch) {
    const fs::path out = scratch / "out", err = scratch / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(97);
        const std::string full = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
        ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, amber_test::Slurp(out), amber_test::Slurp(err)};
}

class UnwritableStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        char tmpl[] = "/tmp/amber_unwritable_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        scratch = tmpl;
        fs::permissions(scratch, fs::perms::all);  // the unprivileged user writes its output here
        data = scratch / "data";
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        std::ofstream(scratch / "boot.script") << "boot\nwait 1\n";
        fs::permissions(scratch / "boot.script", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
    void TearDown() override {
        Settings::Close();
        engine::Log::SetQuiet(false);
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(scratch, ec);
    }
    void MakeStore() {
        ASSERT_TRUE(Settings::Open(data.string()));
        Settings::SetFloat("gameCoins", 77.0f);
        Settings::Save();
        Settings::Close();
    }
    std::string Bin() const { return std::string("'") + AMBERDRAW_BIN + "'"; }
    std::string DataArg() const { return " --data-dir '" + data.string() + "'"; }
    // Every command that opens the store refuses it with the one message.
    void ExpectRefusedEverywhere(const std::string& message) {
        const std::string commands[] = {
            Bin() + " settings list" + DataArg(),
            Bin() + " settings set gameCoins float 1" + DataArg(),
            Bin() + " script '" + (scratch / "boot.script").string() + "'" + DataArg(),
            // No display: the message still reaches the terminal, and nothing is played.
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Bin() + " play" + DataArg(),
        };
        for (const auto& c : commands) {
            SCOPED_TRACE(c);
            const auto r = RunUnprivileged(c, scratch);
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        }
    }
    fs::path scratch, data;
};

TEST_F(UnwritableStoreTest, AReadOnlyFileIsRefused) {
    MakeStore();
    fs::permissions(data / "settings.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectRefusedEverywhere("Cannot use the settings store " + (data / "settings.db").string() +
                            ": it can only be read, not written");
}

TEST_F(UnwritableStoreTest, AFolderThatTakesNoNewFileIsRefused) {
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    ExpectRefusedEverywhere("Cannot use the settings store " + (data / "settings.db").string() +
                            ": it cannot be opened or created");
}

TEST_F(UnwritableStoreTest, ADirectoryInThePlaceOfTheFileIsRefused) {
    fs::create_directories(data / "settings.db");
    ExpectRefusedEverywhere("Cannot use the settings store " + (data / "settings.db").string() +
                            ": it is a directory, not a file");
}

TEST_F(UnwritableStoreTest, AStoreLockedByAnotherProcessIsRefused) {
    MakeStore();
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Another program holding the write lock for as long as it likes.
        if (!Settings::Open(data.string())) ::_exit(3);
        Settings::Transaction([&] {
            Settings::SetInt("held", 1);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(4);
            if (::read(release[0], &c, 1) < 0) ::_exit(5);
        });
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto r = amber_test::RunAmberdraw("settings set gameCoins float 1" + DataArg());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Cannot use the settings store " + (data / "settings.db").string() +
                         ": another process holds it locked."),
              std::string::npos)
        << r.err;
    ASSERT_EQ(::write(release[1], &c, 1), 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once it lets go the store is the game's again, and nothing was lost.
    ASSERT_TRUE(Settings::Open(data.string()));
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 77.0f);
    EXPECT_EQ(Settings::GetInt("held"), 1);
}

}  // namespace
