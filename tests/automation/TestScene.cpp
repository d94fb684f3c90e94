/*
 * Builds two small scenes from engine objects and registers them by name, so scripts can drive
 * objects whose names, places and values are known. BuildTestScene makes the objects, then gives
 * the components raw pointers to the labels and objects they change. From there the components act
 * on their own, on clicks, on frames, on a coroutine and on pause. The pointers are set after
 * AddComponent returns, so no component may use them in Awake.
 */
#include "automation/TestScene.h"

#include <string>

#include "platform/Clock.h"
#include "platform/Coroutine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

using namespace engine;

namespace {

// Awake looks up the Button on its own object, so the button must be added first, as MakeButton
// does. The label is still null at that point and is read only when a click arrives.
class TapCounter : public Component {
public:
    Text* label = nullptr;
    int count = 0;
    void Awake() override {
        gameObject()->GetComponent<Button>()->onClick.AddListener([this] {
            ++count;
            label->text = std::to_string(count);
            Log::Info("tapped " + std::to_string(count));
        });
    }
};

class Director : public Component {
public:
    GameObject* late = nullptr;
    GameObject* mover = nullptr;
    void Start() override {
        StartCoroutine(this, Appear());
        Tween::MoveAnchored(mover, {300, 0}, 1.0f)->SetEase(Ease::Linear);
    }
    // Each pause schedules one reminder at the current wall clock plus an hour: a pause at
    // 1700003601 gives 1700007201.
    void OnApplicationPause(bool paused) override {
        if (!paused) {
            Services::Notifications().CancelAllScheduled();
            return;
        }
        Notification n;
        n.title = "Come back";
        n.text = "Your coins are waiting";
        n.fireTime = Clock::UnixSeconds() + 3600;
        Services::Notifications().Schedule(n);
    }

private:
    // The second counts from Start, and late must already be inactive for its appearance to show.
    Coroutine Appear() {
        co_await WaitForSeconds(1.0);
        late->SetActive(true);
    }
};

class Readouts : public Component {
public:
    Text* frames = nullptr;
    Text* clock = nullptr;
    void Update() override {
        frames->text = std::to_string(Time::frameCount);
        clock->text = std::to_string(Clock::UnixSeconds());
    }
};

Text* Label(const std::string& name, GameObject* parent, Vec2 at, const std::string& text) {
    auto* t = GameObject::Create(name, parent, at, {300, 60})->AddComponent<Text>();
    t->text = text;
    return t;
}

GameObject* MakeButton(const std::string& name, Vec2 at) {
    auto* g = GameObject::Create(name, nullptr, at, {200, 80});
    g->AddComponent<Image>()->sprite = "Sprites/button";
    g->AddComponent<Button>();
    return g;
}

// Creation order matters: the blocker comes after coveredButton and before tapButton, so it covers
// the first and leaves the second open to taps.
void BuildTestScene() {
    MakeButton("coveredButton", {-600, 300});
    auto* blocker = GameObject::Create("blocker");
    // Anchors at opposite corners with a zero sizeDelta stretch the image over the whole area.
    blocker->transform.anchorMin = {0, 0};
    blocker->transform.anchorMax = {1, 1};
    blocker->transform.sizeDelta = {0, 0};
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0.5f};

    auto* tap = MakeButton("tapButton", {0, 300});
    Label("buttonLabel", tap, {0, 0}, "Tap");
    auto* counter = tap->AddComponent<TapCounter>();
    counter->label = Label("countLabel", nullptr, {0, 200}, "0");
    counter->label->color = {1, 0, 0, 1};

    auto* save = MakeButton("saveButton", {300, 300});
    // The lambda keeps the counter's pointer, so it stores the count at the time of the click, not
    // the 0 at build time.
    save->GetComponent<Button>()->onClick.AddListener([counter] { Settings::SetInt("taps", counter->count); });

    auto* late = Label("lateLabel", nullptr, {0, -100}, "here")->gameObject();
    late->SetActive(false);
    auto* mover = GameObject::Create("mover", nullptr, {0, 0}, {50, 50});
    mover->AddComponent<Image>();

    auto* director = GameObject::Create("director")->AddComponent<Director>();
    director->late = late;
    director->mover = mover;
    auto* readouts = GameObject::Create("readouts")->AddComponent<Readouts>();
    readouts->frames = Label("frameLabel", readouts->gameObject(), {0, 0}, "");
    readouts->clock = Label("clockLabel", readouts->gameObject(), {0, -60}, "");

    Label("greeting", nullptr, {0, -200}, Settings::GetString("greeting", "hello"));
    Label("adsLabel", nullptr, {0, -260}, Services::Ads().IsRewardedVideoAvailable() ? "ads" : "no ads");
    Label("randomLabel", nullptr, {0, -320}, std::to_string(Random::Range(0, 1000000000)));

    // The object outlives its scene, so a second load finds it and must not add another pair of
    // sources. Music is added first, which makes it audio 0 and the tap sound audio 1 in scripts.
    if (!Engine::Find("AudioController")) {
        auto* audio = GameObject::Create("AudioController");
        DontDestroyOnLoad(audio);
        auto* music = audio->AddComponent<AudioSource>();
        music->clip = "Sounds/music";
        music->loop = true;
        music->Play();
        auto* sfx = audio->AddComponent<AudioSource>();
        sfx->clip = "Sounds/tap";
        sfx->volume = 0.5f;
    }
}

}  // namespace

void RegisterAutomationTestScenes() {
    SceneManager::Register("TestScene", BuildTestScene);
    // This scene makes no AudioController, so loaded alone it has no audio for a script to find.
    SceneManager::Register("OtherScene", [] { Label("otherLabel", nullptr, {0, 0}, "other"); });
}
