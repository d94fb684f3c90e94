/*
 * Holds the one replaceable callback that tells which variant is played.
 */
#include "core/GameTypes.h"

namespace {
GameTypeReader gReader = nullptr;
}

void SetGameTypeReader(GameTypeReader reader) { gReader = reader; }
CurrentGameType ReadGameType() { return gReader ? gReader() : CurrentGameType::kNone; }
