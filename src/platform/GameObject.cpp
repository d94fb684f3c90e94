/*
 * Keeps the tree of game objects and works out where each one lies on the canvas. A parent owns
 * its children through shared pointers and a child points back with a raw one, while roots are
 * handed to detail::Tree, which is also told of changes in structure and activity. Sizes, matrices
 * and activity are not cached: a query follows the parent links up to the root, so it reflects the
 * current fields at the cost of the depth. Destroy only queues, so searches must skip objects that
 * are already marked.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"

namespace engine {

RectTransform& Component::transform() const { return owner_->transform; }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    detail::Tree::ComponentEnabledChanged(this);
}

// Goes by enableState_ rather than enabled_, so a component that was just switched on reads false
// until its OnEnable is due.
bool Component::isActiveAndEnabled() const { return enableState_ && !destroyed_; }

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<GameObject> obj(new GameObject());
    obj->name = name;
    GameObject* raw = obj.get();
    if (parent) {
        detail::Tree::StructureChanged();
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        detail::Tree::AddRoot(std::move(obj));
    }
    return raw;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* g = Create(name, parent);
    g->transform.anchoredPosition = position;
    g->transform.sizeDelta = size;
    return g;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    // Only an object with no ancestor off really changes state in the hierarchy. With A off and B
    // under it, turning B on finds off = A: the tree hears TurnedOn(B, A), but no
    // ActivationChanged.
    GameObject* off = parent_;  // the nearest ancestor that is off
    while (off && off->active_) off = off->parent_;
    active_ = on;
    if (on) detail::Tree::TurnedOn(this, off);
    if (!off) detail::Tree::ActivationChanged(this, on);
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index counts positions after the object has left the list. With three siblings, index 5 is
// clamped to 2, the end of the remaining two. A root has no sibling list here and is left as it
// is.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return;
    // This copy keeps the object alive while the list holds no pointer to it.
    auto self = *it;
    sib.erase(it);
    detail::Tree::StructureChanged();
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

// The index is far beyond a real list, and the clamp turns it into the end.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::SetParent(GameObject* newParent, int index) {
    // The walk starts at newParent itself, so making an object its own parent is refused as well.
    // A cycle would keep the upward walks from ending.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::Error("SetParent: \"" + name + "\" cannot become a child of its own descendant");
            return;
        }
    // Taken before the move, because the answer depends on the old ancestors.
    const bool wasActive = activeInHierarchy();
    detail::Tree::StructureChanged();
    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        self = *it;
        sib.erase(it);
    } else {
        self = detail::Tree::TakeRoot(this);
    }
    parent_ = newParent;
    if (newParent) {
        auto& sib = newParent->children_;
        // A negative or too large index appends. The size is read after the removal, so a move
        // within the same parent counts without the object itself.
        if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
        sib.insert(sib.begin() + index, std::move(self));
    } else {
        detail::Tree::AddRoot(std::move(self));
    }
    const bool nowActive = activeInHierarchy();
    // Moving from an active parent to an inactive one, or back, changes the state of the whole
    // subtree although active_ stays the same.
    if (wasActive != nowActive) detail::Tree::ActivationChanged(this, nowActive);
}

GameObject* GameObject::FindChild(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n && !c->destroyPending_) return c.get();
    return nullptr;
}

namespace {
GameObject* FindDescendant(const GameObject* root, const std::string& n) {
    for (auto& c : root->children()) {
        // Skips the whole subtree of an object queued for destruction, not just the object.
        if (c->destroyed()) continue;
        if (c->name == n) return c.get();
        if (auto* f = FindDescendant(c.get(), n)) return f;
    }
    return nullptr;
}
}  // namespace

// Each part of the path is searched at any depth below the match before it. For "a/b" the first a
// is taken and b is sought under it; if that a has no b the result is null, even when a later a
// has one.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = FindDescendant(cur, part);
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    // The owner is set and the component listed before the tree hears of it, so it can already
    // reach its object.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    detail::Tree::StructureChanged();
    detail::Tree::ComponentAdded(raw);
}

Rect GameObject::ParentRect() const {
    if (!parent_) return {0, 0, Screen::kCanvasWidth, Screen::kCanvasHeight};
    Vec2 s = parent_->RectSize();
    return {0, 0, s.x, s.y};
}

Vec2 GameObject::RectSize() const {
    const Rect pr = ParentRect();
    return RectSizeIn({pr.w, pr.h});
}

// Anchors that coincide give a span of 0, and the size is sizeDelta alone. Anchors 0 and 1 in a
// parent 800 wide with a sizeDelta of -20 give 780.
Vec2 GameObject::RectSizeIn(Vec2 parentSize) const {
    const Vec2 span{parentSize.x * (transform.anchorMax.x - transform.anchorMin.x),
                    parentSize.y * (transform.anchorMax.y - transform.anchorMin.y)};
    return span + transform.sizeDelta;
}

namespace {
// Position of the pivot in the parent's local space (origin at the parent's pivot).
Vec2 LocalPivot(const GameObject& g, Vec2 parentSize, Vec2 parentPivot) {
    const auto& t = g.transform;
    const Vec2 amin{parentSize.x * t.anchorMin.x, parentSize.y * t.anchorMin.y};
    const Vec2 amax{parentSize.x * t.anchorMax.x, parentSize.y * t.anchorMax.y};
    // The pivot picks the reference point between the anchors. In a parent 800 wide with anchors
    // and parent pivot at 0.5, the reference is 400; an anchoredPosition of 30 then gives 400 + 30
    // - 400 = 30.
    const Vec2 ref{amin.x + (amax.x - amin.x) * t.pivot.x, amin.y + (amax.y - amin.y) * t.pivot.y};
    const Vec2 parentOrigin{parentSize.x * parentPivot.x, parentSize.y * parentPivot.y};
    return ref + t.anchoredPosition - parentOrigin;
}
}  // namespace

Affine GameObject::WorldMatrix() const {
    // A root keeps these defaults: the identity, the canvas size and a pivot at the bottom left.
    Affine parentM;
    Vec2 parentSize{Screen::kCanvasWidth, Screen::kCanvasHeight};
    Vec2 parentPivot{0, 0};
    if (parent_) {
        parentM = parent_->WorldMatrix();
        parentSize = parent_->RectSize();
        parentPivot = parent_->transform.pivot;
    }
    return WorldMatrixIn(parentM, parentSize, parentPivot);
}

Affine GameObject::WorldMatrixIn(const Affine& parentWorld, Vec2 parentSize, Vec2 parentPivot) const {
    const Vec2 lp = LocalPivot(*this, parentSize, parentPivot);
    // Read from the right: scale and turn about the pivot, move the pivot into place, then apply
    // the parent. Another order would turn the offset as well.
    return parentWorld * Affine::Translate(lp) * Affine::RotateScale(transform.rotation, transform.localScale);
}

Rect GameObject::WorldRect() const {
    const Affine m = WorldMatrix();
    const Vec2 s = RectSize();
    const Vec2 lo{-s.x * transform.pivot.x, -s.y * transform.pivot.y};
    const Vec2 hi{lo.x + s.x, lo.y + s.y};
    // All four corners are needed, since a turned rect can have its extremes at any of them. A 100
    // by 100 square at 45 degrees gives a box about 141 wide.
    const Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 GameObject::WorldPosition() const { return WorldMatrix().Apply({0, 0}); }

// Shifts by the difference of two points in the parent's space, so anchors and pivots cancel out.
// Under a parent scaled by 2, a move of 10 canvas units adds 5 to anchoredPosition.
void GameObject::SetWorldPosition(Vec2 p) {
    Affine parentM;
    if (parent_) parentM = parent_->WorldMatrix();
    const Vec2 localTarget = parentM.Inverse().Apply(p);
    const Vec2 current = WorldPosition();
    const Vec2 localCurrent = parentM.Inverse().Apply(current);
    transform.anchoredPosition = transform.anchoredPosition + (localTarget - localCurrent);
}

float GameObject::WorldRotation() const {
    float r = 0;
    for (const GameObject* g = this; g; g = g->parent_) r += g->transform.rotation;
    return r;
}

// Multiplies the scales axis by axis and leaves rotations out of account.
Vec2 GameObject::WorldScale() const {
    Vec2 s{1, 1};
    for (const GameObject* g = this; g; g = g->parent_) s = s * g->transform.localScale;
    return s;
}

void Destroy(GameObject* obj) {
    if (obj) detail::Tree::QueueDestroy(obj);
}
void Destroy(Component* c) {
    if (c) detail::Tree::QueueDestroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) detail::Tree::MakePersistent(obj);
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
    if (!t) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    // The batch holds the lifecycle calls back until the builder has returned, so no component
    // wakes in a half-built clone.
    Engine::BeginBatch();
    GameObject* g = t(parent);
    Engine::EndBatch();
    return g;
}

}  // namespace engine
