#include "platform/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so a database of another program is never taken for a store.
constexpr int kApplicationId = 0x416D6272;  // "Ambr"
constexpr int kSchemaVersion = 1;
// The game and `amberdraw settings` may write at the same time; a writer waits this long for the other.
constexpr int kBusyTimeoutMs = 5000;

// Values keep their SQLite storage class (the column has no affinity), which is the key's type: an
// integer, a real or a text. Stores made before say so with IN ('integer', 'real', 'text'), the same rule,
// but a list of three builds a temporary index at every write.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) NOT IN ('null', 'blob'))) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records("
    " kind TEXT NOT NULL, id TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (kind, id)) WITHOUT ROWID;";

struct Store {
    sqlite3* db = nullptr;
    std::string path;  // empty: in memory
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    std::string dataVersion;  // of the last Revision() call
    int depth = 0;            // nesting of Transaction calls
    bool doomed = false;      // a write inside the open transaction failed
};
Store gStore;
std::string gOpenError;
std::uint64_t gRevision = 0;
std::uint64_t gGeneration = 0;  // changes that may touch any setting
std::unordered_map<std::string, std::uint64_t> gKeyWrites;

void Touched(const std::string& key) { ++gKeyWrites[key]; }
std::unordered_map<std::string, std::uint64_t> gKindRevision;
std::function<void()> gCommitHook;
std::function<void()> gOnCommit;

void Committed() {
    if (gOnCommit) gOnCommit();
    if (gCommitHook) gCommitHook();
}

void CloseDb() {
    for (auto& [sql, stmt] : gStore.statements) sqlite3_finalize(stmt);
    gStore.statements.clear();
    if (gStore.db) sqlite3_close_v2(gStore.db);
    gStore = Store{};
    ++gRevision;
    ++gGeneration;
}

