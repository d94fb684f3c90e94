/*
 * Implements UI widgets, audio sources and the builders that assemble screens from them. Pointer
 * events reach Button and Slider, which update their own state first and then call their
 * listeners. An AudioSource keeps its own playing and paused flags and forwards commands to one
 * shared backend when one is set, so the flags also work without sound. The ui builders stack on
 * each other: MakePopup uses Panel, BoldLabel and MakeButton, which come down to Node and the
 * components it carries.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/EngineInternal.h"

namespace engine {

// Each channel is clamped to 0..1 and rounded, not truncated: 0.78 * 255 = 198.9 becomes 199,
// printed as C7.
std::string Color::ToHex() const {
    auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    // The lambda b hides the blue member, hence this->b. The result is nine characters plus the
    // terminator, so it fits the buffer.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(r), b(g), b(this->b), b(a));
    return buf;
}

// The engine:: prefix is needed because inside Color the name Lerp finds this function first.
// Alpha is blended like the other channels.
Color Color::Lerp(Color x, Color y, float t) {
    return {engine::Lerp(x.r, y.r, t), engine::Lerp(x.g, y.g, t), engine::Lerp(x.b, y.b, t), engine::Lerp(x.a, y.a, t)};
}

// Ids count up from 1 and are not reused, so a stale id passed to RemoveListener matches nothing
// instead of removing a newer listener.
int UnityEvent::AddListener(Listener l) {
    listeners_.emplace_back(next_, std::move(l));
    return next_++;
}
void UnityEvent::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                     listeners_.end());
}
void UnityEvent::RemoveAllListeners() { listeners_.clear(); }
// Runs the listeners in the order they were added. One removed during the call still runs this
// time, and one added waits for the next Invoke.
void UnityEvent::Invoke() {
    auto copy = listeners_;  // a listener may replace the list
    for (auto& [id, l] : copy)
        if (l) l();
}

// Drops the known tags and keeps every other character: "<b>Hi</b> <x>" gives "Hi <x>". A '<'
// without a later '>' is ordinary text. The color and size tags are matched by prefix because they
// carry a value.
std::string Text::PlainText() const {
    if (!richText) return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                const std::string bare = !tag.empty() && tag[0] == '/' ? tag.substr(1) : tag;
                if (bare == "b" || bare == "i" || bare.rfind("color", 0) == 0 || bare.rfind("size", 0) == 0) {
                    // Lands on the '>', and the loop's ++i then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable) pressed_ = true;
}

// The press is cleared before the checks, so a rejected release cannot leave the button held down.
// A click needs a press that began while the button was interactable and a release that still
// finds it so.
void Button::OnPointerUp(const PointerEvent& e) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (!wasPressed || !interactable || !isActiveAndEnabled()) return;
    if (!gameObject()->WorldRect().Contains(e.position)) return;  // dragged off: no click
    onClick.Invoke();
}

// The fill is refreshed even when the value stays the same, but the callback runs only on a
// change. It runs last, so it reads the new value, and setting that same value again from inside
// it does not recurse.
void Slider::SetValue(float v) {
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    const bool changed = clamped != value;
    value = clamped;
    if (auto* f = fill.get()) f->fillAmount = value;
    if (changed && onValueChanged) onValueChanged(value);
}

// Maps the press to a fraction of the width: with x = 100 and w = 200, a press at 150 gives 0.25.
// The width test prevents a division by zero, and SetValue clamps the ends.
void Slider::OnPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    const Rect r = gameObject()->WorldRect();
    if (r.w > 0) SetValue((e.position.x - r.x) / r.w);
}

// Anchors at opposite corners with zero offset and size make the object follow its parent's rect.
// closeButton is left unset for the caller.
BlockingPanel* BlockingPanel::Cover(GameObject* parent, const std::string& name, Color dim) {
    auto* g = GameObject::Create(name, parent, {0, 0}, {0, 0});
    g->transform.anchorMin = {0, 0};
    g->transform.anchorMax = {1, 1};
    g->AddComponent<Image>()->color = dim;
    return g->AddComponent<BlockingPanel>();
}

// Disabled wins over pressed, so a button disabled while held shows disabledColor.
Color Button::StateTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// Measures the row first, then places each child by its pivot. With width 500, two children of
// 100, spacing 10 and no padding, total is 210 and x starts at 145, so centred pivots land at 195
// and 305. LateUpdate repeats this, overwriting the anchors and position of active children.
void HorizontalLayoutGroup::Layout() {
    std::vector<GameObject*> kids;
    for (auto& c : gameObject()->children())
        if (c->activeSelf() && !c->destroyed()) kids.push_back(c.get());
    const Vec2 size = gameObject()->RectSize();
    float total = paddingLeft + paddingRight;
    // Widths include localScale, and spacing is added only between children, not before the first.
    for (size_t i = 0; i < kids.size(); ++i)
        total += kids[i]->RectSize().x * kids[i]->transform.localScale.x + (i ? spacing : 0);
    float x;
    switch (childAlignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: x = paddingLeft; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        // The row, without its right padding, ends at size.x - paddingRight.
        case TextAnchor::LowerRight: x = size.x - total + paddingLeft; break;
        default: x = (size.x - total) / 2 + paddingLeft; break;
    }
    for (auto* k : kids) {
        auto& t = k->transform;
        const float w = k->RectSize().x * t.localScale.x;
        t.anchorMin = t.anchorMax = {0, 0.5f};
        t.anchoredPosition = {x + w * t.pivot.x, 0};
        x += w + spacing;
    }
}

void VideoPlayer::Update() {
    if (playing_) time += Time::deltaTime;
}

void Animator::SetBool(const std::string& n, bool v) { bools_[n] = v; }
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
// Restarts the clock even when the state is already current. The callback comes last, so it sees
// the new state and a zero time.
void Animator::Play(const std::string& s) {
    state_ = s;
    stateTime_ = 0;
    if (onStateChanged) onStateChanged(s);
}
void Animator::Update() { stateTime_ += Time::deltaTime; }

// ---- audio -----------------------------------------------------------------------

namespace {
// Not owned: SetAudioBackend only swaps the pointer, so the backend must be unset before it is
// destroyed.
IAudioBackend* gAudio = nullptr;
int gNextSourceId = 1;
std::map<std::string, double> gClipLengths;
}  // namespace

void SetAudioBackend(IAudioBackend* b) { gAudio = b; }
IAudioBackend* GetAudioBackend() { return gAudio; }

// Reads the byte rate at offset 28 and the data size at 40 of a plain 44-byte WAV header: 352800
// bytes at 176400 per second give 2 seconds. Other formats and unreadable files give 0.
double ClipLength(const std::string& clip) {
    if (auto it = gClipLengths.find(clip); it != gClipLengths.end()) return it->second;
    double len = 0;
    const std::string file = Assets::Resolve(clip);
    if (!file.empty() && file.size() > 4 && file.substr(file.size() - 4) == ".wav") {
        std::ifstream in(file, std::ios::binary);
        char h[44];
        if (in.read(h, 44) && std::memcmp(h, "RIFF", 4) == 0) {
            std::uint32_t byteRate, dataSize;
            std::memcpy(&byteRate, h + 28, 4);
            std::memcpy(&dataSize, h + 40, 4);
            if (byteRate) len = static_cast<double>(dataSize) / byteRate;
        }
    }
    // Zero is cached too, so an unknown clip is looked up only once.
    gClipLengths[clip] = len;
    return len;
}

AudioSource::AudioSource() : id_(gNextSourceId++) {}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    playedFor_ = 0;
    if (gAudio) gAudio->Play(*this);
}
// playing_ stays true during a pause, so isPlaying() and isPaused() can both hold.
void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    if (gAudio) gAudio->Pause(*this);
}
void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (gAudio) gAudio->Resume(*this);
}
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    if (gAudio) gAudio->Stop(*this);
}
// Leaves the playing state alone, so an effect can sound over the source's own clip. The source
// volume scales it: 0.5 with a volumeScale of 0.5 gives 0.25.
void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
    lastOneShot_ = c;
    if (gAudio) gAudio->PlayOneShot(*this, c, volume * volumeScale);
}
// Changes are passed on before the early return, so volume and mute also reach a paused or looping
// source. Without a backend, a clip of unknown length ends at the first unpaused Update, since its
// length is 0.
void AudioSource::Update() {
    // volume and mute are plain fields: the backend compares and applies what changed.
    if (gAudio && playing_) gAudio->Changed(*this);
    if (!playing_ || paused_ || loop) return;
    playedFor_ += Time::deltaTime;
    // Headless a clip ends after its length; with a backend the backend knows.
    if (gAudio ? !gAudio->IsPlaying(*this) : playedFor_ >= ClipLength(clip)) playing_ = false;
}
void AudioSource::OnDestroy() {
    if (gAudio) gAudio->Destroyed(*this);
}

namespace detail {
// The mixer backend keys its voices by id, so sources from before the reset must be gone before
// new ones reuse their numbers.
void AudioReset() { gNextSourceId = 1; }
}  // namespace detail

namespace ui {

GameObject* Canvas(const std::string& name, GameObject* parent) {
    auto* canvas = GameObject::Create(name, parent, {0, 0}, {0, 0});
    canvas->transform.anchorMin = {0, 0};
    canvas->transform.anchorMax = {1, 1};
    return canvas;
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    return GameObject::Create(name, parent, pos, size);
}

Image* Picture(GameObject* g, const std::string& sprite, Color color, bool catchesPointer) {
    auto* image = g->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

GameObject* Panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                  Color color, bool catchesPointer) {
    auto* g = Node(parent, name, pos, size);
    Picture(g, sprite, color, catchesPointer);
    return g;
}

Text* Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color color, TextAnchor alignment) {
    auto* label = Node(parent, name, pos, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Text* BoldLabel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
                Color color, TextAnchor alignment) {
    auto* label = Label(parent, name, pos, size, text, fontSize, color, alignment);
    label->bold = true;
    return label;
}

// An empty onClick is not registered, so Count() stays 0 until a handler is added.
Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                   std::function<void()> onClick, Color tint) {
    auto* g = Panel(parent, name, pos, size, sprite, tint);
    auto* button = g->AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

// The caption is a child as large as the button. An empty caption creates no child at all.
Button* CaptionedButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                        const std::string& caption, std::function<void()> onClick, Color tint, int captionSize) {
    auto* button = MakeButton(parent, name, pos, size, sprite, std::move(onClick), tint);
    if (!caption.empty()) BoldLabel(button->gameObject(), name + "Text", {0, 0}, size, caption, captionSize);
    return button;
}

void SetText(const Handle<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A null g, a missing child or a child without a Text is silently ignored.
void SetText(GameObject* g, const std::string& child, const std::string& text) {
    if (auto* c = g ? g->FindChild(child) : nullptr)
        if (auto* t = c->GetComponent<Text>()) t->text = text;
}

// The title and the close button share one height: a 800 by 600 box with head 60 puts both at y =
// 240, the button at x = 340. Inner is 12 smaller than the box, which leaves a 6-unit gold border.
Popup MakePopup(GameObject* parent, const PopupSpec& spec, std::function<void()> onClose) {
    auto* cover = BlockingPanel::Cover(parent, spec.name + "Panel", kPopupDim);
    const Vec2 box = spec.box;
    auto* frame = Panel(cover->gameObject(), spec.name + "Box", {0, 0}, box, "", kPopupFrame);
    Panel(frame, spec.name + "Inner", {0, 0}, {box.x - 12, box.y - 12}, "", kPopupInk, false);
    const float y = box.y / 2 - spec.head;
    auto* title = BoldLabel(frame, spec.name + "Title", {0, y}, {box.x - 240, 70}, spec.title, spec.titleSize, kGold);
    auto* close = MakeButton(frame, spec.closeName.empty() ? spec.name + "CloseButton" : spec.closeName,
                             {box.x / 2 - spec.head, y}, {78, 78}, "Sprites/iconClose", std::move(onClose));
    // Links the button to the cover so that the back key can find it.
    cover->closeButton = close->Self<Button>();
    return {cover, frame, title, close};
}

}  // namespace ui

}  // namespace engine
