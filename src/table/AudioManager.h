#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// Card sounds of the dealing animation: each flipped card plays on the next of
// sources 2, 3 and 4, so up to three flips overlap without cutting each other off.
class AudioManager : public engine::Component {
public:
    engine::Handle<engine::AudioSource> blip;
    engine::Handle<engine::AudioSource> coin;
    std::int32_t index = 2;

    void OnEnable() override;
    void OnOneCardDrawAnimated();
    void OnOneCreditPayoutAnimated();
};