void OpenMemory() {
    CloseDb();
    sqlite3_open_v2(":memory:", &gStore.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* err = nullptr;
    if (sqlite3_exec(gStore.db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Settings: cannot create the store in memory: ") + (err ? err : "unknown error"));
    }
    sqlite3_free(err);
}

sqlite3* Db() {
    if (!gStore.db) OpenMemory();
    return gStore.db;
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// A cached prepared statement, reset when the query goes out of scope. Every value is bound, never spliced.
class Query {
public:
    explicit Query(const char* sql) {
        sqlite3* db = Db();  // first: opening the in-memory store clears the cache
        auto& cached = gStore.statements[sql];
        if (!cached && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr) != SQLITE_OK) {
            rc_ = sqlite3_errcode(db);
            gStore.statements.erase(sql);
            return;
        }
        stmt_ = cached;
    }
    ~Query() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(const std::string& text) {
        if (stmt_) sqlite3_bind_text64(stmt_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    Query& Bind(sqlite3_int64 value) {
        if (stmt_) sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    Query& Bind(double value) {
        if (stmt_) sqlite3_bind_double(stmt_, ++index_, value);
        return *this;
    }

    // True while there is a row; false at the end or on an error (then Failed()).
    bool Next() {
        if (!stmt_) return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    bool Failed() const { return rc_ != SQLITE_OK && rc_ != SQLITE_ROW && rc_ != SQLITE_DONE; }
    sqlite3_stmt* Row() const { return stmt_; }
    std::string Text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
    int rc_ = SQLITE_OK;
};

// Runs a write to its end. A failure is logged and dooms the open transaction, so it cannot land in part.
// `what` names the write for the log, made only when it failed.
template <class What>
bool Write(Query& q, const What& what) {
    while (q.Next()) {}
    if (!q.Failed()) {
        if (gStore.depth == 0) Committed();
        return true;
    }
    Log::Error("Settings: could not " + what() + ": " + sqlite3_errmsg(Db()));
    if (gStore.depth > 0) gStore.doomed = true;
    return false;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A transaction's own statements, kept prepared: a game round opens two transactions.
bool Control(const char* sql) {
    Query q(sql);
    while (q.Next()) {}
    return !q.Failed();
}

struct Value {
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string s;
};

std::optional<Value> Lookup(const std::string& key) {
    Query q("SELECT value FROM settings WHERE key = ?1");
    q.Bind(key);
    if (!q.Next()) {
        if (q.Failed()) Log::Error("Settings: could not read " + Quoted(key) + ": " + sqlite3_errmsg(Db()));
        return std::nullopt;
    }
    Value v;
    v.type = sqlite3_column_type(q.Row(), 0);
    if (v.type == SQLITE_INTEGER)
        v.i = sqlite3_column_int64(q.Row(), 0);
    else if (v.type == SQLITE_FLOAT)
        v.d = sqlite3_column_double(q.Row(), 0);
    else
        v.s = q.Text(0);
    return v;
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return "int";
        case SQLITE_FLOAT: return "float";
        case SQLITE_TEXT: return "string";
        default: return "unknown";
    }
}

void Mismatch(const std::string& key, const char* holds, const char* wanted) {
    Log::Warning("Settings: " + Quoted(key) + " holds " + holds + ", not " + wanted);
}

const char* Article(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return "an int";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "a string";
        default: return "a value of unknown type";
    }
}

std::string FormatFloat(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<float>(d)));
    return buf;
}

// --- opening a file ---

enum class OpenResult { Ok, NotAStore, Failed };

bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// Runs a query for its first value, as text; a garbage or damaged file fails here with a corruption code.
int QueryValue(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    out.clear();
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (t) out = t;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

constexpr const char* kReadOnly = "it can only be read, not written (check the permissions of the file and its folder)";
constexpr const char* kLocked = "another process holds it locked";

// What is wrong with the file, in the player's words where a code says it.
std::string Reason(int rc, sqlite3* db) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return kLocked;
        case SQLITE_READONLY: return kReadOnly;
        case SQLITE_CANTOPEN: return "it cannot be opened or created (check the permissions of its folder)";
        case SQLITE_FULL: return "the disk is full";
        default: return db ? sqlite3_errmsg(db) : "out of memory";
    }
}

// A store the game could not write would take every win and forget it at the next start: refused here.
bool Writable(sqlite3* db, std::string& reason) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = kReadOnly;
        return false;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = Reason(sqlite3_extended_errcode(db), db);
        return false;
    }
    Exec(db, "ROLLBACK");
    return true;
}

OpenResult TryOpen(const std::string& path, sqlite3*& db, std::string& reason) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        reason = "it is a directory, not a file";
        return OpenResult::Failed;
    }
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warning("Settings: " + path + " is empty (0 bytes); a fresh store starts in it");
    if (const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        reason = Reason(rc, db);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours nothing may be written to it, not even a checkpoint on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto fail = [&](int rc) {
        reason = Reason(rc, db);
        return IsCorruption(rc) ? OpenResult::NotAStore : OpenResult::Failed;
    };
    std::string appId, objects, verdict, unused;
    int rc = SQLITE_OK;
    if ((rc = QueryValue(db, "PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryValue(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc);
    const bool fresh = appId == "0" && objects == "0";

    if (appId == std::to_string(kApplicationId)) {
        if ((rc = QueryValue(db, "PRAGMA quick_check", verdict)) != SQLITE_OK) return fail(rc);
        if (verdict != "ok") {
            for (char& c : verdict)
                if (c == '\n') c = ' ';
            reason = "damaged: " + verdict;
            return OpenResult::NotAStore;
        }
        if ((rc = QueryValue(db, "SELECT key, value FROM settings LIMIT 0", unused)) != SQLITE_OK ||
            (rc = QueryValue(db, "SELECT kind, id, value FROM records LIMIT 0", unused)) != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_ERROR) {
                reason = "its tables are not those of a settings store";
                return OpenResult::NotAStore;
            }
            return fail(rc);
        }
    } else if (!fresh) {
        reason = "it is a database of another program";
        return OpenResult::NotAStore;
    }
    if (!Writable(db, reason)) return OpenResult::Failed;

    // WAL with synchronous=NORMAL: a commit is in the operating system's hands before it returns, so a killed
    // process loses nothing; only a power loss can drop commits made since the last Save().
    std::string journal;
    if ((rc = QueryValue(db, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return fail(rc);
    if (journal != "wal") Log::Warning("Settings: " + path + " runs in journal mode " + journal + ", not wal");
    if (!Exec(db, "PRAGMA synchronous=NORMAL")) return fail(sqlite3_errcode(db));

    if (fresh) {
        // Another process may be creating the same fresh store; IMMEDIATE makes one of us wait for the other.
        const std::string create = std::string("BEGIN IMMEDIATE;") + kSchema +
                                   "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if (!Exec(db, create.c_str())) {
            int code = sqlite3_errcode(db);
            OpenResult r = fail(code);
            Exec(db, "ROLLBACK");
            return r;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

// Moves the file (and its WAL companions, which belong to it) to a name not yet taken.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".corrupt-" + std::to_string(Clock::UnixSeconds());
    auto taken = [](const std::string& p) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(fs::symlink_status(p + suffix, ec))) return true;
        return false;
    };
    aside = base;
    for (int n = 1; taken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(path + suffix, missing))) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) Log::Warning("Settings: could not move " + path + suffix + " aside: " + ec.message());
    }
    return true;
}

}  // namespace

