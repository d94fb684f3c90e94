#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The game's persistent key-value store, one SQLite file per data directory.
// Every write outside a Transaction is committed before it returns, so killing
// the process loses nothing that was written; Save() also forces it to disk.
// Until Open() succeeds an in-memory store serves, so game code and its tests
// never need a file.
class Settings {
public:
    struct Entry {
        std::string key;
        std::string type;
        std::string value;
    };  // type: "int", "float", "string"
    // Opens or creates <dataDir>/settings.db (creates dataDir). A store that cannot be written (read-only, a
    // directory, locked by another process) is refused: false + error line, and an in-memory store serves.
    static bool Open(const std::string& dataDir);
    // Why the last Open failed, one sentence for the player (where the file is, what is wrong); empty after success.
    static std::string OpenError();
    static void Close();        // back to a fresh in-memory store
    static bool IsOpen();       // a file store is open
    static std::string Path();  // file path, empty for in-memory
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);  // a value that is not finite is refused
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    static void Save();                // forces everything to disk (WAL checkpoint)
    static std::vector<Entry> List();  // sorted by key; floats as "%.9g"
    // Records of the service stand-ins (purchase transactions, scheduled notifications) live in the same file,
    // apart from the settings: kind is a fixed name chosen by the caller ("purchases", "notifications").
    // Writes return false (with an error line) when the value could not be stored.
    static bool PutRecord(const std::string& kind, const std::string& id, const std::string& value);
    static std::optional<std::string> GetRecord(const std::string& kind, const std::string& id);
    static bool DeleteRecord(const std::string& kind, const std::string& id);
    static std::vector<std::pair<std::string, std::string>> ListRecords(const std::string& kind);  // (id, value) by id
    // At most maxCount records of at most maxBytes each, the first by id; those passed over are counted in skipped.
    static std::vector<std::pair<std::string, std::string>> ListRecords(const std::string& kind, std::size_t maxBytes,
                                                                        std::size_t maxCount, std::size_t* skipped);
    // Changes whenever the records of a kind may have changed: a write of them here, an open or close, or
    // another process's commit; for readers that keep a copy.
    static std::uint64_t Revision(const std::string& kind);
    // Changes whenever the key's setting may have changed: a write or delete of it here (landed or not), a
    // delete of all, a rolled back transaction, an open or close, another process's commit once Revision has
    // seen it. For readers that keep a copy of a setting read often.
    static std::uint64_t Generation(const std::string& key);
    // Runs fn in one transaction: every write made inside lands together or none does (a purchase's payout and
    // its "delivered" record). Nested calls join the outer transaction: a failed write or an exception anywhere
    // inside dooms all of it. Returns false if the commit failed or a write inside failed (then nothing lands),
    // or if the transaction could not start (then fn does not run); an exception from fn rolls back and propagates.
    static bool Transaction(const std::function<void()>& fn);

    // For tests of a full disk: the store file may grow to this many pages (0: no limit); reset by Open and Close.
    static void SetPageLimit(long long pages);
    // For tests that stop the process between two writes: called after every commit that landed.
    static void SetCommitHook(std::function<void()> hook);
    // Called after each commit, on its own or of a Transaction (a browser copies the file to lasting storage
    // then); an empty function removes it.
    static void OnCommit(std::function<void()> listener);
};

}  // namespace engine
