/*
 * Feeds paytable text to KenoPaytable::Parse and checks that it yields either a table whose
 * lookups follow the listed entries, or no table and an error naming the cause. Most texts come
 * from Resource, which builds nine valid entries and lets a test replace one, so a refusal or an
 * odd lookup traces back to that entry. Lookups go through Pay, where an unlisted hit count gives
 * nullopt and a listed pay of 0 gives 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "keno/KenoPaytable.h"

namespace {

// Nine valid entries; a case swaps one of them for the broken variant.
std::string Resource(int brokenIndex = -1, const std::string& broken = "") {
    // Entry i is for i + 2 marks and lists the two highest hit counts: entry 3, for 5 marks, has
    // hits "4,5" and win "2,50". The default index -1 matches no entry, so all nine stay valid.
    std::string text = "{\"data\":[";
    for (int i = 0; i < KenoPaytable::kEntryCount; ++i) {
        const int marks = i + KenoPaytable::kMinMarks;
        if (i) text += ",";
        // The replacement goes in verbatim, so it brings its own braces and quotes; it may also be
        // a valid entry.
        text += i == brokenIndex ? broken
                                 : "{\"hits\":\"" + std::to_string(marks - 1) + "," + std::to_string(marks) +
                                       "\",\"win\":\"2," + std::to_string(10 * marks) + "\"}";
    }
    return text + "]}";
}

TEST(KenoPaytable, ReadsEveryEntryInResourceOrder) {
    const auto loaded = KenoPaytable::Parse(Resource());
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_TRUE(loaded.error.empty());
    for (int marks = 2; marks <= 10; ++marks) {
        EXPECT_EQ(loaded.table->Pay(marks, marks), 10 * marks) << marks;
        EXPECT_EQ(loaded.table->Pay(marks, marks - 1), 2) << marks;
        EXPECT_EQ(loaded.table->Pay(marks, marks - 2), std::nullopt) << marks;
    }
}

TEST(KenoPaytable, RefusesABrokenResourceWithTheReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Nine entries pass the count check, so the refusal has to come from entry 0.
    const std::string nineEmpty = "{\"data\":[{},{},{},{},{},{},{},{},{}]}";
    // The cut at 40 characters falls inside the second entry. Resource(3, ...) replaces the
    // five-mark entry, hence the range 1 to 5 in the last two cases.
    const Case cases[] = {
        {"not JSON", "hits: 3,4,5", "not JSON"},
        {"cut short", Resource().substr(0, 40), "not JSON"},
        {"no data", "{\"paytable\":[]}", "no \"data\" array"},
        {"data not a list", "{\"data\":{}}", "no \"data\" array"},
        {"a list at the top", "[1,2]", "no \"data\" array"},
        {"eight entries", "{\"data\":[{},{},{},{},{},{},{},{}]}", "\"data\" has 8 entries, 9 are needed"},
        {"ten entries", "{\"data\":[{},{},{},{},{},{},{},{},{},{}]}", "\"data\" has 10 entries"},
        {"entry not an object", Resource(4, "[1,2]"), "entry 4 (6 marks): is not an object"},
        {"hits missing", nineEmpty, "entry 0 (2 marks): \"hits\" is missing or not a string"},
        {"win a number", Resource(3, "{\"hits\":\"5\",\"win\":100}"), "\"win\" is missing or not a string"},
        {"unequal length", Resource(3, "{\"hits\":\"3,4,5\",\"win\":\"1,10\"}"),
         "entry 3 (5 marks): \"hits\" has 3 items but \"win\" has 2"},
        {"letters", Resource(8, "{\"hits\":\"9,ten\",\"win\":\"5,10\"}"),
         "\"hits\" item \"ten\" is not a whole number"},
        {"a space", Resource(8, "{\"hits\":\"9, 10\",\"win\":\"5,10\"}"),
         "\"hits\" item \" 10\" is not a whole number"},
        {"a fraction", Resource(1, "{\"hits\":\"3\",\"win\":\"2.5\"}"), "\"win\" item \"2.5\" is not a whole number"},
        {"an empty item", Resource(2, "{\"hits\":\"3,,4\",\"win\":\"1,2,3\"}"), "\"hits\" has an empty item"},
        {"empty hits", Resource(2, "{\"hits\":\"\",\"win\":\"\"}"), "\"hits\" has an empty item"},
        {"negative pay", Resource(3, "{\"hits\":\"4,5\",\"win\":\"-1,100\"}"), "\"win\" item \"-1\" is negative"},
        {"leading zero", Resource(3, "{\"hits\":\"04,5\",\"win\":\"1,100\"}"),
         "\"hits\" item \"04\" has a leading zero"},
        {"pay beyond 32 bits at bet 10", Resource(0, "{\"hits\":\"2\",\"win\":\"214748365\"}"),
         "\"win\" item \"214748365\" is too large"},
        {"no hit count 0", Resource(3, "{\"hits\":\"0,5\",\"win\":\"1,100\"}"), "hit count 0 is outside 1 to 5"},
        {"more hits than marks", Resource(3, "{\"hits\":\"5,6\",\"win\":\"1,100\"}"), "hit count 6 is outside 1 to 5"},
    };
    for (const Case& c : cases) {
        const auto loaded = KenoPaytable::Parse(c.text);
        EXPECT_FALSE(loaded.table.has_value()) << c.what;
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << c.what << ": " << loaded.error;
        // rfind from position 0 can match only at the start, so the prefix is pinned there, while
        // the reason may stand anywhere.
        EXPECT_EQ(loaded.error.rfind("paytable refused: ", 0), 0u) << c.what << ": " << loaded.error;
    }
}

TEST(KenoPaytable, AcceptsTheLargestPayAndPaysZeroAsAWin) {
    // At bet 10 this pay gives 2147483640, which fits below the 32-bit limit of 2147483647; one
    // more gives 2147483650.
    const auto loaded = KenoPaytable::Parse(Resource(0, "{\"hits\":\"1,2\",\"win\":\"0,214748364\"}"));
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.table->Pay(2, 2), KenoPaytable::kMaxPay);
    EXPECT_EQ(loaded.table->Pay(2, 1), 0);  // listed: a win that pays nothing
}

TEST(KenoPaytable, LookupFollowsSettlement) {
    // A repeated hit count is accepted, but no lookup reaches the second 4 and its pay of 9.
    const auto loaded = KenoPaytable::Parse(Resource(3, "{\"hits\":\"4,5,4\",\"win\":\"7,100,9\"}"));
    ASSERT_TRUE(loaded) << loaded.error;
    const KenoPaytable& t = *loaded.table;
    EXPECT_EQ(t.Pay(5, 4), 7) << "the first listing of a hit count pays";
    EXPECT_EQ(t.Pay(5, 0), std::nullopt);
    EXPECT_EQ(t.Pay(1, 1), std::nullopt) << "a single mark has no entry";
    EXPECT_EQ(t.Pay(11, 2), std::nullopt) << "nor has a card above 10 marks";

    // Counts outside 2 to 10 share index 0 with two marks, so the index alone cannot tell them
    // apart. Pay has to rule them out itself: through entry 0 here, Pay(11, 2) would give 20.
    const std::pair<int, int> indexOf[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}, {10, 8}, {11, 0}, {40, 0}, {-1, 0}};
    for (const auto& [count, index] : indexOf)
        EXPECT_EQ(KenoPaytable::GetReqdIndexForSelectedCount(count), index) << count;
}

TEST(KenoPaytable, AnUnreadableFileIsRefused) {
    const auto loaded = KenoPaytable::ParseFile("/nonexistent/paytable.json");
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("cannot read /nonexistent/paytable.json"), std::string::npos) << loaded.error;
}

}  // namespace