bool Settings::Open(const std::string& dataDir) {
    CloseDb();
    gOpenError.clear();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        gOpenError = "Cannot create the data folder " + dataDir + ": " + ec.message() + ".";
        Log::Error("Settings: cannot create the data directory " + dataDir + ": " + ec.message() +
                   "; settings are kept in memory only");
        OpenMemory();
        return false;
    }
    const std::string path = (fs::path(dataDir) / "settings.db").string();
    // A second round only follows a file moved aside, so it starts from nothing.
    for (int round = 0; round < 2; ++round) {
        sqlite3* db = nullptr;
        std::string reason;
        OpenResult result = TryOpen(path, db, reason);
        if (result == OpenResult::Ok) {
            gStore.db = db;
            gStore.path = path;
            return true;
        }
        sqlite3_close_v2(db);
        if (result == OpenResult::NotAStore && round == 0) {
            std::string aside, error;
            if (MoveAside(path, aside, error)) {
                Log::Error("Settings: " + path + " is not a readable settings store (" + reason + "); moved it to " +
                           aside + " and started a fresh store");
                continue;
            }
            reason += "; moving it aside failed: " + error;
        }
        gOpenError = "Cannot use the settings store " + path + ": " + reason + ".";
        Log::Error("Settings: cannot open " + path + ": " + reason + "; settings are kept in memory only");
        break;
    }
    OpenMemory();
    return false;
}

std::string Settings::OpenError() { return gOpenError; }

void Settings::Close() { OpenMemory(); }

bool Settings::IsOpen() { return gStore.db && !gStore.path.empty(); }

std::string Settings::Path() { return gStore.path; }

bool Settings::HasKey(const std::string& key) { return Lookup(key).has_value(); }

int Settings::GetInt(const std::string& key, int defaultValue) {
    auto v = Lookup(key);
    if (!v) return defaultValue;
    if (v->type != SQLITE_INTEGER) {
        Mismatch(key, Article(v->type), "an int");
    } else if (v->i < INT_MIN || v->i > INT_MAX) {
        Mismatch(key, "an int beyond 32 bits", "an int");
    } else {
        return static_cast<int>(v->i);
    }
    return defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    auto v = Lookup(key);
    if (!v) return defaultValue;
    if (v->type != SQLITE_FLOAT) {
        Mismatch(key, Article(v->type), "a float");
    } else if (!(std::fabs(v->d) <= FLT_MAX)) {
        Mismatch(key, "a float out of range", "a float");
    } else {
        return static_cast<float>(v->d);
    }
    return defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Lookup(key);
    if (!v) return defaultValue;
    if (v->type == SQLITE_TEXT) return v->s;
    Mismatch(key, Article(v->type), "a string");
    return defaultValue;
}

