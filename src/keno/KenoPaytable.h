#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KenoPaytableLoad;

// The keno paytable of the "paytable" resource: for a card of 2 to 10 marks, the
// hit counts that pay and the pay per coin bet of each. Plain data, no engine, so
// the table, the return maths and the tools share one reader.
class KenoPaytable {
public:
    static constexpr int kMinMarks = 2;
    static constexpr int kMaxMarks = 10;
    static constexpr int kEntryCount = kMaxMarks - kMinMarks + 1;
    static constexpr int kMaxBet = 10;
    // A card's win is pay x bet counted in 32 bits, so a pay must survive the top bet.
    static constexpr std::int32_t kMaxPay = INT32_MAX / kMaxBet;

    struct Entry {
        std::vector<std::int32_t> hits;  // in resource order, each 1 to the mark count
        std::vector<std::int32_t> wins;  // pay per coin bet, same length as hits
    };

    // Reads the resource text. A broken resource gives no table and an error text
    // that names the entry and the item at fault; the caller decides where it goes.
    static KenoPaytableLoad Parse(std::string_view text);
    // The same for a file on disk (tools and tests); an unreadable file is an error too.
    static KenoPaytableLoad ParseFile(const std::string& path);

    // Entry index for a mark count: count - 2 for 3 to 10 marks, entry 0 for 2 marks and
    // for anything else (only the switch view's combined selection goes above 10).
    static int GetReqdIndexForSelectedCount(int count);

    const Entry& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    const Entry& ForMarks(int marks) const { return entry(GetReqdIndexForSelectedCount(marks)); }
    // Pay per coin bet of a card with `marks` that caught `hits`, empty when that hit count
    // is not listed (the card did not win) or the card has no entry of its own (fewer than 2
    // or more than 10 marks). The first listing counts, as in settlement.
    std::optional<std::int32_t> Pay(int marks, int hits) const;

private:
    std::vector<Entry> entries_;
};

// Either a table or the reason the resource was refused; never both.
struct KenoPaytableLoad {
    std::optional<KenoPaytable> table;
    std::string error;
    explicit operator bool() const { return table.has_value(); }
};
