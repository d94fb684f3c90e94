#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/Renderer.h"

// Every screen of the game drawn through the real binary: the scripts under
// scenarios/render/ must pass and every picture they take must show something.
namespace {

namespace fs = std::filesystem;

std::vector<std::string> RenderScripts() {
    std::vector<std::string> out;
    const fs::path dir = fs::path(AMBER_TESTS_DIR) / "scenarios" / "render";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".script") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ScreensTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("amber_screens_" + std::to_string(getpid()) + "_" + GetParam());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);  // kept to look at when something failed
    }
    fs::path dir_;
};

TEST_P(ScreensTest, EveryPictureShowsSomething) {
    const fs::path script = fs::path(AMBER_TESTS_DIR) / "scenarios" / "render" / (GetParam() + ".script");
    const fs::path log = dir_ / "out.txt";
    // Coarser frames than the scenario run: the same screens for a third of the drawing.
    const std::string cmd = "cd '" + dir_.string() +
                            "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" AMBERDRAW_BIN "' script '" +
                            script.string() + "' --render --dt 0.05 > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_EQ(status, 0) << out.str();

    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
        if (e.path().extension() != ".png") continue;
        ++pictures;
        const auto img = engine::sdl::ReadImage(e.path().string());
        ASSERT_TRUE(img) << "cannot read " << e.path();
        EXPECT_EQ(img->width, 1920);
        EXPECT_FALSE(engine::sdl::LooksBlank(*img)) << e.path() << " is blank";
    }
    EXPECT_GT(pictures, 0) << "the script took no screenshot";
}

INSTANTIATE_TEST_SUITE_P(Render, ScreensTest, ::testing::ValuesIn(RenderScripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
