#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

// Rains coloured confetti over its window while canSpawn is on.
class Window_Confetti : public engine::Component {
public:
    struct Vec3 {
        float x = 0, y = 0, z = 0;
    };
    // One falling piece.
    class Confetti {
    public:
        engine::Handle<engine::GameObject> pieceObject;
        engine::RectTransform* pieceRect = nullptr;
        engine::Vec2 anchoredPosition;
        Vec3 euler;
        float eulerSpeed = 0;
        engine::Vec2 moveAmount;
        float minimumY = 0;

        Confetti(const engine::Template& pfConfetti, engine::GameObject* window, engine::Vec2 position,
                 engine::Color color, float minimumY);
        // Moves and spins the piece; false once it has fallen out (its object is then destroyed).
        bool Update(float dt);
    };

    static constexpr float SPAWN_TIMER_MAX = 0.033f;

    engine::Template pfConfetti;  // empty: a small plain picture
    std::vector<engine::Color> colorArray;
    std::vector<Confetti> confettiList;
    float spawnTimer = 0;
    bool canSpawn = true;

    void Awake() override;
    void Update() override;
    void SpawnConfetti();
    void DisableConfetti() { canSpawn = false; }
};

// A confetti window stretched over parent, named name, not spawning until a win
// turns canSpawn on.
engine::GameObject* BuildConfetti(engine::GameObject* parent, const std::string& name = "confettiObject");
