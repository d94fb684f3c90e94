/*
 * Holds the frame list, playback position and completion events that PlayAnimation resets and
 * Update advances.
 */
#pragma once
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

// Flips its picture through a list of frames, framerate seconds per frame.
class ImageAnimator : public engine::Component {
public:
    Channel<ImageAnimator*> OnAnimationLoopedFirstTime;  // sender
    Channel<ImageAnimator*> OnAnimationLooped;
    std::vector<std::string> frameArray;  // sprite paths
    // Seconds per frame, so a larger value plays slower.
    float framerate = 0.1f;
    // Read at each wrap, so a change during play takes effect.
    bool loop = false;
    int currentFrame = 0;
    float timer = 0;
    engine::Handle<engine::Image> image;
    bool isPlaying = false;
    // Passes completed since PlayAnimation last began.
    int loopCounter = 0;

    void Awake() override;
    void Update() override;
    void PlayAnimation(const std::vector<std::string>& frames, float frameTime, bool loopArgument);
    void StopPlaying() { isPlaying = false; }

private:
    void Show(int frame);
};
