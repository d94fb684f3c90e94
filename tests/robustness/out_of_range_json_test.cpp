// A number beyond what a double holds ({"data": 1e400}) makes the JSON parser
// throw where no other error does: every reader refuses such a file as it
// refuses any other broken one, and nothing aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CommandRun.h"
#include "keno/KenoPaytable.h"
#include "lobby/SpinToWinManager.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "services/AdsConfig.h"
#include "services/ServicesTestSupport.h"

using engine::Log;
using engine::Settings;

namespace {

// Kept as text because no double can hold it: the largest is about 1.8e308. The tests splice it in
// as a bare number, so the braces and quotes around it stay valid and the number is what the
// parser stops at.
constexpr const char* kHuge = "1e400";

TEST(OutOfRangeJson, EveryContentReaderRefusesTheFile) {
    std::string error;
    EXPECT_FALSE(engine::ParseJson(std::string("{\"data\": ") + kHuge + "}", &error));
    EXPECT_NE(error.find("1e400"), std::string::npos) << error;

    const auto paytable = KenoPaytable::Parse(std::string("{\"data\": ") + kHuge + "}");
    EXPECT_FALSE(paytable);
    // A find that must land at position 0 is a prefix check; what the parser adds after the
    // parenthesis is left open.
    EXPECT_EQ(paytable.error.rfind("paytable refused: not JSON (", 0), 0u) << paytable.error;

    EXPECT_FALSE(SpinToWinManager::ParseConfig(
        std::string(R"({"prizes": [{"prize": "$1", "winWeight": )") + kHuge + "}]}", error));
    EXPECT_EQ(error, "not a JSON object");
    EXPECT_FALSE(AdsConfig::Parse(std::string(R"({"appKey": "abc123def", "x": )") + kHuge + "}", error));
    EXPECT_EQ(error, "not a JSON object");
}

TEST(OutOfRangeJson, RtpRefusesThePaytableWithAMessage) {
    // The process id in the name keeps test runs going on side by side from writing each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("amber-huge-paytable-" + std::to_string(getpid()));
    std::ofstream(path) << "{\"data\": " << kHuge << "}";
    const auto r = amber_test::RunAmberdraw("rtp --paytable '" + path.string() + "'");
    // The command has ended and its output is held in r, so the file can go before the checks and
    // is not left behind when one fails.
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("paytable refused: not JSON"), std::string::npos) << r.err;
}

TEST_F(ServicesTest, StoredRecordsWithOutOfRangeNumbersAreSkipped) {
    // Both records are stored before the lobby loads, so the start itself has to read past them.
    // The balance of 10 gems checked at the end is the starting one: the unreadable purchase paid
    // nothing, although its state says paid.
    Settings::PutRecord("purchases", "T1", std::string(R"({"product": "x", "state": "paid", "n": )") + kHuge + "}");
    Settings::PutRecord("notifications", "1", std::string(R"({"id": 1, "fireTime": )") + kHuge + "}");
    LoadLobby();
    Frames(3);
    EXPECT_TRUE(Log::Contains("IAP stand-in: transaction record \"T1\" is unreadable; left as it is"));
    EXPECT_TRUE(engine::Services::Notifications().Scheduled().empty());
    EXPECT_TRUE(Log::Contains("Notifications: record \"1\" is unreadable; skipped"));
    EXPECT_EQ(Gems(), 10);
}

}  // namespace
