/*
 * Gives SDL tests a fixture that needs no screen or sound card, and a temporary asset folder.
 * EngineTest sets the dummy drivers before each test and resets the engine's shared context both
 * before and after it, while AssetDir registers its folder on construction and deletes it on
 * destruction. Includers bring in gtest first, because the fixture's base class comes from there.
 */
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Assets.h"
#include "platform/Context.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sdltest {

// SDL without a display or sound card; set before SDL starts.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A fresh folder of assets for one test, searched before the game's own.
class AssetDir {
public:
    AssetDir() {
        dir_ = std::filesystem::temp_directory_path() /
               ("amber_sdl_" + std::to_string(getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Assets::AddSearchPath(dir_.string());
    }
    ~AssetDir() {
        engine::Assets::ResetSearchPaths();
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& rel, const std::string& bytes) const {
        const auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }

private:
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDrivers();
        engine::Log::SetQuiet(true);
        engine::Context::Reset();
    }
    void TearDown() override {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        engine::Engine::SetRenderer(nullptr);
        engine::Log::SetQuiet(false);
    }
};

}  // namespace sdltest
