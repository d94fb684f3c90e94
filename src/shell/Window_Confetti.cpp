/*
 * Keeps a list of falling pieces, each pairing its motion data with a scene object created under
 * the window. Update moves the pieces, rebuilds the list from those still falling, then spawns a
 * burst when its timer runs out. SpawnConfetti is the one place that tests canSpawn, so turning it
 * off stops new pieces while the old ones fall to the end.
 */
#include "shell/Window_Confetti.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

using engine::GameObject;
using engine::Random;

namespace {
// One of the four tinted pieces of the art set.
GameObject* DefaultPiece(GameObject* parent) {
    auto* go = GameObject::Create("confetti", parent, {0, 0}, {18, 24});
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = "Sprites/confetti" + std::to_string(Random::Range(0, 4));
    img->raycastTarget = false;
    return go;
}
}  // namespace

Window_Confetti::Confetti::Confetti(const engine::Template& pfConfetti, GameObject* window, engine::Vec2 position,
                                    engine::Color color, float minY)
    : minimumY(minY) {
    GameObject* go = engine::Instantiate(pfConfetti ? pfConfetti : engine::Template(DefaultPiece), window);
    pieceObject = go->handle();
    pieceRect = &go->transform;
    anchoredPosition = position;
    // Anchoring to the centre makes positions count from the middle of the window, which is what
    // the half sizes in SpawnConfetti assume.
    pieceRect->anchorMin = pieceRect->anchorMax = {0.5f, 0.5f};
    pieceRect->anchoredPosition = position;
    pieceRect->sizeDelta = pieceRect->sizeDelta * Random::Range(0.8f, 1.2f);
    euler = {0, 0, Random::Range(0.0f, 360.0f)};
    pieceRect->rotation = euler.z;
    eulerSpeed = Random::Range(100.0f, 200.0f);
    if (Random::Range(0, 2) == 1) eulerSpeed = -eulerSpeed;
    moveAmount = {0, Random::Range(-250.0f, -150.0f)};
    if (auto* img = go->GetComponent<engine::Image>()) img->color = color;
}

bool Window_Confetti::Confetti::Update(float dt) {
    GameObject* go = pieceObject.get();
    // The object can be gone before the piece lands; returning false then drops the entry from the
    // list.
    if (!go) return false;
    anchoredPosition = anchoredPosition + moveAmount * dt;
    euler.z += eulerSpeed * dt;
    go->transform.anchoredPosition = anchoredPosition;
    go->transform.rotation = euler.z;
    if (anchoredPosition.y < minimumY) {
        engine::Destroy(go);
        return false;
    }
    return true;
}

void Window_Confetti::Awake() {
    confettiList.clear();
    SpawnConfetti();
}

void Window_Confetti::SpawnConfetti() {
    if (!canSpawn) return;
    const engine::Vec2 size = gameObject()->RectSize();
    const engine::Vec2 start{Random::Range(-size.x / 2, size.x / 2), size.y / 2};
    const engine::Color color =
        colorArray.empty() ? engine::Color::White() : colorArray[Random::Range(0, static_cast<int>(colorArray.size()))];
    // Pieces start on the top edge and end below the bottom one: in a window 1080 high they start
    // at y 540 and are destroyed below -540.
    confettiList.emplace_back(pfConfetti, gameObject(), start, color, -size.y / 2);
}

void Window_Confetti::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime);
    std::vector<Confetti> next;
    next.reserve(confettiList.size());
    for (auto& piece : confettiList)
        if (piece.Update(dt)) next.push_back(piece);
    confettiList = std::move(next);
    spawnTimer -= dt;
    if (spawnTimer <= 0) {
        // Adding the interval instead of resetting to it carries the overshoot along: a timer at
        // -0.010 becomes 0.023, so the next burst comes sooner. One call gives at most one burst.
        spawnTimer += SPAWN_TIMER_MAX;
        const int n = Random::Range(10, 40);
        for (int i = 0; i < n; ++i) SpawnConfetti();
    }
}

GameObject* BuildConfetti(GameObject* parent, const std::string& name) {
    engine::Engine::BeginBatch();  // Awake sees canSpawn off
    auto* window = GameObject::Create(name, parent);
    window->transform.anchorMin = {0, 0};
    window->transform.anchorMax = {1, 1};
    window->transform.sizeDelta = {0, 0};
    auto* confetti = window->AddComponent<Window_Confetti>();
    confetti->canSpawn = false;
    confetti->colorArray = {engine::Color::FromHex(0xFFC83DFF), engine::Color::FromHex(0xFF4D5AFF),
                            engine::Color::FromHex(0x3DA5FFFF), engine::Color::FromHex(0x4CD964FF),
                            engine::Color::FromHex(0xFF7AD9FF)};
    engine::Engine::EndBatch();
    return window;
}
