#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

// Listener list of a button or any UI event; listeners can be replaced.
class UnityEvent {
public:
    using Listener = std::function<void()>;
    int AddListener(Listener l);
    void RemoveListener(int id);
    void RemoveAllListeners();
    void Invoke();
    int Count() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

// A picture drawn in the object's rect.
class Image : public Component {
public:
    std::string sprite;  // asset path, e.g. "Sprites/cell"; empty draws a plain rectangle of the colour
    Color color = Color::White();
    bool raycastTarget = true;
    bool preserveAspect = false;
    float fillAmount = 1;  // horizontal fill from the left
    bool WantsPointer() const override { return false; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. With richText, <b>, <i>, <color=#RRGGBB[AA]> and <size=N> tags
// are understood by the renderer; PlainText() strips them.
class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool bold = false;
    bool raycastTarget = false;
    std::string PlainText() const;
};

// Clicks on release over itself while interactable. Tints its image by state.
class Button : public Component {
public:
    bool interactable = true;
    UnityEvent onClick;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    bool pressed() const { return pressed_; }
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override { pressed_ = false; }
    // Tint multiplier the renderer applies to the button's image.
    Color StateTint() const;

private:
    bool pressed_ = false;
};

// A horizontal value from 0 to 1, set by a press along it (left end 0, right
// end 1); the fill image, when set, shows the value as its fill amount.
class Slider : public Component {
public:
    float value = 1;
    bool interactable = true;
    Handle<Image> fill;
    std::function<void(float)> onValueChanged;
    void SetValue(float v);  // clamped; shown, and reported when it changes
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
};

// A panel that covers the screen (message box, store, picker, popup): while it
// is active, a press anywhere reaches only it and what is drawn over it, and the
// back key (Escape) presses its close control before anything else happens.
class BlockingPanel : public Component {
public:
    Handle<Button> closeButton;  // none, or not interactable: the back key waits
    // A new object named name under parent (nullptr: a scene root) that spans
    // its parent, dimmed by the colour, with this component on it.
    static BlockingPanel* Cover(GameObject* parent, const std::string& name, Color dim = {0, 0, 0, 0.6f});
};

// The scene's answer to the back key when no blocking panel is open.
class BackKeyHandler : public Component {
public:
    UnityEvent onBack;
};

// Lays its active children out left to right, centred vertically.
class HorizontalLayoutGroup : public Component {
public:
    float spacing = 10;
    float paddingLeft = 0, paddingRight = 0;
    bool childControlWidth = false;
    TextAnchor childAlignment = TextAnchor::MiddleCenter;
    void LateUpdate() override { Layout(); }
    void Layout();
};

// Plays a named animated background (the theme "videos"); the renderer draws it.
class VideoPlayer : public Component {
public:
    std::string clip;
    bool isLooping = true;
    bool playOnAwake = true;
    bool isPlaying() const { return playing_; }
    double time = 0;  // seconds into the clip
    void Play() { playing_ = true; }
    void Pause() { playing_ = false; }
    void Stop() {
        playing_ = false;
        time = 0;
    }
    void Awake() override {
        if (playOnAwake) playing_ = true;
    }
    void Update() override;

private:
    bool playing_ = false;
};

// Boolean parameters and a named current state; listeners see state changes.
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    double stateTime() const { return stateTime_; }
    std::function<void(const std::string&)> onStateChanged;
    void Update() override;

private:
    std::map<std::string, bool> bools_;
    std::string state_;
    double stateTime_ = 0;
};

// A sound source. Headless, it only records what it holds and does; a backend
// (SDL_mixer) plays it.
class AudioSource : public Component {
public:
    std::string clip;  // asset path, e.g. "Sounds/tap"
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    void Update() override;
    void OnDestroy() override;
    const std::string& lastOneShot() const { return lastOneShot_; }
    int id() const { return id_; }
    AudioSource();

private:
    bool playing_ = false, paused_ = false;
    double playedFor_ = 0;
    std::string lastOneShot_;
    int id_;
};

// Backend of the audio sources; the SDL one plays through SDL_mixer.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void Play(AudioSource& s) = 0;
    virtual void PlayOneShot(AudioSource& s, const std::string& clip, float volume) = 0;
    virtual void Pause(AudioSource& s) = 0;
    virtual void Resume(AudioSource& s) = 0;
    virtual void Stop(AudioSource& s) = 0;
    virtual void Changed(AudioSource& s) = 0;  // volume, mute or loop changed
    virtual bool IsPlaying(AudioSource& s) = 0;
    virtual void Destroyed(AudioSource& s) = 0;
};
void SetAudioBackend(IAudioBackend* b);
IAudioBackend* GetAudioBackend();
// Length of a clip in seconds, for headless bookkeeping of one-shot sources; 0 when unknown.
double ClipLength(const std::string& clip);