bool Settings::SetInt(const std::string& key, int value) {
    Touched(key);
    Query q("INSERT OR REPLACE INTO settings(key, value) VALUES (?1, ?2)");
    q.Bind(key).Bind(static_cast<sqlite3_int64>(value));
    return Write(q, [&] { return "write " + Quoted(key); });
}

bool Settings::SetFloat(const std::string& key, float value) {
    // SQLite would store NaN as NULL: the typed value would be lost.
    if (!std::isfinite(value)) {
        Log::Error("Settings: refused to write " + Quoted(key) + ": the float is not finite");
        if (gStore.depth > 0) gStore.doomed = true;
        return false;
    }
    Touched(key);
    Query q("INSERT OR REPLACE INTO settings(key, value) VALUES (?1, ?2)");
    q.Bind(key).Bind(static_cast<double>(value));
    return Write(q, [&] { return "write " + Quoted(key); });
}

bool Settings::SetString(const std::string& key, const std::string& value) {
    Touched(key);
    Query q("INSERT OR REPLACE INTO settings(key, value) VALUES (?1, ?2)");
    q.Bind(key).Bind(value);
    return Write(q, [&] { return "write " + Quoted(key); });
}

bool Settings::DeleteKey(const std::string& key) {
    Touched(key);
    Query q("DELETE FROM settings WHERE key = ?1");
    q.Bind(key);
    return Write(q, [&] { return "delete " + Quoted(key); });
}

bool Settings::DeleteAll() {
    ++gGeneration;
    Query q("DELETE FROM settings");
    return Write(q, [] { return std::string("delete all settings"); });
}

void Settings::Save() {
    if (gStore.path.empty() || gStore.depth > 0) return;
    int rc = sqlite3_wal_checkpoint_v2(gStore.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning(std::string("Settings: could not save to disk: ") + sqlite3_errmsg(gStore.db));
}

std::vector<Settings::Entry> Settings::List() {
    std::vector<Entry> out;
    Query q("SELECT key, value FROM settings ORDER BY key");
    while (q.Next()) {
        int type = sqlite3_column_type(q.Row(), 1);
        std::string value;
        if (type == SQLITE_INTEGER)
            value = std::to_string(sqlite3_column_int64(q.Row(), 1));
        else if (type == SQLITE_FLOAT)
            value = FormatFloat(sqlite3_column_double(q.Row(), 1));
        else
            value = q.Text(1);
        out.push_back({q.Text(0), TypeName(type), std::move(value)});
    }
    if (q.Failed()) Log::Error(std::string("Settings: could not list the settings: ") + sqlite3_errmsg(Db()));
    return out;
}

bool Settings::PutRecord(const std::string& kind, const std::string& id, const std::string& value) {
    Query q("INSERT OR REPLACE INTO records(kind, id, value) VALUES (?1, ?2, ?3)");
    q.Bind(kind).Bind(id).Bind(value);
    if (!Write(q, [&] { return "write the " + kind + " record " + Quoted(id); })) return false;
    ++gKindRevision[kind];
    return true;
}

std::optional<std::string> Settings::GetRecord(const std::string& kind, const std::string& id) {
    Query q("SELECT value FROM records WHERE kind = ?1 AND id = ?2");
    q.Bind(kind).Bind(id);
    if (q.Next()) return q.Text(0);
    if (q.Failed())
        Log::Error("Settings: could not read the " + kind + " record " + Quoted(id) + ": " + sqlite3_errmsg(Db()));
    return std::nullopt;
}

bool Settings::DeleteRecord(const std::string& kind, const std::string& id) {
    Query q("DELETE FROM records WHERE kind = ?1 AND id = ?2");
    q.Bind(kind).Bind(id);
    if (!Write(q, [&] { return "delete the " + kind + " record " + Quoted(id); })) return false;
    ++gKindRevision[kind];
    return true;
}

std::vector<std::pair<std::string, std::string>> Settings::ListRecords(const std::string& kind) {
    std::vector<std::pair<std::string, std::string>> out;
    Query q("SELECT id, value FROM records WHERE kind = ?1 ORDER BY id");
    q.Bind(kind);
    while (q.Next()) out.emplace_back(q.Text(0), q.Text(1));
    if (q.Failed()) Log::Error("Settings: could not list the " + kind + " records: " + sqlite3_errmsg(Db()));
    return out;
}

std::vector<std::pair<std::string, std::string>> Settings::ListRecords(const std::string& kind, std::size_t maxBytes,
                                                                       std::size_t maxCount, std::size_t* skipped) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t passed = 0;
    // The size is judged in SQL, so an oversized record is never copied out of the file.
    Query q(
        "SELECT id, CASE WHEN length(CAST(value AS BLOB)) <= ?2 THEN value END FROM records WHERE kind = ?1 "
        "ORDER BY id");
    q.Bind(kind).Bind(static_cast<sqlite3_int64>(std::min<std::size_t>(maxBytes, INT64_MAX)));
    while (q.Next()) {
        if (sqlite3_column_type(q.Row(), 1) == SQLITE_NULL || out.size() >= maxCount) {
            ++passed;
            continue;
        }
        out.emplace_back(q.Text(0), q.Text(1));
    }
    if (q.Failed()) Log::Error("Settings: could not list the " + kind + " records: " + sqlite3_errmsg(Db()));
    if (skipped) *skipped = passed;
    return out;
}

