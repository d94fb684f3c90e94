// Runs the build-time sound generator and checks what the game will load from "Sounds/".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the sound generator as a separate program, then checks the WAV files it leaves behind.
// Generate gives the run an empty folder, Samples decodes a clip from it through ReadFile and Le,
// and kSounds says which clips must exist and whether each is a loop or a one-shot effect. The
// test compares names in both directions, then levels, length and edges, and last runs the
// generator again to compare bytes.
constexpr int kRate = 22050;

struct Expected {
    int bpm = 0;  // music: tempo and whole 4/4 bars of the loop; 0 for a one-shot effect
    int bars = 0;
};

// Every name the game plays through the audio service, plus the table's coin and blip.
const std::map<std::string, Expected> kSounds = {
    {"Splash", {120, 4}},
    {"lobby_music2", {100, 8}},
    {"Beach", {120, 8}},
    {"Underwater", {90, 6}},
    {"Christmas", {120, 8}},
    {"BGM", {126, 8}},
    {"tap", {}},
    {"Selected_Number", {}},
    {"ballHit", {}},
    {"win3", {}},
    {"hold", {}},
    {"card_turn2", {}},
    {"coin", {}},
    {"blip", {}},
    {"wheelTick", {}},
    {"knifeThunk", {}},
    {"coinClink", {}},
    {"clawMotor", {}},
    {"coin", {}},
    {"blip", {}},
    {"reelStop", {}},
    {"leverPull", {}},
    {"slotWin", {}},
    {"lidCreak", {}},
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that can't be opened reads as an empty string, which the size check in Samples then
    // turns into a failure.
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    // WAV numbers are little-endian, so this starts at the highest byte: 22 56 00 00 (hex) becomes
    // 0x5622, which is 22050. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended into the upper bits.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Parses a canonical 16-bit mono PCM WAV; fails the test on anything else.
std::vector<int16_t> Samples(const fs::path& file) {
    const std::string b = ReadFile(file);
    std::vector<int16_t> out;
    EXPECT_GE(b.size(), 44u) << file;
    // EXPECT_GE only records the failure; without this return the fixed header offsets below would
    // be read past the end.
    if (b.size() < 44) return out;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << file;
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << file;
    // The RIFF size leaves out its own 8 leading bytes, while the data size further down leaves
    // out the whole 44-byte header.
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8) << file;
    EXPECT_EQ(Le(b, 20, 2), 1u) << file << ": PCM";
    EXPECT_EQ(Le(b, 22, 2), 1u) << file << ": mono";
    EXPECT_EQ(Le(b, 24, 4), static_cast<uint32_t>(kRate)) << file;
    EXPECT_EQ(Le(b, 34, 2), 16u) << file;
    EXPECT_EQ(b.substr(36, 4), "data") << file;
    const uint32_t bytes = Le(b, 40, 4);
    EXPECT_EQ(bytes, b.size() - 44) << file;
    for (size_t i = 44; i + 1 < b.size(); i += 2) out.push_back(static_cast<int16_t>(Le(b, i, 2)));
    return out;
}

fs::path Generate(const std::string& name) {
    const fs::path tool = fs::path(AMBER_GENERATED_ASSETS_DIR).parent_path() / "gen_sounds";
    // Per process: other build trees may run this test at the same moment.
    const fs::path dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    // Clears leftovers first, so a clip from an earlier run can't stand in for one the generator
    // failed to write.
    fs::remove_all(dir);
    const std::string cmd = "\"" + tool.string() + "\" \"" + dir.string() + "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

TEST(GenSounds, WritesEveryClipAsLoopableWavDeterministically) {
    const fs::path dir = Generate("amber_sounds_a");
    std::map<std::string, bool> seen;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().stem().string();
        ASSERT_EQ(entry.path().extension(), ".wav") << entry.path();
        ASSERT_TRUE(kSounds.count(name)) << "unexpected " << name;
        seen[name] = true;
    }
    for (const auto& [name, exp] : kSounds) {
        SCOPED_TRACE(name);
        // Indexing seen with an absent name inserts false, so a clip that wasn't written fails
        // here before it is opened.
        ASSERT_TRUE(seen[name]) << "missing " << name << ".wav";
        const auto s = Samples(dir / (name + ".wav"));
        ASSERT_FALSE(s.empty());
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << "nearly silent";
        EXPECT_LT(peak, 32767) << "clipped";
        if (exp.bpm) {
            // At 120 bpm a beat is 22050 * 60 / 120 = 11025 samples, so 4 bars of 4 beats are
            // 176400 samples, exactly 8 seconds. The division is integral: a new tempo should
            // divide 1323000 evenly, as the ones in the table do.
            const size_t loop = static_cast<size_t>(exp.bars) * 4 * (kRate * 60 / exp.bpm);
            EXPECT_EQ(s.size(), loop) << "not a whole number of bars";
            const double seconds = static_cast<double>(s.size()) / kRate;
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 20.0);
            // The end must run into the start like any two neighbouring samples.
            EXPECT_LT(std::abs(s.back() - s.front()), 1000) << "click at the loop point";
        } else {
            EXPECT_LE(s.size(), static_cast<size_t>(2 * kRate)) << "effect too long";
            EXPECT_LT(std::abs(static_cast<int>(s.front())), 200) << "starts with a click";
            EXPECT_LT(std::abs(static_cast<int>(s.back())), 200) << "ends with a click";
        }
    }

    const fs::path again = Generate("amber_sounds_b");
    for (const auto& [name, exp] : kSounds)
        EXPECT_EQ(ReadFile(dir / (name + ".wav")), ReadFile(again / (name + ".wav")))
            << name << " differs between runs";
    fs::remove_all(dir);
    fs::remove_all(again);
}

}  // namespace
