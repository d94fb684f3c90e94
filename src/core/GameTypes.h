#pragma once
#include <cstdint>

// The table the lobby picked: poker variant and theme share the banner index.
// Scoped, because both name their first value kNone.
enum class CurrentGameType : std::int32_t {
    kNone = 0,
    kJacksOrBetter = 1,
    kTensOrBetter = 2,
    kJokerPoker = 3,
    kDeucesWild = 4,
    kDoubleDeucesWild = 5,
    kAllAmerican = 6,
};

enum class CurrentThemeType : std::int32_t {
    kNone = 0,
    kBeach = 1,
    kAqua = 2,
    kChristmas = 3,
};

// Who says which variant is played: the wallet once it is up; a tool or a test may
// set its own. Without a reader the variant is kNone.
using GameTypeReader = CurrentGameType (*)();
void SetGameTypeReader(GameTypeReader reader);
CurrentGameType ReadGameType();
