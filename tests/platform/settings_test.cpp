/*
 * Exercises Settings inside the test process and checks it through its own reads, the captured
 * log, a second SQLite connection and the raw bytes of the file. Settings, Clock and Log are
 * shared static state, so the order of calls matters: a test that wants proof of persistence
 * closes and opens the store again, and the fixture resets the clock afterwards. Without a
 * successful Open the same calls work on an in-memory store, which several tests use on purpose.
 * The helpers that build damaged or foreign files come just before the test that feeds them to
 * Open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "SettingsTestSupport.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using engine::Clock;
using engine::Log;
using engine::LogLevel;
using engine::Settings;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given, and any earlier content is replaced. The temporary stream
// closes at the end of the statement, so the file is complete when the function returns.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class SettingsTest : public SettingsDirTest {
protected:
    // A test may have set a virtual time; left in place, it would carry over into whatever test
    // runs next in this process.
    void TearDown() override {
        Clock::SetReal();
        SettingsDirTest::TearDown();
    }
    // Closing first means that later reads must come from the file. A failed ASSERT returns from
    // this helper only, so the calling test goes on with its next line.
    void Reopen() {
        Settings::Close();
        ASSERT_TRUE(Settings::Open(dir.string()));
    }
    // Covers what was logged since the capture last started, so a test that wants the lines of one
    // step restarts the capture before it.
    static std::vector<std::string> Lines(LogLevel level) {
        std::vector<std::string> out;
        for (const auto& l : Log::Captured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
};

TEST_F(SettingsTest, InMemoryStoreServesBeforeAnyOpen) {
    EXPECT_FALSE(Settings::IsOpen());
    EXPECT_EQ(Settings::Path(), "");
    Settings::SetInt("defaultCoins", 5);
    EXPECT_EQ(Settings::GetInt("defaultCoins", 2), 5);
    Settings::Close();  // a fresh in-memory store: nothing carries over
    EXPECT_FALSE(Settings::HasKey("defaultCoins"));
}

TEST_F(SettingsTest, TypedValuesSurviveCloseAndOpenExactly) {
    ASSERT_TRUE(Settings::Open(dir.string()));
    EXPECT_TRUE(Settings::IsOpen());
    EXPECT_EQ(Settings::Path(), (dir / "settings.db").string());

    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"neg", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f}, {"cash", -25.5f}, {"big", FLT_MAX}, {"tiny", FLT_TRUE_MIN}};
    // The last pair passes explicit lengths, 7 and 3, because a string built from a plain literal
    // would end at the embedded nul. The quote and the SQL text must come back as data, not run as
    // a statement.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"sql", "x'); DROP TABLE settings; --"},
        {"unicode", "Sch\xc3\xb6n \xe2\x82\xac"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
    };
    for (auto& [k, v] : ints) Settings::SetInt(k, v);
    for (auto& [k, v] : floats) Settings::SetFloat(k, v);
    for (auto& [k, v] : strings) Settings::SetString(k, v);

    Reopen();
    // The defaults 7, 7.0f and "?" occur in none of the lists, so a lost key cannot pass by
    // returning its default.
    for (auto& [k, v] : ints) EXPECT_EQ(Settings::GetInt(k, 7), v) << k;
    for (auto& [k, v] : floats) EXPECT_EQ(Settings::GetFloat(k, 7.0f), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(Settings::GetString(k, "?"), v) << k;
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(LogLevel::Error).empty());

    auto list = Settings::List();
    ASSERT_EQ(list.size(), ints.size() + floats.size() + strings.size());
    // Strictly less, so this checks both the order by key and that no key appears twice.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].key, list[i].key);
    // An absent key gives a default Entry, so the comparisons below fail with a message instead of
    // reading an invalid element.
    auto find = [&](const std::string& key) {
        for (auto& e : list)
            if (e.key == key) return e;
        return Settings::Entry{};
    };
    EXPECT_EQ(find("min").type, "int");
    EXPECT_EQ(find("min").value, "-2147483648");
    EXPECT_EQ(find("tenth").type, "float");
    EXPECT_EQ(find("tenth").value, "0.100000001");
    EXPECT_EQ(std::stof(find("big").value), FLT_MAX);  // %.9g round-trips
    EXPECT_EQ(find("sql").type, "string");
}

TEST_F(SettingsTest, ReadingAnotherTypeGivesTheDefaultAndAWarning) {
    Settings::SetInt("soundsEnabled", 1);
    Settings::SetFloat("gameCoins", 25.0f);
    Settings::SetString("gameGems", "10");
    struct Case {
        const char* key;
        const char* asType;
        std::string warning;
    };
    // Each stored type is read as both of the others. The string "10" looks like a number and is
    // still not converted.
    const std::vector<Case> cases = {
        {"soundsEnabled", "float", "Settings: \"soundsEnabled\" holds an int, not a float"},
        {"soundsEnabled", "string", "Settings: \"soundsEnabled\" holds an int, not a string"},
        {"gameCoins", "int", "Settings: \"gameCoins\" holds a float, not an int"},
        {"gameCoins", "string", "Settings: \"gameCoins\" holds a float, not a string"},
        {"gameGems", "int", "Settings: \"gameGems\" holds a string, not an int"},
        {"gameGems", "float", "Settings: \"gameGems\" holds a string, not a float"},
    };
    for (const auto& c : cases) {
        // Restarting the capture for each case lets the check below demand exactly one warning,
        // with none left from the case before.
        Log::StartCapture();
        // A std::string, so that == compares the text and not two pointers.
        const std::string type = c.asType;
        if (type == "int") {
            EXPECT_EQ(Settings::GetInt(c.key, 42), 42);
        } else if (type == "float") {
            EXPECT_EQ(Settings::GetFloat(c.key, 4.5f), 4.5f);
        } else {
            EXPECT_EQ(Settings::GetString(c.key, "dflt"), "dflt");
        }
        EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{c.warning}) << c.key << " as " << type;
    }

    // An absent key is not a mismatch; a write of another type replaces the type.
    Log::StartCapture();
    EXPECT_EQ(Settings::GetFloat("absent", 2.5f), 2.5f);
    Settings::SetString("soundsEnabled", "on");
    EXPECT_EQ(Settings::GetString("soundsEnabled"), "on");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsTest, NonFiniteFloatIsRefusedAndTheOldValueKept) {
    Settings::SetFloat("gameCoins", 12.5f);
    for (float bad : {NAN, INFINITY, -INFINITY}) Settings::SetFloat("gameCoins", bad);
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 12.5f);
    // One error for each of the three refused writes; the read in between adds none.
    EXPECT_EQ(Lines(LogLevel::Error).size(), 3u);
    EXPECT_EQ(Lines(LogLevel::Error)[0], "Settings: refused to write \"gameCoins\": the float is not finite");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllLeaveRecordsAlone) {
    ASSERT_TRUE(Settings::Open(dir.string()));
    Settings::SetInt("a", 1);
    Settings::SetInt("b", 2);
    Settings::PutRecord("purchases", "t1", "delivered");
    Settings::DeleteKey("a");
    Settings::DeleteKey("never-there");
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_TRUE(Settings::HasKey("b"));
    Settings::DeleteAll();
    // The checks after reopening show that DeleteAll emptied the settings in the file itself and
    // left the record there.
    Reopen();
    EXPECT_TRUE(Settings::List().empty());
    EXPECT_EQ(Settings::GetRecord("purchases", "t1"), "delivered");
}

TEST_F(SettingsTest, RecordsAreKeptPerKindAndListedById) {
    ASSERT_TRUE(Settings::Open(dir.string()));
    Settings::PutRecord("notifications", "b", "2");
    Settings::PutRecord("notifications", "a", "1");
    Settings::PutRecord("purchases", "a", "pending");
    Settings::PutRecord("purchases", "a", "delivered");  // replaces
    // The same text "a" now serves as a setting key and as a record id under two kinds, so a
    // lookup that ignored the kind would mix them up.
    Settings::SetString("a", "a setting, not a record");
    Reopen();
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Settings::ListRecords("notifications"), (Rows{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(Settings::ListRecords("purchases"), (Rows{{"a", "delivered"}}));
    EXPECT_EQ(Settings::GetRecord("purchases", "b"), std::nullopt);
    Settings::DeleteRecord("notifications", "a");
    EXPECT_EQ(Settings::ListRecords("notifications"), (Rows{{"b", "2"}}));
    EXPECT_EQ(Settings::GetString("a"), "a setting, not a record");
}

TEST_F(SettingsTest, TransactionLandsAllOrNothing) {
    ASSERT_TRUE(Settings::Open(dir.string()));
    Settings::SetFloat("gameCoins", 10.0f);

    // A throw, even from a nested call, rolls back every write of the transaction and propagates.
    EXPECT_THROW(Settings::Transaction([] {
                     // Written by the outer call before the nested one throws, so restoring 10
                     // takes a rollback of the whole transaction, not just of the nested part.
                     Settings::SetFloat("gameCoins", 99.0f);
                     Settings::Transaction([] {
                         Settings::PutRecord("purchases", "t1", "delivered");
                         throw std::runtime_error("platform callback failed");
                     });
                 }),
                 std::runtime_error);
    // Reading from the reopened file shows that the rollback holds on disk and not only in the
    // live connection.
    Reopen();
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 10.0f);
    EXPECT_EQ(Settings::GetRecord("purchases", "t1"), std::nullopt);

    // A nested throw caught by the outer call still dooms the whole transaction.
    EXPECT_FALSE(Settings::Transaction([] {
        Settings::SetFloat("gameCoins", 99.0f);
        // The outer function swallows the exception and returns normally, so the false result is
        // the only sign that nothing was committed.
        try {
            Settings::Transaction([] { throw std::runtime_error("inner"); });
        } catch (const std::runtime_error&) {}
    }));
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 10.0f);

    // A write that fails inside dooms it too, and the failure is reported.
    EXPECT_FALSE(Settings::Transaction([] {
        Settings::PutRecord("purchases", "t2", "delivered");
        // A non-finite float is refused without a throw. The record written just before it was
        // valid on its own and is rolled back all the same.
        Settings::SetFloat("gameCoins", NAN);
    }));
    EXPECT_EQ(Settings::GetRecord("purchases", "t2"), std::nullopt);

    // The payout and its record land together.
    EXPECT_TRUE(Settings::Transaction([] {
        // Reads inside the transaction and builds on the result: 10 + 5 gives the 15 expected
        // after reopening.
        Settings::SetFloat("gameCoins", Settings::GetFloat("gameCoins") + 5.0f);
        EXPECT_TRUE(Settings::Transaction([] { Settings::PutRecord("purchases", "t3", "delivered"); }));
    }));
    Reopen();
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 15.0f);
    EXPECT_EQ(Settings::GetRecord("purchases", "t3"), "delivered");
}

// A browser copies the file to lasting storage when told: once per commit, with the commit already in the file.
TEST_F(SettingsTest, CommitListenerHearsEachCommitOnceAfterItIsInTheFile) {
    ASSERT_TRUE(Settings::Open(dir.string()));
    int commits = 0;
    std::string inFile;
    // The listener holds references to commits and inFile, which are locals of this test, so it
    // must be unregistered before the test returns.
    Settings::OnCommit([&] {
        ++commits;
        sqlite3* other = nullptr;
        // A second connection sees only committed data, so finding the new value here proves that
        // the commit was finished before the listener ran. A failed ASSERT leaves the lambda, not
        // the test.
        ASSERT_EQ(sqlite3_open_v2(Settings::Path().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = 'gameCoins'", -1, &q, nullptr);
        // The text pointer belongs to the statement, so it is copied into the string before the
        // finalize below. If there is no row, the result is an empty string, which matches none of
        // the expected values.
        inFile = sqlite3_step(q) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0)) : "";
        sqlite3_finalize(q);
        sqlite3_close(other);
    });

    Settings::SetInt("gameCoins", 10);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(inFile, "10");

    EXPECT_TRUE(Settings::Transaction([] {
        Settings::SetInt("gameCoins", 15);
        Settings::Transaction([] { Settings::PutRecord("purchases", "t1", "delivered"); });
    }));
    // Two writes on two nesting levels add a single commit, from 1 to 2.
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(inFile, "15");

    // Nothing was committed, so nothing is copied.
    EXPECT_FALSE(Settings::Transaction([] {
        Settings::SetInt("gameCoins", 99);
        // The refused NaN dooms the transaction, so the 99 written before it is never committed
        // and the listener stays silent.
        Settings::SetFloat("bonus", NAN);
    }));
    EXPECT_THROW(Settings::Transaction([] {
                     Settings::SetInt("gameCoins", 99);
                     throw std::runtime_error("platform callback failed");
                 }),
                 std::runtime_error);
    EXPECT_EQ(commits, 2);

    // After this the write of 20 still succeeds, but the count stays at 2.
    Settings::OnCommit(nullptr);
    Settings::SetInt("gameCoins", 20);
    EXPECT_EQ(commits, 2);
}

TEST_F(SettingsTest, WritesSurviveSigkillWithoutSaveOrClose) {
    constexpr int kKeys = 200;
    Settings::Close();  // the child must not inherit an open file
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // _exit ends the child without running the exit handlers and test reporting it inherited
        // from the parent. Code 3 means the store did not open, 4 that the process outlived its
        // own signal; the parent prints the code.
        if (!Settings::Open(dir.string())) _exit(3);
        for (int i = 0; i < kKeys; ++i) Settings::SetInt("key" + std::to_string(i), i * 7);
        Settings::PutRecord("purchases", "last", "delivered");
        // SIGKILL cannot be caught, so no destructor, flush or close runs after it. Whatever the
        // parent finds was made durable against process death by the writes themselves.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(Settings::Open(dir.string()));
    // The record is not counted: List returns the 200 settings only.
    EXPECT_EQ(Settings::List().size(), static_cast<std::size_t>(kKeys));
    // The default -1 is not a multiple of 7, so a missing key cannot look like a stored one, not
    // even key0, which holds 0.
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(Settings::GetInt("key" + std::to_string(i), -1), i * 7) << i;
    EXPECT_EQ(Settings::GetRecord("purchases", "last"), "delivered");
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// A store of ours with enough pages to damage.
std::string OwnStore(const fs::path& scratch) {
    Settings::Open(scratch.string());
    // One transaction around the loop makes this one commit instead of 400. The values alone take
    // 400 * 200 = 80000 bytes, more than 19 pages of 4096, which leaves room for the damage done
    // by the caller.
    Settings::Transaction([] {
        for (int i = 0; i < 400; ++i) Settings::SetString("key" + std::to_string(i), std::string(200, 'x'));
    });
    Settings::Save();
    Settings::Close();
    // Read only after the store is closed, so no connection is still working on the file. Settings
    // is left closed, ready for the caller's own Open.
    std::string bytes = ReadFile(scratch / "settings.db");
    fs::remove_all(scratch);
    return bytes;
}

std::string ForeignDatabase(const fs::path& scratch) {
    // A database of another program that happens to sit where the store belongs.
    fs::create_directories(scratch);
    const std::string file = (scratch / "other.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The table has the same name as the one in our store but other columns, so finding a table
    // called settings does not prove that the file is ours.
    sqlite3_exec(db, "CREATE TABLE settings(name TEXT, v INTEGER); INSERT INTO settings VALUES('a', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadFile(file);
    fs::remove_all(scratch);
    return bytes;
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideByteForByteAndAFreshStoreStarts) {
    std::string garbage(3000, '\0');
    // A fixed formula gives the same bytes on every run: 7, 138, 18 and so on. A failure can
    // therefore be repeated.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    const std::string own = OwnStore(dir / "scratch");
    // The overwritten range runs from byte 32768 to 34815. With more than 12 pages it lies well
    // inside the file, so the replacement changes bytes without making the file longer.
    ASSERT_GT(own.size(), 12 * 4096u);
    std::string damaged = own;
    damaged.replace(8 * 4096, 2048, garbage.substr(0, 2048));  // page 9, while the schema stays intact
    const std::string foreign = ForeignDatabase(dir / "scratch");
    ASSERT_FALSE(foreign.empty());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The header string is given length 16 to include its nul, which a plain literal would drop.
    // The cases range from no valid header at all to a healthy database with the wrong schema.
    const std::vector<Case> cases = {
        {"garbage", garbage},
        {"sqlite header, then garbage", std::string("SQLite format 3\0", 16) + garbage},
        {"truncated store", own.substr(0, own.size() / 2)},
        {"store with a page overwritten", damaged},
        {"foreign database", foreign},
    };
    // A fixed time makes the suffix of the moved file predictable, so the exact names can be
    // checked below.
    Clock::SetVirtual(1700000000);
    const fs::path db = dir / "settings.db";
    const std::string aside = db.string() + ".corrupt-1700000000";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case with an empty directory; files moved aside by the previous case would
        // push the counter past 1. The store was closed at the end of that case, so nothing is
        // deleted under an open connection.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(db, c.bytes);
        WriteFile(aside, "an earlier corrupt file");  // never overwritten: the counter picks the next name
        Log::StartCapture();

        ASSERT_TRUE(Settings::Open(dir.string()));
        // The plain name is taken, so the file goes to the name ending in -1, with its bytes
        // unchanged for a later rescue.
        EXPECT_EQ(ReadFile(aside + "-1"), c.bytes);
        EXPECT_EQ(ReadFile(aside), "an earlier corrupt file");
        auto errors = Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(db.string() + " is not a readable settings store ("), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved it to " + aside + "-1 and started a fresh store"), std::string::npos)
            << errors[0];

        EXPECT_TRUE(Settings::List().empty());
        Settings::SetFloat("gameCoins", 25.0f);
        Reopen();
        EXPECT_EQ(Settings::GetFloat("gameCoins"), 25.0f);
        // Still the one error from the first Open: the fresh store must be accepted when it is
        // opened again.
        EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
        Settings::Close();
    }
}

TEST_F(SettingsTest, EmptyFileIsAFreshStoreNotACorruptOne) {
    WriteFile(dir / "settings.db", "");
    ASSERT_TRUE(Settings::Open(dir.string()));
    // Whatever it held is gone: the player's log says so.
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Settings: " + (dir / "settings.db").string() +
                                                                 " is empty (0 bytes); a fresh store starts in it"});
    Settings::SetInt("a", 1);
    Reopen();
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    // Checks every name in the directory, because the clock is real here and the suffix of a moved
    // file could not be predicted.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
}

TEST_F(SettingsTest, UnusableDataDirectoryFallsBackToMemoryAndSaysSo) {
    // A path below a regular file cannot be created by any user, whereas missing permissions would
    // not stop a test run as root.
    WriteFile(dir / "file", "not a directory");
    const std::string bad = (dir / "file" / "amberdraw").string();
    EXPECT_FALSE(Settings::Open(bad));
    EXPECT_FALSE(Settings::IsOpen());
    EXPECT_EQ(Settings::Path(), "");
    auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(bad), std::string::npos);
    // The failed Open leaves a working store in memory, so the game can go on, though nothing is
    // kept.
    Settings::SetInt("a", 3);
    EXPECT_EQ(Settings::GetInt("a"), 3);
    EXPECT_EQ(ReadFile(dir / "file"), "not a directory");
}

}  // namespace