void Settings::SetPageLimit(long long pages) {
    // max_page_count cannot go below the pages in use, so a limit of 1 means "no more room".
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 4294967294LL);
    Exec(Db(), sql.c_str());
}

std::uint64_t Settings::Revision(const std::string& kind) {
    Query q("PRAGMA data_version");
    if (q.Next()) {
        const std::string v = q.Text(0);
        if (v != gStore.dataVersion) {
            gStore.dataVersion = v;
            ++gRevision;
            ++gGeneration;
        }
    }
    return gRevision + gKindRevision[kind];
}

void Settings::SetCommitHook(std::function<void()> hook) { gCommitHook = std::move(hook); }

std::uint64_t Settings::Generation(const std::string& key) {
    const auto it = gKeyWrites.find(key);
    return gGeneration + (it == gKeyWrites.end() ? 0 : it->second);
}

bool Settings::Transaction(const std::function<void()>& fn) {
    if (gStore.depth > 0) {
        ++gStore.depth;
        try {
            fn();
        } catch (...) {
            --gStore.depth;
            gStore.doomed = true;
            throw;
        }
        --gStore.depth;
        return !gStore.doomed;
    }

    sqlite3* db = Db();
    // IMMEDIATE takes the write lock now (waiting out another process), so the commit cannot be refused later.
    if (!Control("BEGIN IMMEDIATE")) {
        Log::Error(std::string("Settings: could not start a transaction: ") + sqlite3_errmsg(db));
        return false;
    }
    auto rollback = [db] {
        if (!sqlite3_get_autocommit(db)) Control("ROLLBACK");
        ++gGeneration;  // what was written inside is taken back
    };
    gStore.depth = 1;
    gStore.doomed = false;
    try {
        fn();
    } catch (...) {
        gStore.depth = 0;
        if (gStore.db == db) rollback();
        throw;
    }
    gStore.depth = 0;
    // fn may have closed or reopened the store; then its transaction is gone with the old connection.
    if (gStore.db != db) return false;
    if (gStore.doomed) {
        rollback();
        Log::Error("Settings: a write inside a transaction failed; none of its writes were kept");
        return false;
    }
    if (!Control("COMMIT")) {
        Log::Error(std::string("Settings: could not commit a transaction: ") + sqlite3_errmsg(db));
        rollback();
        return false;
    }
    Committed();
    return true;
}

void Settings::OnCommit(std::function<void()> listener) { gOnCommit = std::move(listener); }

}  // namespace engine
