#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/Odds.h"

// The odds of the games whose prize rests on the player's timing and on physics
// (knife hit, coin drop, claw machine). No formula gives them: they are measured
// by playing the real game on the headless engine at random moments. A
// measurement takes seconds, so the game ships one, made on its content file and
// marked with that file's fingerprint; a panel shows it only while the file is
// the one it was made on.
namespace minigames {

bool IsMeasuredGame(const std::string& game);
std::vector<std::string> MeasuredGames();  // in the lobby's order

// The asset a measured game plays ("minigames/knife_hit").
std::string MeasuredContentAsset(const std::string& game);

// Plays the game `plays` times at random moments, from a fresh headless engine
// seeded with `seed`, and leaves the engine reset. contentFile: a file on disk to
// play instead of the game's own asset. Nothing, with the reason, when the game is
// unknown or its content is refused.
std::optional<OddsTable> MeasureOdds(const std::string& game, const std::string& contentFile, long long plays,
                                     std::uint64_t seed, std::string& error);

// A short, stable fingerprint of a content file's bytes (FNV-1a, 64 bits, hex).
std::string ContentFingerprint(const std::string& text);

// The shipped measurement of a game, when it was made on content with this text;
// nothing when there is none or the content has changed since.
std::optional<OddsTable> ShippedOdds(const std::string& game, const std::string& contentText);
// The same for the game's own asset.
std::optional<OddsTable> ShippedOdds(const std::string& game);

// What a game's panel shows when the shipped measurement is not for its content:
// the prizes without chances, and that they are being measured again.
OddsTable PendingOdds(const std::string& game, const std::string& contentText);

// What the panel of a game playing contentPath (an asset) shows: the shipped
// measurement while it was made on that content, else PendingOdds.
OddsTable PanelOdds(const std::string& game, const std::string& contentPath);

// The shipped file's form: per game its fingerprint and its table.
nlohmann::json SnapshotEntry(const OddsTable& t, const std::string& fingerprint);
std::optional<OddsTable> OddsFromJson(const nlohmann::json& j);

}  // namespace minigames
