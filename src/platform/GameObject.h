#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Connection.h"
#include "platform/Math.h"

namespace engine {

class GameObject;
class Component;
struct PointerEvent;
class Collider2D;
namespace detail {
struct Tree;
}

// Non-owning reference that reads empty once its target is freed. Objects are
// freed only when the destroy queue is flushed at the end of a frame, so a
// pointer taken from a handle stays valid for the rest of the frame.
// The target's address is kept beside the weak reference, so reading it costs a load of the
// use count rather than the two atomic updates of a lock.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : ptr_(p), raw_(p.get()) {}
    template <class U>
    Handle(const Handle<U>& o) : ptr_(o.weak()), raw_(o.get()) {}
    T* get() const { return ptr_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return ptr_; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;
};

// Unity-style rect transform. Canvas units, y up. The rect of an object is
// derived from its parent's rect, its anchors, pivot, anchored position and size.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float rotation = 0;  // z, degrees, counter-clockwise
    Vec2 localScale{1, 1};
};

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    RectTransform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    Handle<T> Self() {
        return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Lifecycle, in this order for a scene being loaded: Awake for every
    // component, then OnEnable for every component, then Start before the
    // first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Pointer input: a component that returns true from WantsPointer makes its
    // object a receiver of presses routed by the input system.
    virtual bool WantsPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    // Two solid colliders began to touch (after the physics step, like the triggers).
    virtual void OnCollisionEnter2D(Collider2D*) {}

    // Delayed calls owned by this component; they never fire into a destroyed one.
    void Invoke(const std::string& name, std::function<void()> fn, double delaySeconds);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, double delay, double period);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Holds a registration until the component is disabled or destroyed; a component
    // registers again when it is enabled again.
    void KeepWhileEnabled(Connection connection) { connections_.push_back(std::move(connection)); }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::Tree;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableState_ = false;  // OnEnable was called and OnDisable not since
    bool started_ = false;
    bool destroyed_ = false;
    std::vector<Connection> connections_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under parent (nullptr: a root of the current scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    static GameObject* Create(const std::string& name, GameObject* parent, Vec2 position, Vec2 size);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    RectTransform transform;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool destroyed() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetParent(GameObject* newParent, int index = -1);  // nullptr: a root of the current scene

    // First descendant (depth first, in tree order) with this name; a path
    // "a/b" matches b under a.
    GameObject* Find(const std::string& path) const;
    GameObject* FindChild(const std::string& name) const;  // direct child only

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T = GameObject>
    Handle<GameObject> handle() {
        return Handle<GameObject>(shared_from_this());
    }

    // Size of the rect (parent's rect, anchors and size delta), before scale.
    Vec2 RectSize() const;
    // Maps the object's local space (origin at its pivot, canvas units) to the canvas.
    Affine WorldMatrix() const;
    // The same two from the parent's (for a root: the identity, the canvas's
    // size, pivot 0): a walk down the tree makes each once, not once for
    // every object under it.
    Vec2 RectSizeIn(Vec2 parentSize) const;
    Affine WorldMatrixIn(const Affine& parentWorld, Vec2 parentSize, Vec2 parentPivot) const;
    // The bounding box of the rect on the canvas, rotation and scale applied.
    Rect WorldRect() const;
    Vec2 WorldPosition() const;     // pivot point in canvas units
    void SetWorldPosition(Vec2 p);  // moves the anchored position to put the pivot at p
    float WorldRotation() const;
    Vec2 WorldScale() const;

private:
    friend class Engine;
    friend class Component;
    friend struct detail::Tree;
    GameObject() = default;
    void Attach(std::shared_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    Rect ParentRect() const;

    bool active_ = true;
    bool destroyPending_ = false;
    std::uint64_t passList_ = 0;  // the number of the last list of active components that took it
    bool passPartial_ = false;    // an object under it turned on while it was off, which that list lacks
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Queues destruction at the end of the frame: OnDisable and OnDestroy run
// then, and handles read empty after it.
void Destroy(GameObject* obj);
void Destroy(Component* c);
// Keeps a root object (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

// The long-lived services' rule, for their Awake: the first instance is the one; a
// later copy destroys its object and goes no further (false).
template <class T>
bool KeepFirstInstance(Handle<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        Destroy(self->gameObject());
        return false;
    }
    instance = self->template Self<T>();
    return true;
}

// A template is a builder function: cloning runs it under the parent, and the
// clone's components get their lifecycle calls as a batch once it is built.
using Template = std::function<GameObject*(GameObject* parent)>;
GameObject* Instantiate(const Template& t, GameObject* parent);

}  // namespace engine
