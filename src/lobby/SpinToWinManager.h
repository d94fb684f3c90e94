#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

// One configured prize of the spin-to-win wheel: "$" and a whole number of cash
// units, and its relative chance.
struct PrizeElement {
    std::string prize;
    std::int32_t winWeight = 0;
};

enum class Exit : std::int32_t { Always = 0, OnlyAfterSpin = 1, Never = 2 };

// Holds the wheel's prize list and exit-confirmation mode for the lobby scene.
class SpinToWinManager : public engine::Component {
public:
    static engine::Handle<SpinToWinManager> instance;
    std::vector<PrizeElement> prizeList;
    Exit showPopupOnExit = Exit::OnlyAfterSpin;

    static std::vector<PrizeElement> PrizeList();
    static Exit PopupOnExit();

    void Awake() override;

    // The content file (assets/lobby/spin_to_win.json) as the scene reads it.
    struct Config {
        std::vector<PrizeElement> prizes;
        Exit exit = Exit::OnlyAfterSpin;
    };
    static Config DefaultConfig();
    // The parsed content, or nothing with the reason in error.
    static std::optional<Config> ParseConfig(const std::string& json, std::string& error);
    // Reads an asset; a missing or broken one is reported and the defaults serve.
    static Config LoadConfig(const std::string& assetPath);
    // The cash a prize text pays: every "$" removed, a whole number; nothing when it is not one.
    static std::optional<std::int32_t> PrizeAmount(const std::string& prize);

    static constexpr int kSlotCount = 8;
    static constexpr std::int32_t kMaxWeight = 10000;
};
