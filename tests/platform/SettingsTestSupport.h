#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Context.h"
#include "platform/Log.h"
#include "platform/Settings.h"

// A fresh directory for a store, and the store back in memory afterwards.
class SettingsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/amber_settings_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        engine::Log::SetQuiet(true);
        engine::Context::Reset();
    }
    void TearDown() override {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        engine::Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// No room is left for a new row anywhere in the store, as on a full disk: the next write that needs one fails.
inline void FillStore() {
    engine::Settings::SetPageLimit(1);
    int n = 0;
    for (std::size_t size = 4096; size >= 1; size /= 2) {
        while (engine::Settings::PutRecord("filler", std::to_string(n), std::string(size, 'x'))) ++n;
        while (engine::Settings::SetString("filler" + std::to_string(n), std::string(size, 'x'))) ++n;
    }
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
