/*
 * Steps an image through sprite paths as frame time adds up. PlayAnimation resets the playback
 * state and shows frame 0; Update then moves on at most one frame per call and raises the events
 * when the list wraps.
 */
#include "shell/ImageAnimator.h"

#include "platform/Engine.h"

void ImageAnimator::Awake() {
    if (auto* img = gameObject()->GetComponent<engine::Image>()) image = img->Self<engine::Image>();
    if (!frameArray.empty())
        PlayAnimation(frameArray, framerate, false);
    else
        isPlaying = false;
}

void ImageAnimator::PlayAnimation(const std::vector<std::string>& frames, float frameTime, bool /*loopArgument*/) {
    // Repetition follows the loop field; the argument is not kept.
    frameArray = frames;
    framerate = frameTime;
    currentFrame = 0;
    timer = 0;
    loopCounter = 0;
    isPlaying = !frameArray.empty();
    if (isPlaying) Show(0);
}

void ImageAnimator::Show(int frame) {
    if (image) image->sprite = frameArray[frame];
}

void ImageAnimator::Update() {
    if (!isPlaying || frameArray.empty()) return;
    timer += static_cast<float>(engine::Time::deltaTime);
    if (timer < framerate) return;
    // The remainder is kept: at 0.1 seconds per frame, a timer of 0.13 carries 0.03 over.
    timer -= framerate;
    currentFrame = (currentFrame + 1) % static_cast<int>(frameArray.size());
    if (currentFrame == 0 && !loop) {
        isPlaying = false;  // the last frame stays shown
    } else {
        Show(currentFrame);
        if (currentFrame != 0) return;
    }
    // Reached only on a wrap, so the first-time event comes once per PlayAnimation, just before
    // the regular one.
    if (loopCounter++ == 0) OnAnimationLoopedFirstTime.Raise(this);
    OnAnimationLooped.Raise(this);
}
