#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

// Fits its panel inside the device safe area on screens taller than 16:9.
class SafeArea : public engine::Component {
public:
    enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2 };
    static SimDevice Sim;
    // Normalised simulated safe areas, portrait then landscape (development aid only).
    static constexpr engine::Rect NSA_iPhoneX[2] = {{0, 0.041872f, 1, 0.903941f},
                                                    {0.054187f, 0.056f, 0.891626f, 0.944f}};
    static constexpr engine::Rect NSA_iPhoneXsMax[2] = {{0, 0.037946f, 1, 0.912946f},
                                                        {0.049107f, 0.050725f, 0.901786f, 0.949275f}};

    engine::RectTransform* Panel = nullptr;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    bool ConformX = true;
    bool ConformY = true;

    void Awake() override;
    void Update() override;

    bool IsIPhoneXAspect() const;
    void Refresh();
    engine::Rect GetSafeArea() const;
    void ApplySafeArea(engine::Rect r);
};
