#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"

// Sample listener of the spin-to-win wheel: writes each of its events to the log.
class Example : public engine::Component {
public:
    void Show();

    void Start() override;
    void OnDestroy() override;

private:
    void Spun();
    void Spinned();
    void Claimed(std::string prize);
    void ClaimedIndex(std::int32_t index);
    void Closed();

    // From Start until the component is destroyed.
    std::vector<engine::Connection> spinEvents_;
};
