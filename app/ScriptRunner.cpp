/*
 * Runs automation scripts against the game on a virtual clock and counts the commands that pass
 * and fail. Source text is split into words line by line and matched against a table of command
 * forms, whose parsers check the arguments and leave a closure in a Command; one bad line keeps
 * the whole source from running. The closures then run in order on a shared Run, which moves the
 * wall clock and the engine together, and a failed command does not stop those after it. The
 * engine context is reset before the commands and again before a temporary store is deleted.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string_view>

#include "GameScenes.h"
#include "TextNumbers.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::Engine;
using engine::GameObject;
using Args = std::vector<std::string>;
using Failure = std::optional<std::string>;

// The word a script writes to expect a missing key, and also what a failed check reports as found
// for one.
constexpr const char* kAbsent = "<absent>";
constexpr double kDefaultUntilSeconds = 30;

// ---- words and numbers ---------------------------------------------------------------

std::string Quote(const std::string& s) {
    // Escapes the same two characters that Tokenize unescapes, so text quoted in a message can be
    // pasted back into a script.
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string Join(const Args& words, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

// Shell-like words: double quotes group, \" and \\ escape inside them.
std::optional<Args> Tokenize(const std::string& line, std::string& error) {
    Args words;
    std::string word;
    // inWord is kept apart from word being empty, so that "" yields an empty word instead of
    // nothing.
    bool inWord = false, inQuote = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (inQuote) {
            // A backslash before any other character stays as it is: "a\n" keeps both the
            // backslash and the n.
            if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (ch == '"') {
                inQuote = false;
            } else {
                word += ch;
            }
            continue;
        }
        // The carriage return of a Windows line end counts as a blank here too, so it never sticks
        // to the last word.
        if (std::isspace(static_cast<unsigned char>(ch))) {
            // The clear below matters, as a string that has been moved from holds an unspecified
            // value.
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // A lone '#' starts a comment; '#' glued to a word is part of it (colours).
        if (ch == '#' && !inWord &&
            (words.empty() || i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]))))
            break;
        inWord = true;
        if (ch == '"') {
            inQuote = true;
        } else {
            word += ch;
        }
    }
    if (inQuote) {
        error = "expected a closing quote, found the end of the line";
        return std::nullopt;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

using app::ParseWhole;

std::optional<double> ParseNumber(const std::string& s) { return app::ParseFinite<double>(s); }

std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // Stripping zeros cannot eat into the whole part, because the decimal point stops it: 100.000
    // becomes "100." and then "100", 1.500 becomes "1.5". A tiny negative such as -0.0001 ends as
    // "-0", which is shown as "0".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Expected(const std::string& what, const std::string& found) {
    return "expected " + what + ", found " + Quote(found);
}

// ---- what a run needs --------------------------------------------------------------

struct Run {
    // Seconds per frame. It feeds both the wall clock and Engine::Step, so the two advance by the
    // same amount.
    double dt;
    std::ostream& out;
    engine::IRenderer* renderer;
    // Whether drawing was asked for. Kept apart from the renderer pointer so that screenshot can
    // tell "not requested" from "could not start".
    bool render;
    // The wall clock is anchor + frames x dt rather than a running sum, so a
    // second of frames lands on the second instead of a hair before it.
    double anchor = engine::Clock::UnixSecondsPrecise();
    // Frames run since the anchor was taken. With an anchor of 1000 and a dt of 0.5, the fourth
    // frame sets the clock to 1000 + 4 x 0.5 = 1002.
    long long sinceAnchor = 0;

    // Must follow every direct change of the clock. Frame sets an absolute time from the anchor,
    // so with an old anchor the next frame would undo the change.
    void Reanchor() {
        anchor = engine::Clock::UnixSecondsPrecise();
        sinceAnchor = 0;
    }
    void Frame() {
        // The wall clock moves first, so the frame sees the time it ends at.
        engine::Clock::SetVirtual(anchor + static_cast<double>(++sinceAnchor) * dt);
        Engine::Step(dt);
    }
    // Held below the 64-bit limit, which only an absurdly small frame time could reach.
    long long FramesFor(double seconds) const {
        // Rounds up, so a part of a frame costs a whole one: 0.02 s at 1/60 is 1.2, hence 2
        // frames. The small subtraction keeps a quotient that rounding left a hair above 6 from
        // becoming 7.
        const double frames = std::ceil(seconds / dt - 1e-9);
        // Converting a double beyond the range of long long is undefined, so the size is tested
        // before the cast.
        return frames < 9.2e18 ? static_cast<long long>(frames) : 9'200'000'000'000'000'000LL;
    }
};

// One checked line, ready to run. ParseCommand sets the name and the two boot flags from the
// form's row, the form's parser sets run and counts, and the line number is kept for the failure
// message.
struct Command {
    int line = 0;
    std::string name;
    bool counts = false;      // can fail, so it is counted as passed or failed
    bool beforeBoot = false;  // only before boot or load
    bool startsGame = false;  // boot and load
    // Returns nothing on success, else the failure message. The closure owns copies of its
    // arguments, since the words of the line are gone by the time it runs.
    std::function<Failure(Run&)> run;
};

// ---- object properties -------------------------------------------------------------

enum class Kind { Text, Number, Count, Bool, Color };

struct Property {
    const char* name;
    Kind kind;
};
// The parser accepts each name listed here, and its kind decides how the expected value is parsed
// and compared. A new row also needs a branch in ReadProperty, or reading it reports a missing
// property.
constexpr Property kProperties[] = {
    {"text", Kind::Text},       {"active", Kind::Bool},  {"interactable", Kind::Bool}, {"color", Kind::Color},
    {"textcolor", Kind::Color}, {"sprite", Kind::Text},  {"x", Kind::Number},          {"y", Kind::Number},
    {"angle", Kind::Number},    {"scale", Kind::Number}, {"alpha", Kind::Number},      {"children", Kind::Count},
};
// ReadAudio tests these names one by one and answers with the mute flag for whatever is left, so a
// new row needs its own branch there.
constexpr Property kAudioProperties[] = {
    {"clip", Kind::Text},    {"volume", Kind::Number}, {"loop", Kind::Bool},
    {"playing", Kind::Bool}, {"muted", Kind::Bool},
};

// Takes the table by reference to keep its length. The result points into the table, or is null
// for an unknown name.
template <size_t N>
const Property* FindProperty(const Property (&table)[N], const std::string& name) {
    for (const auto& p : table)
        if (name == p.name) return &p;
    return nullptr;
}

template <size_t N>
std::string PropertyNames(const Property (&table)[N]) {
    std::string out;
    for (const auto& p : table) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// A value read from the game: text for Text, Bool and Color, number otherwise;
// `missing` says why there is none.
struct Value {
    std::string text;
    double number = 0;
    // Empty when a value was read. Otherwise it takes the place of the value in the failure
    // message and makes any comparison fail.
    std::string missing;
};

Value TextValue(std::string s) { return {std::move(s), 0, ""}; }
Value NumberValue(double v) { return {"", v, ""}; }
Value BoolValue(bool b) { return {b ? "true" : "false", 0, ""}; }
Value Missing(std::string why) { return {"", 0, std::move(why)}; }

// What a script expects, parsed and checked before the run.
struct Wanted {
    Kind kind = Kind::Text;
    std::string text;
    // Set for Number and Count alone; the other kinds are compared through text.
    double number = 0;

    bool Matches(const Value& v) const {
        // Something that could not be read matches no wanted value, so a missing label fails even
        // when empty text is expected.
        if (!v.missing.empty()) return false;
        switch (kind) {
            // The extra 1e-9 lets a difference of exactly 0.01 pass although binary rounding may
            // put it slightly above. A wanted 0.5 accepts 0.51 and refuses 0.52.
            case Kind::Number: return std::fabs(v.number - number) <= 0.01 + 1e-9;
            case Kind::Count: return v.number == number;
            default: return v.text == text;
        }
    }
    std::string Show(const Value& v) const {
        if (!v.missing.empty()) return v.missing;
        switch (kind) {
            case Kind::Text: return Quote(v.text);
            case Kind::Number: return FormatNumber(v.number);
            case Kind::Count: return std::to_string(static_cast<long long>(v.number));
            default: return v.text;
        }
    }
    // Numbers, counts and booleans appear as the script spelled them, so 1.50 stays "1.50" on the
    // expected side while the value found is shown as 1.5.
    std::string Shown() const { return kind == Kind::Text ? Quote(text) : text; }
};

// Fills w and returns an empty string, or returns the message to report. The raw text is kept for
// every kind because Shown prints it.
std::string ParseWanted(Kind kind, const std::string& property, const std::string& raw, Wanted& w) {
    w.kind = kind;
    w.text = raw;
    switch (kind) {
        case Kind::Text: return "";
        case Kind::Number:
            if (auto v = ParseNumber(raw)) {
                w.number = *v;
                return "";
            }
            return Expected("a number for " + property, raw);
        case Kind::Count:
            if (auto v = ParseWhole<long long>(raw); v && *v >= 0) {
                w.number = static_cast<double>(*v);
                return "";
            }
            return Expected("a count for " + property, raw);
        case Kind::Bool:
            if (raw == "true" || raw == "false") return "";
            return Expected("true or false for " + property, raw);
        case Kind::Color:
            if (raw.size() == 9 && raw[0] == '#' &&
                std::all_of(raw.begin() + 1, raw.end(), [](unsigned char c) { return std::isxdigit(c); })) {
                // Matches compares colours as text with what ToHex gives, so the digits are
                // brought to upper case: #ffaa00ff becomes #FFAA00FF.
                std::transform(w.text.begin(), w.text.end(), w.text.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                return "";
            }
            return Expected("a colour #RRGGBBAA for " + property, raw);
    }
    return "";
}

// The label of an object: its own Text, else the first one below it.
engine::Text* LabelOf(GameObject* g) { return g->GetComponentInChildren<engine::Text>(true); }

// Counts direct children and leaves out those marked destroyed, which can still be in the list.
int LiveChildren(const GameObject* g) {
    return static_cast<int>(
        std::count_if(g->children().begin(), g->children().end(), [](auto& c) { return !c->destroyed(); }));
}

// Reads one property at the moment of the call. What the object lacks comes back as Missing with a
// reason, so an expectation fails with an explanation instead of comparing against a default.
Value ReadProperty(GameObject* g, const std::string& p) {
    auto* image = g->GetComponent<engine::Image>();
    auto* button = g->GetComponent<engine::Button>();
    auto* label = LabelOf(g);
    const auto& t = g->transform;
    if (p == "text") return label ? TextValue(label->text) : Missing("no Text on " + g->name);
    // Takes the parents into account: an object switched on under an inactive parent reads false.
    if (p == "active") return BoolValue(g->activeInHierarchy());
    if (p == "interactable") return button ? BoolValue(button->interactable) : Missing("no Button on " + g->name);
    if (p == "color") {
        // An Image on the object itself wins over a label. For a button with a background, color
        // is thus the background and textcolor the caption; alpha follows the same order.
        if (image) return TextValue(image->color.ToHex());
        return label ? TextValue(label->color.ToHex()) : Missing("no Image or Text on " + g->name);
    }
    if (p == "textcolor") return label ? TextValue(label->color.ToHex()) : Missing("no Text on " + g->name);
    if (p == "sprite") return image ? TextValue(image->sprite) : Missing("no Image on " + g->name);
    // Position, angle and scale are the transform's own values, not world ones, and scale reports
    // the x axis alone.
    if (p == "x") return NumberValue(t.anchoredPosition.x);
    if (p == "y") return NumberValue(t.anchoredPosition.y);
    if (p == "angle") return NumberValue(t.rotation);
    if (p == "scale") return NumberValue(t.localScale.x);
    if (p == "alpha") {
        if (image) return NumberValue(image->color.a);
        return label ? NumberValue(label->color.a) : Missing("no Image or Text on " + g->name);
    }
    if (p == "children") return NumberValue(LiveChildren(g));
    return Missing("no property " + p);
}

// The game's audio service, once it exists.
GameObject* AudioService() {
    for (auto& r : Engine::PersistentRoots())
        if (r->name == "AudioController" && !r->destroyed()) return r.get();
    return nullptr;
}

Value ReadAudio(size_t index, const std::string& p) {
    GameObject* service = AudioService();
    if (!service) return Missing("no audio service");
    std::vector<engine::AudioSource*> sources;
    // The index counts AudioSource components in the order they sit on the service, skipping
    // components of other types.
    for (auto& c : service->components())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) sources.push_back(s);
    // With two sources the valid indexes are 0 and 1. The count is known only at run time, so a
    // large index passes the parser and fails here.
    if (index >= sources.size()) return Missing("only " + std::to_string(sources.size()) + " audio sources");
    const auto* s = sources[index];
    if (p == "clip") return TextValue(s->clip);
    if (p == "volume") return NumberValue(s->volume);
    if (p == "loop") return BoolValue(s->loop);
    if (p == "playing") return BoolValue(s->isPlaying());
    // What remains is "muted", as ParseExpectation has already refused names outside
    // kAudioProperties.
    return BoolValue(s->mute);
}

std::optional<engine::Settings::Entry> FindSetting(const std::string& key) {
    // Looks through the full list, because the entry also carries the type that the caller needs
    // to choose a comparison.
    for (auto& e : engine::Settings::List())
        if (e.key == key) return e;
    return std::nullopt;
}

// ---- expectations ------------------------------------------------------------------

struct Reading {
    bool ok;
    // What was there, worded to follow "found " in the failure message. It is filled on success
    // too.
    std::string found;
};

struct Expectation {
    std::string what;  // as it reads after "expected "
    // May run many times: until calls it before the first frame and after each one.
    std::function<Reading()> check;
};

// The forms of an expectation, picked by their first word; the keywords win over object
// names, and the last row (no keyword) is an object's property.
struct ExpectationForm {
    const char* keyword;
    const char* usage;
    // Words of the expectation including its keyword, but without the command in front or the
    // limit an until may add.
    size_t words;
    const char* help;
};
// The row with the empty keyword must stay last, since FindExpectationForm takes the last element
// when no keyword matches.
constexpr ExpectationForm kExpectationForms[] = {
    {"scene", "scene NAME", 2, "the active scene"},
    {"setting", "setting KEY VALUE", 3, "a key of the store; <absent> for a missing one"},
    {"log", "log \"TEXT\"", 2, "a line equal to TEXT was written since boot"},
    {"nolog", "nolog \"TEXT\"", 2, "no such line was written"},
    {"notifications", "notifications COUNT", 2, "the number of scheduled notifications"},
    {"audio", "audio INDEX clip|volume|loop|playing|muted VALUE", 4, "a source of the audio service"},
    {"", "SEL PROPERTY VALUE", 3, "a property of an object"},
};

const ExpectationForm& FindExpectationForm(const Args& a) {
    // The whole first word is compared, so an object that shares its name with a keyword can still
    // be named through its parent, as in Panel/scene.
    for (const auto& f : kExpectationForms)
        if (!a.empty() && a[0] == f.keyword) return f;
    return std::end(kExpectationForms)[-1];
}

std::string ExpectationUsage(const std::string& command, const Args& a) {
    return command + " " + FindExpectationForm(a).usage + (command == "until" ? " [SECONDS]" : "");
}

// Refuses empty names, as in "/Panel", "Panel/" or "Panel//Button". Whether the object exists is
// not asked here, because scenes create their objects while the script runs.
std::string CheckSelector(const std::string& sel) {
    if (sel.empty() || sel.front() == '/' || sel.back() == '/' || sel.find("//") != std::string::npos)
        return Expected("a selector of names joined by /", sel);
    return "";
}

// a holds exactly the words of one expectation.
std::string ParseExpectation(const Args& a, Expectation& e) {
    // The checks below capture copies, because a is gone before they run. They look the state up
    // afresh on each call, so an until sees objects that appear or vanish between frames.
    const std::string& k = a[0];
    if (k == "scene") {
        const std::string name = a[1];
        e.what = "scene " + name;
        e.check = [name] {
            const std::string now = engine::SceneManager::GetActiveScene().name;
            return Reading{now == name, now.empty() ? "no scene" : now};
        };
        return "";
    }
    if (k == "setting") {
        const std::string key = a[1], value = a[2];
        e.what = "setting " + key + " " + value;
        e.check = [key, value] {
            auto entry = FindSetting(key);
            // A missing key satisfies only <absent>. When the key exists, <absent> fails and the
            // message shows the stored value with its type.
            if (!entry) return Reading{value == kAbsent, kAbsent};
            const std::string shown =
                entry->type == "string" ? Quote(entry->value) : entry->value + " (" + entry->type + ")";
            if (value == kAbsent) return Reading{false, shown};
            // The key's type is known only once the store is read, so the wanted text is parsed at
            // this point. Text that is not a number then fails the check rather than the parse.
            if (entry->type == "int") {
                auto v = ParseWhole<long long>(value);
                return Reading{v && *v == engine::Settings::GetInt(key), shown};
            }
            if (entry->type == "float") {
                // Compared as the store keeps it: a float.
                auto v = ParseNumber(value);
                // Narrowing the wanted number first gives it the same rounding as the stored one.
                // 16777217 is stored as the float 16777216; without the cast the two would differ
                // by 1 and fail the tolerance.
                return Reading{v && std::fabs(static_cast<double>(static_cast<float>(*v)) -
                                              engine::Settings::GetFloat(key)) <= 1e-4,
                               shown};
            }
            return Reading{value == entry->value, shown};
        };
        return "";
    }
    if (k == "log" || k == "nolog") {
        const std::string text = a[1];
        const bool wanted = k == "log";
        e.what = k + " " + Quote(text);
        e.check = [text, wanted] {
            // One lookup serves both words: log wants the line present, nolog wants it absent.
            const bool present = engine::Log::Contains(text);
            return Reading{present == wanted, present ? "the line" : "no such line"};
        };
        return "";
    }
    if (k == "notifications") {
        auto count = ParseWhole<long long>(a[1]);
        if (!count || *count < 0) return Expected("a count of notifications", a[1]);
        e.what = "notifications " + a[1];
        e.check = [n = *count] {
            const auto size = static_cast<long long>(engine::Services::Notifications().Scheduled().size());
            return Reading{size == n, std::to_string(size)};
        };
        return "";
    }
    if (k == "audio") {
        auto index = ParseWhole<size_t>(a[1]);
        if (!index) return Expected("an audio source index", a[1]);
        const Property* p = FindProperty(kAudioProperties, a[2]);
        if (!p) return Expected("an audio property (" + PropertyNames(kAudioProperties) + ")", a[2]);
        Wanted w;
        // The value is checked against the property's kind now, so a mistyped value stops the
        // script before anything runs.
        if (auto err = ParseWanted(p->kind, a[2], a[3], w); !err.empty()) return err;
        e.what = "audio " + a[1] + " " + a[2] + " " + w.Shown();
        e.check = [i = *index, prop = a[2], w] {
            const Value v = ReadAudio(i, prop);
            return Reading{w.Matches(v), w.Show(v)};
        };
        return "";
    }
    const std::string sel = a[0];
    if (auto err = CheckSelector(sel); !err.empty()) return err;
    const Property* p = FindProperty(kProperties, a[1]);
    if (!p) return Expected("a property (" + PropertyNames(kProperties) + ")", a[1]);
    Wanted w;
    if (auto err = ParseWanted(p->kind, a[1], a[2], w); !err.empty()) return err;
    e.what = sel + " " + a[1] + " " + w.Shown();
    e.check = [sel, prop = a[1], w] {
        // Found again at every check, as a frame may have destroyed the object or loaded another
        // scene; a stored pointer could dangle.
        GameObject* g = Engine::Find(sel);
        if (!g) return Reading{false, "no object " + sel};
        const Value v = ReadProperty(g, prop);
        return Reading{w.Matches(v), w.Show(v)};
    };
    return "";
}

// ---- pointer and scenes ------------------------------------------------------------

bool IsAncestor(const GameObject* a, const GameObject* b) {
    // Starts at the parent, so an object is not its own ancestor.
    for (const GameObject* g = b->parent(); g; g = g->parent())
        if (g == a) return true;
    return false;
}

// The centre of the object when a press there would reach it.
Failure Reach(const std::string& verb, const std::string& sel, engine::Vec2& centre) {
    const std::string head = "expected to " + verb + " " + sel + ", found ";
    GameObject* g = Engine::Find(sel);
    if (!g) return head + "no object " + sel;
    // Tested before the raycast, so that a hidden object is reported as inactive and not as
    // covered.
    if (!g->activeInHierarchy()) return head + "it inactive";
    centre = g->WorldRect().Center();
    // Family counts in both directions. A selector naming a button's label is reached when the
    // button above it takes the press, and one naming a panel when a button inside it does. A
    // sibling does not count.
    auto related = [g](const GameObject* o) { return o == g || IsAncestor(o, g) || IsAncestor(g, o); };
    GameObject* receiver = Engine::Raycast(centre);
    if (receiver && related(receiver)) return std::nullopt;
    // A plain image on top swallows the press as surely as another button.
    GameObject* top = Engine::RaycastTop(centre);
    // Names the object that would take the press if there is one, else the plain one on top.
    if (top && !related(top)) return head + "it covered by " + (receiver ? receiver : top)->name;
    return head + "nothing at its centre that takes a press";
}

Failure Load(const std::string& verb, const std::string& scene) {
    // Checked when the command runs, since the scenes are registered after parsing. The message
    // lists the registered names to expose a misspelling.
    if (!engine::SceneManager::Has(scene)) {
        std::string names;
        for (auto& n : engine::SceneManager::Names()) names += (names.empty() ? "" : ", ") + n;
        return "expected to " + verb + " scene " + scene +
               ", found no such scene (registered: " + (names.empty() ? "none" : names) + ")";
    }
    // Runs no frame of its own, so a script that needs the scene to progress has to follow with
    // wait, frames or until.
    Engine::LoadSceneNow(scene);
    return std::nullopt;
}

// ---- dump --------------------------------------------------------------------------

using ojson = nlohmann::ordered_json;

ojson Num(double v) {
    // Keeps three decimals, so 12.3456 prints as 12.346.
    const double r = std::round(v * 1000) / 1000;
    // Whole values become integers, printing 120 rather than 120.0, and a negative zero becomes 0.
    // The bound keeps the cast well inside long long.
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<long long>(r);
    return r;
}

// Describes an object and, by recursion, everything below it that is not destroyed. The ordered
// JSON type keeps the keys in the order they are added here.
ojson Describe(const GameObject* g) {
    const auto& t = g->transform;
    const engine::Vec2 size = g->RectSize();
    ojson j;
    j["name"] = g->name;
    // This is the object's own switch. The property that expect calls "active" corresponds to
    // "visible" on the next line.
    j["active"] = g->activeSelf();
    j["visible"] = g->activeInHierarchy();
    j["x"] = Num(t.anchoredPosition.x);
    j["y"] = Num(t.anchoredPosition.y);
    j["w"] = Num(size.x);
    j["h"] = Num(size.y);
    j["angle"] = Num(t.rotation);
    j["scale"] = Num(t.localScale.x);
    // Looks at the object's own Text alone, while expect also searches below. A button's caption
    // therefore appears under its child and not on the button.
    if (auto* text = g->GetComponent<engine::Text>()) {
        j["text"] = text->text;
        j["textcolor"] = text->color.ToHex();
    }
    if (auto* image = g->GetComponent<engine::Image>()) {
        j["color"] = image->color.ToHex();
        if (!image->sprite.empty()) j["sprite"] = image->sprite;
    }
    if (auto* button = g->GetComponent<engine::Button>()) j["interactable"] = button->interactable;
    ojson children = ojson::array();
    for (auto& c : g->children())
        if (!c->destroyed()) children.push_back(Describe(c.get()));
    // Leaves carry no children key, which keeps the output short; the scene itself always has one.
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

std::string DumpScene() {
    ojson j;
    j["scene"] = engine::SceneManager::GetActiveScene().name;
    j["children"] = ojson::array();
    for (auto* r : Engine::AllRoots())
        if (!r->destroyed()) j["children"].push_back(Describe(r));
    return j.dump();
}

// ---- the commands ------------------------------------------------------------------

// What a form's parser sees: the line's words, and every form of its verb for a line
// that fits none of them.
struct Line {
    // Refers to the words held by the caller, so a Line must not outlive the parse. Parsers copy
    // what their closures need.
    const Args& w;
    std::string forms;

    size_t size() const { return w.size(); }
    const std::string& operator[](size_t i) const { return w[i]; }
    std::string Usage() const { return "expected " + forms + ", found " + Join(w); }
};

using Parser = std::string (*)(const Line&, Command&);

// For actions that cannot fail. It wraps the action in a run that reports success, and returns the
// empty string so that a parser can end with it. counts stays false, so the command is in neither
// total.
std::string Done(Command& c, std::function<void(Run&)> action) {
    c.run = [action = std::move(action)](Run& r) -> Failure {
        action(r);
        return std::nullopt;
    };
    return "";
}

std::string ParseSeed(const Line& w, Command& c) {
    auto v = ParseWhole<std::uint64_t>(w[1]);
    if (!v) return Expected("a whole number as the seed", w[1]);
    return Done(c, [s = *v](Run&) { engine::Random::Seed(s); });
}

// A moment or a span beyond what the clock holds would overflow the chest's ticks: refused by name.
const std::string kMoments = "Unix seconds from " + FormatNumber(engine::Clock::kMinUnixSeconds) + " to " +
                             FormatNumber(engine::Clock::kMaxUnixSeconds);
const std::string kSpans = "a number of seconds from 0 to " + FormatNumber(engine::Clock::kMaxUnixSeconds);

std::optional<double> ParseSpan(const std::string& text) {
    auto v = ParseNumber(text);
    // Both ends are allowed. With 0, wait runs no frame and until checks just once.
    if (!v || *v < 0 || *v > engine::Clock::kMaxUnixSeconds) return std::nullopt;
    return v;
}

std::string ParseClockSet(const Line& w, Command& c) {
    auto v = ParseNumber(w[2]);
    if (!v || *v < engine::Clock::kMinUnixSeconds || *v > engine::Clock::kMaxUnixSeconds)
        return Expected("a moment the clock holds (" + kMoments + ")", w[2]);
    return Done(c, [s = *v](Run& r) {
        engine::Clock::SetVirtual(s);
        // Without this the next frame would compute its time from the old anchor and jump back.
        r.Reanchor();
    });
}

std::string ParseClockAdvance(const Line& w, Command& c) {
    auto v = ParseNumber(w[2]);
    // Negative spans are accepted, so a script can also move the clock backwards.
    if (!v || std::fabs(*v) > engine::Clock::kMaxUnixSeconds)
        return Expected("a number of seconds the clock holds (at most " + FormatNumber(engine::Clock::kMaxUnixSeconds) +
                            " either way)",
                        w[2]);
    return Done(c, [s = *v](Run& r) {
        engine::Clock::Advance(s);
        r.Reanchor();
    });
}

std::string ParseSettingSet(const Line& w, Command& c) {
    const std::string key = w[2], type = w[3], raw = w[4];
    if (type == "int") {
        auto v = ParseWhole<int>(raw);
        if (!v) return Expected("a 32-bit integer", raw);
        return Done(c, [key, v = *v](Run&) { engine::Settings::SetInt(key, v); });
    }
    if (type == "float") {
        auto v = ParseNumber(raw);
        // 1e39 fits a double but not a float, so the number is tested again after narrowing.
        if (!v || !std::isfinite(static_cast<float>(*v))) return Expected("a finite float", raw);
        return Done(c, [key, v = static_cast<float>(*v)](Run&) { engine::Settings::SetFloat(key, v); });
    }
    if (type == "string") return Done(c, [key, raw](Run&) { engine::Settings::SetString(key, raw); });
    return Expected("int, float or string", type);
}

std::string ParseSettingDelete(const Line& w, Command& c) {
    return Done(c, [key = w[2]](Run&) { engine::Settings::DeleteKey(key); });
}

// The last word is one of two keywords, the first of them meaning true.
std::optional<bool> Choice(const Line& w, const char* yes, const char* no) {
    // Gives no value when the word is neither of the two; the callers then answer with the usage
    // of the verb.
    if (w.w.back() == yes) return true;
    if (w.w.back() == no) return false;
    return std::nullopt;
}

std::string ParseIapInit(const Line& w, Command& c) {
    auto ok = Choice(w, "ok", "fail");
    if (!ok) return w.Usage();
    return Done(c, [ok = *ok](Run&) { engine::StandInControls::Get().iapInitOk = ok; });
}

std::string ParseIapNext(const Line& w, Command& c) {
    auto approve = Choice(w, "approve", "decline");
    if (!approve) return w.Usage();
    return Done(c, [approve = *approve](Run&) { engine::StandInControls::Get().iapNextApprove = approve; });
}

std::string ParseIapDeliver(const Line& w, Command& c) {
    return Done(c, [id = w[2]](Run&) { engine::StandInDeliverPurchase(id); });
}

std::string ParseAdsRewarded(const Line& w, Command& c) {
    auto on = Choice(w, "available", "unavailable");
    if (!on) return w.Usage();
    // The name is what the before-boot message prints, so the chosen word is added to it:
    // "expected ads rewarded available before boot or load".
    c.name = "ads rewarded " + w[2];
    return Done(c, [on = *on](Run&) { engine::StandInControls::Get().rewardedAvailable = on; });
}

std::string ParseAdsInterstitial(const Line& w, Command& c) {
    auto on = Choice(w, "ready", "notready");
    if (!on) return w.Usage();
    c.name = "ads interstitial " + w[2];
    return Done(c, [on = *on](Run&) { engine::StandInControls::Get().interstitialReady = on; });
}

std::string ParseAdsRewardedNext(const Line& w, Command& c) {
    auto complete = Choice(w, "complete", "closed");
    if (!complete) return w.Usage();
    return Done(c, [complete = *complete](Run&) { engine::StandInControls::Get().rewardedNextComplete = complete; });
}

std::string ParseAdsOfferwallCredit(const Line& w, Command& c) {
    auto v = ParseWhole<int>(w[3]);
    if (!v) return Expected("a whole number of credits", w[3]);
    return Done(c, [v = *v](Run&) { engine::StandInOfferwallCredit(v); });
}

std::string ParseBoot(const Line&, Command& c) {
    c.counts = true;
    c.run = [](Run&) { return Load("boot into", "Splash"); };
    return "";
}

std::string ParseLoad(const Line& w, Command& c) {
    c.counts = true;
    c.run = [scene = w[1]](Run&) { return Load("load", scene); };
    return "";
}

std::string ParseWait(const Line& w, Command& c) {
    auto v = ParseSpan(w[1]);
    if (!v) return Expected(kSpans, w[1]);
    return Done(c, [s = *v](Run& r) {
        // wait 0.5 at a dt of 1/60 runs 30 frames. The count is fixed before the first of them.
        for (long long i = r.FramesFor(s); i > 0; --i) r.Frame();
    });
}

std::string ParseFrames(const Line& w, Command& c) {
    auto v = ParseWhole<long long>(w[1]);
    if (!v || *v < 0) return Expected("a number of frames", w[1]);
    return Done(c, [count = *v](Run& r) {
        for (long long i = 0; i < count; ++i) r.Frame();
    });
}

// tap and press: the pointer goes down (and for tap up) where a player's finger would.
std::string ParsePointer(const Line& w, Command& c) {
    if (auto e = CheckSelector(w[1]); !e.empty()) return e;
    c.counts = true;
    // tap and press share this closure and differ in up. After a press the pointer stays down
    // until a release line, while a tap lifts it without a frame in between.
    c.run = [sel = w[1], op = w[0], up = w[0] == "tap"](Run&) -> Failure {
        engine::Vec2 centre;
        if (auto f = Reach(op, sel, centre)) return f;
        Engine::PointerDown(centre);
        if (up) Engine::PointerUp(centre);
        return std::nullopt;
    };
    return "";
}

std::string ParseRelease(const Line& w, Command& c) {
    if (auto e = CheckSelector(w[1]); !e.empty()) return e;
    c.counts = true;
    // The press target takes the release wherever it lands, as a finger lifting.
    c.run = [sel = w[1]](Run&) -> Failure {
        // Only the object's existence matters, as its centre gives the point. Being inactive or
        // covered does not fail a release, unlike a tap.
        GameObject* g = Engine::Find(sel);
        if (!g) return "expected to release " + sel + ", found no object " + sel;
        Engine::PointerUp(g->WorldRect().Center());
        return std::nullopt;
    };
    return "";
}

// expect and until share the expectations; until may end with a limit in seconds.
std::string ParseExpectOrUntil(const Line& w, Command& c) {
    const std::string& op = w[0];
    const Args rest(w.w.begin() + 1, w.w.end());
    const size_t words = FindExpectationForm(rest).words;
    // One word more than the form needs is read as the limit. "until scene Lobby 5" has three
    // words where the form takes two, so the limit is 5 s; the same line with expect is refused.
    const bool limited = op == "until" && rest.size() == words + 1;
    if (rest.size() != words && !limited) return "expected " + ExpectationUsage(op, rest) + ", found " + Join(w.w);
    double limit = kDefaultUntilSeconds;
    if (limited) {
        auto v = ParseSpan(rest.back());
        if (!v) return Expected(kSpans, rest.back());
        limit = *v;
    }
    Expectation e;
    // Hands over exactly the words of the form, as ParseExpectation indexes them without looking
    // at the size.
    if (auto err = ParseExpectation(Args(rest.begin(), rest.begin() + static_cast<long>(words)), e); !err.empty())
        return err;
    c.counts = true;
    if (op == "expect") {
        c.run = [e](Run&) -> Failure {
            const Reading r = e.check();
            if (r.ok) return std::nullopt;
            return "expected " + e.what + ", found " + r.found;
        };
    } else {
        c.run = [e, limit](Run& run) -> Failure {
            // Checked before any frame, so an expectation that already holds costs no virtual
            // time.
            Reading r = e.check();
            // Stops at the first frame after which the check holds. The default 30 s at a dt of
            // 1/60 allows at most 1800 frames.
            for (long long i = run.FramesFor(limit); !r.ok && i > 0; --i) {
                run.Frame();
                r = e.check();
            }
            if (r.ok) return std::nullopt;
            return "expected " + e.what + " within " + FormatNumber(limit) + " s, found " + r.found;
        };
    }
    return "";
}

std::string ParseApplicationEvent(const Line& w, Command& c) {
    // pause and resume are one engine call with true or false. Even quit only sends the event: the
    // lines after it still run.
    return Done(c, [op = w[0]](Run&) {
        if (op == "quit")
            Engine::ApplicationQuit();
        else if (op == "back")
            Engine::Back();
        else
            Engine::ApplicationPause(op == "pause");
    });
}

std::string ParseDump(const Line& w, Command& c) {
    // This row leaves the word count to its parser, so the optional selector is limited here.
    if (w.size() > 2) return w.Usage();
    // The whole scene can always be printed, so this form is not counted, while the one with a
    // selector can miss its object and is.
    if (w.size() == 1) return Done(c, [](Run& r) { r.out << DumpScene() << std::endl; });
    if (auto e = CheckSelector(w[1]); !e.empty()) return e;
    c.counts = true;
    c.run = [sel = w[1]](Run& r) -> Failure {
        GameObject* g = Engine::Find(sel);
        if (!g) return "expected to dump " + sel + ", found no object " + sel;
        r.out << Describe(g).dump() << std::endl;
        return std::nullopt;
    };
    return "";
}

std::string ParseDumpNotifications(const Line&, Command& c) {
    return Done(c, [](Run& r) { r.out << engine::StandInNotificationsJson() << std::endl; });
}

std::string ParseEcho(const Line& w, Command& c) {
    // The words are joined again by single blanks, so echo a   "b  c" prints a b  c: blanks
    // between words shrink, those inside quotes stay.
    return Done(c, [text = Join(w.w, 1)](Run& r) { r.out << text << std::endl; });
}

std::string ParseScreenshot(const Line& w, Command& c) {
    // The comparison is exact, so .PNG is refused as well, before the script runs.
    if (fs::path(w[1]).extension() != ".png") return Expected("a file name ending in .png", w[1]);
    c.counts = true;
    c.run = [file = w[1]](Run& r) -> Failure {
        const std::string head = "expected a screenshot in " + file + ", found ";
        if (!r.render) return head + "no renderer (run with --render)";
        if (!r.renderer) return head + "no renderer (the software renderer could not start)";
        std::error_code ec;
        // An error from creating the folder is ignored, because the write that follows would then
        // fail and be reported.
        if (auto parent = fs::path(file).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
        // Drawn now, so the picture shows what the last commands did.
        r.renderer->Render();
        if (!r.renderer->Screenshot(file)) return head + "the renderer could not write it";
        return std::nullopt;
    };
    return "";
}

// Only BeforeBoot restricts a line: Parse refuses it once a StartsGame line has been accepted.
// AnyTime lines are allowed ahead of boot too.
enum class When { AnyTime, BeforeBoot, StartsGame };

// One row per form of a command. A line takes the row whose words lead it, the longest
// such; a line of a known verb that fits none of its rows is shown all of them.
struct Form {
    const char* words;  // the leading words that pick the row
    const char* usage;
    size_t count;  // words on the line; 0 when the parser counts them
    When when;
    Parser parse;
    const char* help;
};

// The order of the rows sets the order in the help and in usage messages. It does not affect
// matching, where the longest row wins.
const Form kForms[] = {
    {"seed", "seed N", 2, When::BeforeBoot, ParseSeed, "seed the shared random generator"},
    {"clock set", "clock set UNIX_SECONDS", 3, When::BeforeBoot, ParseClockSet, "start the wall clock there"},
    {"setting set", "setting set KEY int|float|string VALUE", 5, When::BeforeBoot, ParseSettingSet,
     "write a key of the store"},
    {"setting delete", "setting delete KEY", 3, When::BeforeBoot, ParseSettingDelete, "delete a key of the store"},
    {"iap init", "iap init ok|fail", 3, When::BeforeBoot, ParseIapInit, "whether the purchase service initialises"},
    {"ads rewarded", "ads rewarded available|unavailable", 3, When::BeforeBoot, ParseAdsRewarded,
     "whether a rewarded video is offered"},
    {"ads interstitial", "ads interstitial ready|notready", 3, When::BeforeBoot, ParseAdsInterstitial,
     "whether an interstitial is ready"},
    {"boot", "boot", 1, When::StartsGame, ParseBoot, "start the game at the splash scene"},
    {"load", "load SCENE", 2, When::StartsGame, ParseLoad, "load a scene directly"},
    {"wait", "wait SECONDS", 2, When::AnyTime, ParseWait, "run frames for that much virtual time"},
    {"frames", "frames N", 2, When::AnyTime, ParseFrames, "run N frames"},
    {"clock advance", "clock advance SECONDS", 3, When::AnyTime, ParseClockAdvance,
     "move the wall clock only, no frames"},
    {"tap", "tap SEL", 2, When::AnyTime, ParsePointer, "pointer down and up at the object's centre"},
    {"press", "press SEL", 2, When::AnyTime, ParsePointer, "pointer down at the object's centre"},
    {"release", "release SEL", 2, When::AnyTime, ParseRelease, "pointer up over the object"},
    {"until", "until EXPECTATION [SECONDS]", 0, When::AnyTime, ParseExpectOrUntil,
     "run frames until it holds (default limit 30 s)"},
    {"expect", "expect EXPECTATION", 0, When::AnyTime, ParseExpectOrUntil, "check it now"},
    {"pause", "pause", 1, When::AnyTime, ParseApplicationEvent, "the application's pause event"},
    {"resume", "resume", 1, When::AnyTime, ParseApplicationEvent, "the application's resume event"},
    {"quit", "quit", 1, When::AnyTime, ParseApplicationEvent, "the application's quit event"},
    {"back", "back", 1, When::AnyTime, ParseApplicationEvent,
     "the phone's back key (Escape): closes the topmost popup, else the scene's back"},
    {"iap next", "iap next approve|decline", 3, When::AnyTime, ParseIapNext, "the answer of the next purchase dialog"},
    {"iap deliver", "iap deliver PRODUCT_ID", 3, When::AnyTime, ParseIapDeliver,
     "the store delivers a purchase on its own"},
    {"ads rewarded next", "ads rewarded next complete|closed", 4, When::AnyTime, ParseAdsRewardedNext,
     "how the next rewarded video ends"},
    {"ads offerwall credit", "ads offerwall credit N", 4, When::AnyTime, ParseAdsOfferwallCredit,
     "the offerwall reports N credits"},
    {"dump", "dump [SEL]", 0, When::AnyTime, ParseDump, "print the subtree (or the scene) as JSON"},
    {"dump notifications", "dump notifications", 2, When::AnyTime, ParseDumpNotifications,
     "print the scheduled notifications as JSON"},
    {"echo", "echo TEXT", 0, When::AnyTime, ParseEcho, "print TEXT on a line of its own"},
    {"screenshot", "screenshot FILE.png", 2, When::AnyTime, ParseScreenshot, "save the frame (with --render)"},
};

// How many of the line's words a row's words match: all of them, or none.
size_t Leads(const char* words, const Args& w) {
    std::istringstream in(words);
    size_t i = 0;
    for (std::string word; in >> word; ++i)
        if (i >= w.size() || w[i] != word) return 0;
    return i;
}

// Fills c from the words of one line, or says what is wrong with them.
std::string ParseCommand(const Args& w, Command& c) {
    // Expects at least one word; Parse skips blank and comment lines before calling.
    const Form* form = nullptr;
    size_t best = 0;
    std::string forms;
    for (const auto& f : kForms) {
        // Compares the verb alone, so "ads foo" still gathers the usage of all ads rows for its
        // message. An unknown verb gathers none, and that is how it is recognised below.
        if (std::string_view(f.words).substr(0, std::string_view(f.words).find(' ')) != w[0]) continue;
        forms += (forms.empty() ? "" : " | ") + std::string(f.usage);
        if (size_t n = Leads(f.words, w); n > best) {
            best = n;
            form = &f;
        }
    }
    if (forms.empty()) return Expected("a command", w[0]);
    const Line line{w, forms};
    if (!form || (form->count && w.size() != form->count)) return line.Usage();
    // Set before the parser runs, because some parsers replace the name with a fuller one.
    c.name = form->words;
    c.beforeBoot = form->when == When::BeforeBoot;
    c.startsGame = form->when == When::StartsGame;
    return form->parse(line, c);
}

// Column width for the usage strings of the help.
constexpr size_t kUsageColumn = 40;

void HelpRow(std::string& out, const std::string& usage, const std::string& help) {
    out += "  " + usage;
    // A usage that fills the column gets a line of its own and the help starts in the same column
    // below it. The test also guards the subtraction, which is unsigned and would wrap: "boot" is
    // padded with 36 blanks, a usage of 48 characters wraps.
    if (usage.size() >= kUsageColumn) out += "\n  ";
    out += std::string(kUsageColumn - (usage.size() >= kUsageColumn ? 0 : usage.size()), ' ') + help + "\n";
}

std::string MakeTempDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "amberdraw-script-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards. An empty
    // result means failure, and on success the caller has to delete the directory.
    if (ec || !mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

// The state shared by all files of one runner. Both streams are references, so they must outlive
// it.
struct ScriptRunner::Impl {
    Options options;
    std::ostream& out;
    std::ostream& failures;
    // Null when drawing was not asked for or could not start; the commands still run in that case.
    std::unique_ptr<engine::IRenderer> renderer;

    void Fail(const std::string& name, int line, const std::string& message) {
        failures << name << ":" << line << ": " << message << std::endl;
    }
    // A problem with the whole file rather than one of its lines.
    void FailFile(const std::string& name, const std::string& message) {
        failures << name << ": " << message << std::endl;
    }

    // Every line is checked before anything runs; the problems come back counted.
    int Parse(const std::string& name, const std::string& source, std::vector<Command>& commands) {
        int errors = 0;
        // The line of the first valid boot or load, or 0 while there is none, which works because
        // lines count from 1.
        int startedAt = 0;
        std::istringstream in(source);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::string error;
            auto words = Tokenize(text, error);
            // Skipped lines still advance the counter, so messages keep the file's own numbering.
            if (words && words->empty()) continue;
            Command c;
            c.line = line;
            if (words) error = ParseCommand(*words, c);
            if (error.empty() && c.beforeBoot && startedAt)
                error = "expected " + c.name + " before boot or load (line " + std::to_string(startedAt) +
                        "), found it after";
            if (!error.empty()) {
                Fail(name, line, error);
                ++errors;
                // Goes on after an error, so that one run reports all bad lines.
                continue;
            }
            if (c.startsGame && !startedAt) startedAt = line;
            commands.push_back(std::move(c));
        }
        return errors;
    }

    ScriptCounts RunSource(const std::string& name, const std::string& source) {
        std::vector<Command> commands;
        // Returns before the engine or the disk is touched. Each bad line counts as one failure.
        if (int errors = Parse(name, source, commands)) return {0, errors};

        const bool tempDir = options.dataDir.empty();
        const std::string dataDir = tempDir ? MakeTempDir() : options.dataDir;
        // Covers a temporary directory that could not be made; a directory given in the options is
        // never empty here.
        if (dataDir.empty()) {
            FailFile(name, "expected a temporary data directory, found none could be made");
            return {0, 1};
        }

        // Must come before the time is read below, or this file would start at the virtual time
        // where the previous one ended.
        engine::Clock::SetReal();
        engine::Context::Reset(
            {.clock = engine::Clock::UnixSecondsPrecise(), .seed = options.seed, .captureLog = true});
        // Virtual time is exact: a long frame runs every fixed step it spans.
        engine::Time::maximumDeltaTime = std::max(engine::Time::kDefaultMaximumDeltaTime, options.dt);
        engine::Engine::SetRenderer(renderer.get());

        ScriptCounts counts;
        // The store has to be open before the first command, as setting lines and the game use it.
        // When it cannot be opened the file counts as one failure, no command runs, and the
        // teardown below still happens.
        if (!engine::Settings::Open(dataDir)) {
            FailFile(name, "expected a settings store that can be written, found: " + engine::Settings::OpenError());
            counts.failed = 1;
        } else {
            app::RegisterGameScenes();
            // Built after the reset, because its anchor is taken from the clock at this moment.
            Run run{options.dt, out, renderer.get(), options.render};
            for (auto& c : commands) {
                // Failures do not end the loop, so later commands run against whatever state the
                // failed one left.
                Failure f = c.run(run);
                if (!c.counts) continue;
                if (f) {
                    Fail(name, c.line, *f);
                    ++counts.failed;
                } else {
                    ++counts.passed;
                }
            }
        }
        // The game's OnDisable and OnDestroy still write into this file's store.
        engine::Context::Options after;
        after.captureLog = false;
        // Done while the store and its directory still exist, so those last writes have somewhere
        // to go.
        engine::Context::Reset(after);
        engine::Engine::SetRenderer(nullptr);
        if (tempDir) {
            std::error_code ec;
            // Removes the directory made for this run and nothing else; one given in the options
            // is kept. An error here does not change the counts.
            fs::remove_all(dataDir, ec);
        }
        return counts;
    }
};

// Built from the same tables the parser uses, so a new row shows up in the help without further
// work.
std::string ScriptLanguage() {
    std::string out =
        "The automation language: one command a line, # starts a comment, double quotes group words.\n"
        "Time is virtual: frames of --dt seconds, and the wall clock moves with them.\n";
    for (When when : {When::BeforeBoot, When::AnyTime}) {
        out += when == When::BeforeBoot ? "\nBefore boot:\n" : "\nAny time:\n";
        // Both sides ask just whether it is BeforeBoot, so boot and load land under "Any time".
        for (const auto& f : kForms)
            if ((f.when == When::BeforeBoot) == (when == When::BeforeBoot)) HelpRow(out, f.usage, f.help);
    }
    out += "\nAn EXPECTATION is one of:\n";
    for (const auto& f : kExpectationForms) HelpRow(out, f.usage, f.help);
    out += "\nPROPERTY is one of " + PropertyNames(kProperties) +
           ".\n"
           "SEL is a name, or names joined by / each matched below the previous one; the first match wins.\n"
           "Numbers compare within 0.01, setting floats within 0.0001; <absent> is a missing key.\n";
    return out;
}

ScriptRunner::ScriptRunner(Options options, std::ostream& out, std::ostream& failures)
    : impl_(new Impl{std::move(options), out, failures, nullptr}) {
    if (impl_->options.render) {
        // Created once and lent to the engine for each file. Failing to start only logs a warning
        // here; screenshot lines report it as their own failure.
        impl_->renderer = engine::sdl::CreateOffscreenRenderer(1920, 1080);
        if (!impl_->renderer)
            engine::Log::Warning("script: the software renderer could not start; frames are not drawn");
    }
}

ScriptRunner::~ScriptRunner() {
    // Detached before impl_ is destroyed, so the engine is not left with a pointer to a freed
    // renderer.
    engine::Engine::SetRenderer(nullptr);
    engine::Clock::SetReal();
}

ScriptCounts ScriptRunner::RunSource(const std::string& name, const std::string& source) {
    return impl_->RunSource(name, source);
}

ScriptCounts ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        impl_->FailFile(path, "expected a readable script, found it could not be opened");
        // An unreadable file counts as one failure, so it shows in the total instead of passing as
        // an empty script.
        return {0, 1};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return RunSource(path, text.str());
}

ScriptCounts ScriptRunner::RunAll(const std::vector<std::string>& paths) {
    ScriptCounts total;
    // A failing file does not stop the next. Each one runs with its own context, but a data
    // directory given in the options is shared, so settings carry over between files.
    for (const auto& p : paths) total += RunFile(p);
    impl_->out << total.passed << " passed, " << total.failed << " failed" << std::endl;
    return total;
}

}  // namespace app
