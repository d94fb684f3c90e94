/*
 * Lists, reads, writes and deletes entries of the settings store from the command line.
 * RunSettings checks the number of arguments, opens the store, carries out one action and closes
 * the store again, with a save before that if a change succeeded. Changes go through
 * Settings::Transaction so that a failure reaches the exit status, which is 1 after any message
 * from Fail.
 */
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>

#include "Commands.h"
#include "TextNumbers.h"
#include "platform/Settings.h"

namespace app {
namespace {

using engine::Settings;

// One entry a line: a tab, a newline or a backslash in a key or value is written as an escape, so no
// key can forge a line of its own.
std::string Escaped(const std::string& s) {
    std::string out;
    // The byte must be unsigned: as a signed char, anything from 0x80 up would be negative, pass
    // the test below 0x20 and break UTF-8 text into escapes.
    for (const unsigned char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

int Fail(const std::string& message) {
    std::cerr << "amberdraw settings: " << message << "\n";
    return 1;
}

// Matches the whole key exactly and returns a copy of the entry, or nullopt if there is none.
std::optional<Settings::Entry> Find(const std::string& key) {
    for (auto& e : Settings::List())
        if (e.key == key) return e;
    return std::nullopt;
}

// The text is parsed in full before the transaction starts, so a bad number or an unknown type
// leaves the store as it was.
int Set(const std::string& key, const std::string& type, const std::string& text) {
    std::function<void()> write;
    if (type == "int") {
        auto v = app::ParseWhole<int>(text);
        if (!v) return Fail("\"" + text + "\" is not a 32-bit integer; nothing was changed");
        // v is captured by value because it ends with this block, while write runs later; key
        // outlives the call and can be a reference.
        write = [&key, v] { Settings::SetInt(key, *v); };
    } else if (type == "float") {
        auto v = app::ParseFinite<float>(text);
        if (!v) return Fail("\"" + text + "\" is not a finite float; nothing was changed");
        write = [&key, v] { Settings::SetFloat(key, *v); };
    } else if (type == "string") {
        write = [&key, &text] { Settings::SetString(key, text); };
    } else {
        return Fail("unknown type \"" + type + "\" (int, float or string); nothing was changed");
    }
    // Inside a transaction a failed write is reported instead of passing silently.
    if (!Settings::Transaction(write)) return Fail("could not write \"" + key + "\"");
    return 0;
}

}  // namespace

int RunSettings(const SettingsOptions& o) {
    const auto& a = o.args;
    // Every action but list and set counts as taking one argument, an unknown one too, which is
    // then reported by the last branch below.
    const std::size_t wanted = o.action == "list" ? 0 : o.action == "set" ? 3 : 1;
    if (a.size() != wanted) {
        return Fail(
            "usage: amberdraw settings list | get KEY | set KEY int|float|string VALUE | delete KEY "
            "[--data-dir D]");
    }
    const std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // A store in memory would take the change and forget it: report that instead of success.
    if (!Settings::Open(dir)) return Fail(Settings::OpenError());

    int rc = 0;
    if (o.action == "list") {
        for (const auto& e : Settings::List())
            std::cout << Escaped(e.key) << '\t' << e.type << '\t' << Escaped(e.value) << '\n';
    } else if (o.action == "get") {
        // The value is printed as stored, without the escapes that list applies.
        if (auto e = Find(a[0]))
            std::cout << e->value << '\n';
        else
            rc = Fail("no key \"" + a[0] + "\"");
    } else if (o.action == "set") {
        rc = Set(a[0], a[1], a[2]);
    } else if (o.action == "delete") {
        // Looked up first, so that deleting a key that does not exist is an error and not a silent
        // success.
        if (!Find(a[0]))
            rc = Fail("no key \"" + a[0] + "\"");
        else if (!Settings::Transaction([&] { Settings::DeleteKey(a[0]); }))
            rc = Fail("could not delete \"" + a[0] + "\"");
    } else {
        rc = Fail("unknown action \"" + o.action + "\"");
    }
    if (rc == 0 && o.action != "list" && o.action != "get") Settings::Save();
    Settings::Close();
    return rc;
}

}  // namespace app
