#pragma once
#include "platform/GameObject.h"

// Asks to turn the phone while the screen stands upright: the game is laid out
// for landscape and would fill a sliver of a portrait screen. It covers
// everything and takes every press until the screen is turned.
class PortraitNotice : public engine::Component {
public:
    engine::Handle<engine::GameObject> notice;
    void LateUpdate() override;
};

// The persistent "portraitNotice" root with its hidden cover.
engine::GameObject* BuildPortraitNotice();