// Builders for screens: positions are anchored positions on the 1920x1080
// canvas (y up), centred on the parent unless anchored otherwise. Every screen
// of the game is made of these.
namespace ui {

// An object spanning its parent, or the whole canvas without one: the root of a screen or layer.
GameObject* Canvas(const std::string& name, GameObject* parent = nullptr);

// A bare object: a group, or the place of a picture or text added later.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {100, 100});

// Gives g a picture (a plain rectangle of the colour when sprite is empty).
Image* Picture(GameObject* g, const std::string& sprite, Color color = Color::White(), bool catchesPointer = false);

// An object with a picture. A panel that catches the pointer keeps presses from
// reaching what lies under it.
GameObject* Panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                  Color color, bool catchesPointer = true);

Text* Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter);
// The same in bold: titles, captions, figures.
Text* BoldLabel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
                Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter);

// A button with its picture; onClick may be empty (wired later).
Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                   std::function<void()> onClick = {}, Color tint = Color::White());
// The same with a white bold caption over the whole button, named name + "Text".
Button* CaptionedButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                        const std::string& caption, std::function<void()> onClick = {}, Color tint = Color::White(),
                        int captionSize = 30);

// The palette of the popups: text, and the gold-framed box they sit in.
inline constexpr Color kGold = Color::FromHex(0xFFD54AFF);  // titles, column heads, what pays
inline constexpr Color kSoft = Color::FromHex(0xC9D3F2FF);  // subtitles and notes
inline constexpr Color kWhite = Color::FromHex(0xFFFFFFFF);
inline constexpr Color kPopupDim{0, 0, 0, 0.78f};
inline constexpr Color kPopupFrame = Color::FromHex(0xD9A53AFF);
inline constexpr Color kPopupInk = Color::FromHex(0x16204AF7);
// The i-th row of a popup's table: alternate rows lighter, so a long line stays easy to follow.
constexpr Color RowShade(std::size_t i) { return i % 2 ? Color{1, 1, 1, 0.05f} : Color{1, 1, 1, 0.11f}; }

struct PopupSpec {
    std::string name;  // the parts are name + "Panel", "Box", "Inner", "Title" and "CloseButton"
    Vec2 box;
    std::string title;
    int titleSize = 46;
    float head = 60;          // from the top of the box to the middle of the title and of the close button
    std::string closeName{};  // when the close button's name is not name + "CloseButton"
};
struct Popup {
    BlockingPanel* cover;  // the popup's root: show and hide it
    GameObject* box;       // the content goes here, placed from the box's centre
    Text* title;
    Button* close;
};
// A popup over all of parent (nullptr: a scene root of its own): a dimmed cover that takes
// every press and gives the back key to the close button, a gold-framed box in the middle,
// its title at the top and the close button, which calls onClose, at the top right.
Popup MakePopup(GameObject* parent, const PopupSpec& spec, std::function<void()> onClose);

// Writes the label's text while the label exists; the text of the label named child under g, when there is one.
void SetText(const Handle<Text>& label, const std::string& text);
void SetText(GameObject* g, const std::string& child, const std::string& text);

// Calls fn on the component only while it exists: buttons outlive nothing, but
// a handler must never reach a component that is gone.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    return [h = component->template Self<T>(), method] {
        if (h) (h.get()->*method)();
    };
}
template <class T, class A>
std::function<void()> Call(T* component, void (T::*method)(A), A arg) {
    return [h = component->template Self<T>(), method, arg] {
        if (h) (h.get()->*method)(arg);
    };
}

}  // namespace ui

}  // namespace engine
