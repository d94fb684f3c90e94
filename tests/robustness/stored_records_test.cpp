// Records of the service stand-ins read back from a damaged or hand-edited store:
// each unreadable one is reported and skipped, and the game still starts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "services/ServicesTestSupport.h"

using engine::Log;
using engine::Services;
using engine::Settings;

namespace {

// True if a captured log line starts with the prefix. Matching only the start lets a check leave
// out the details that follow, such as the value that was refused.
bool Warned(const std::string& prefix) {
    for (auto& l : Log::Captured())
        if (l.text.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST_F(ServicesTest, PaidTransactionOfAnUnknownProductWithAHugeCodeDoesNotStopTheStart) {
    // Left by a delivery of a product no catalogue knows; reported again at every start.
    const std::string id = "com.quillmark.amberdraw.99999999999999999999";
    // The twenty nines at the end of the product name are more than 64 bits hold, so code that
    // turned them into a number without a range check would throw or overflow during the start.
    Settings::PutRecord("purchases", "T1-1", nlohmann::json{{"product", id}, {"state", "paid"}}.dump());
    LoadLobby();
    Frames(3);
    EXPECT_TRUE(Log::Contains("ProvideRewards: \"" + id + "\" is not in the catalogue; nothing paid"));
    EXPECT_FLOAT_EQ(Cash(), 25);
    EXPECT_EQ(Gems(), 10);
}

TEST_F(ServicesTest, UnreadableNotificationRecordsAreSkippedAndNeverWrittenOver) {
    struct Case {
        const char* record;
        bool readable;
    };
    // The first row is the control: it shows that a well-formed record is read, so the zero counts
    // of the others come from their damage. Those have a field of the wrong type, an identifier
    // too large for 32 bits or below zero, or no JSON at all.
    const Case cases[] = {
        {R"({"id": 1, "fireTime": 50, "title": "Chest", "text": "Ready"})", true},
        {R"({"id": 1, "fireTime": 50, "title": 3})", false},
        {R"({"id": 1, "fireTime": 50, "text": ["a"]})", false},
        {R"({"id": 1, "fireTime": 50, "channel": null})", false},
        {R"({"id": 1, "fireTime": 50, "smallIcon": {}, "largeIcon": 2})", false},
        {R"({"id": 99999999999, "fireTime": 50})", false},
        {R"({"id": -3, "fireTime": 50})", false},
        {R"({"id": 1, "fireTime": "soon"})", false},
        {R"(garbage)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Settings::DeleteAll();
        // Removes the reminder that the previous row scheduled, which would otherwise be added to
        // this row's count.
        for (auto& [id, v] : Settings::ListRecords("notifications")) Settings::DeleteRecord("notifications", id);
        Settings::PutRecord("notifications", "1", c.record);
        Log::StartCapture();
        auto& service = Services::Notifications();
        // Both lists are added up, so the count does not depend on whether the fire time of 50 has
        // already passed.
        EXPECT_EQ(service.Scheduled().size() + service.Displayed().size(), c.readable ? 1u : 0u);
        EXPECT_EQ(Warned("Notifications: record \"1\" is unreadable; skipped"), !c.readable);
        // A new reminder takes a fresh identifier and leaves the unreadable record as it was.
        const int id = service.Schedule({"Title", "Text", 100, "", "", ""});
        // Identifier 1 counts as taken even when its record cannot be read; handing it out again
        // would write over that record.
        EXPECT_GT(id, 1);
        EXPECT_EQ(Settings::GetRecord("notifications", "1").value_or(""), c.record);
    }
}

TEST_F(ServicesTest, AnUnreadableLastNotificationIdentifierIsReportedAndNotUsed) {
    // One value too large for 32 bits, the largest 32-bit value, which leaves no identifier after
    // it, then a word, a negative number and an empty text.
    for (const char* last : {"99999999999", "2147483647", "x", "-7", ""}) {
        SCOPED_TRACE(last);
        // With no stored reminders left, nothing but the bad last identifier could push the next
        // one up.
        for (auto& [id, v] : Settings::ListRecords("notifications")) Settings::DeleteRecord("notifications", id);
        Settings::PutRecord("notificationIds", "last", last);
        Log::StartCapture();
        const int id = Services::Notifications().Schedule({"Title", "Text", 100, "", "", ""});
        EXPECT_GE(id, 1);
        // A small identifier shows that numbering did not go on from the stored value, and the
        // check for at least 1 that it did not wrap below zero.
        EXPECT_LT(id, 1000);
        // The prefix stops at the opening quote, so one text fits all five values.
        EXPECT_TRUE(Warned("Notifications: the last identifier \""));
    }
}

}  // namespace
