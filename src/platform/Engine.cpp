#include "platform/Engine.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "platform/ContextState.h"
#include "platform/Coroutine.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace engine {

using detail::Tree;

double Time::deltaTime = 0;
double Time::time = 0;
double Time::fixedDeltaTime = 0.02;
double Time::fixedTime = 0;
long long Time::frameCount = 0;
double Time::timeScale = 1;
double Time::maximumDeltaTime = Time::kDefaultMaximumDeltaTime;

int Screen::width = 1920;
int Screen::height = 1080;
Rect Screen::safeArea{0, 0, 1920, 1080};

bool Engine::quitRequested = false;

namespace {

using State = detail::TreeState;

State& S() { return detail::Current().tree; }

template <class Fn>
void Walk(GameObject* g, const Fn& fn) {
    fn(g);
    // Over a snapshot: what is added during a pass is seen in the next one.
    auto kids = g->children();
    for (auto& c : kids) Walk(c.get(), fn);
}

template <class Fn>
void WalkAll(const Fn& fn) {
    auto roots = S().sceneRoots;
    for (auto& r : roots) Walk(r.get(), fn);
    auto proots = S().persistentRoots;
    for (auto& r : proots) Walk(r.get(), fn);
}

// The active components in tree order, for the calls outside a frame (pause, quit).
std::vector<std::shared_ptr<Component>> SnapshotActive() {
    std::vector<std::shared_ptr<Component>> out;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        if (!g->activeSelf()) return;  // parents are active: we only descend through active ones
        for (auto& c : g->components()) out.push_back(c);
        for (auto& k : g->children()) visit(k.get());
    };
    for (auto& r : S().sceneRoots) visit(r.get());
    for (auto& r : S().persistentRoots) visit(r.get());
    return out;
}

// Numbers every list made, in every context, so an object's mark names one list only.
std::uint64_t gPassLists = 0;

// The active components of one pass of a frame, as plain pointers into a kept list. It is
// made again only when the tree's shape changed since; a component is freed only by a change
// that counts (the destroy queue, a scene switch, a reset), so the pointers hold until then.
// An object turned off leaves its components in the list, where they are disabled.
// A pass iterates the list it was given: what it adds is seen by the next pass.
std::vector<Component*>& PassOfActive() {
    auto& s = S();
    if (s.passStructure == s.structure && Tree::AddLacking()) return s.pass;
    s.passLacks.clear();
    s.pass.clear();
    s.passList = ++gPassLists;
    for (auto& r : s.sceneRoots) Tree::CollectActive(r.get(), s.pass, s.passList);
    for (auto& r : s.persistentRoots) Tree::CollectActive(r.get(), s.pass, s.passList);
    s.passStructure = s.structure;
    return s.pass;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------

void Tree::LcAwake(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    c->awoken_ = true;
    c->Awake();
}

void Tree::LcEnable(Component* c) {
    if (!c->awoken_ || c->destroyed_ || c->enableState_ || !c->enabled_) return;
    if (!c->gameObject()->activeInHierarchy()) return;
    c->enableState_ = true;
    c->OnEnable();
}

void Tree::LcDisable(Component* c) {
    if (!c->enableState_) return;
    c->enableState_ = false;
    c->OnDisable();
    c->connections_.clear();
}

void Tree::LcStart(Component* c) {
    if (c->started_ || !Eligible(c)) return;
    c->started_ = true;
    c->Start();
}

void Tree::LcDestroy(Component* c) {
    if (c->destroyed_) return;
    LcDisable(c);
    c->destroyed_ = true;
    detail::CoroutinesStopOwner(c);
    detail::InvokesCancelOwner(c);
    if (c->awoken_) c->OnDestroy();
}

bool Tree::Eligible(const Component* c) { return c->enableState_ && !c->destroyed_; }

void Tree::StructureChanged() { ++S().structure; }

bool Tree::Listed(const GameObject* g) { return g->passList_ != 0 && g->passList_ == S().passList; }

// Turned off, an object's components stay in the kept list, passed over as disabled. Turned on, they are
// there still if the list took the object; if not, they are added at their place before the list's next
// use, once the object is active in the hierarchy: now, or (the list made again) when its nearest ancestor
// that is off turns on.
void Tree::TurnedOn(GameObject* obj, GameObject* offAncestor) {
    auto& s = S();
    const bool listed = Listed(obj);
    if (listed && !obj->passPartial_) return;
    if (offAncestor) {
        offAncestor->passPartial_ = true;
        return;
    }
    if (s.passStructure != s.structure) return;  // made again anyway
    if (listed)
        StructureChanged();
    else
        s.passLacks.push_back(obj);
}

void Tree::CollectActive(GameObject* g, std::vector<Component*>& out, std::uint64_t list) {
    if (!g->active_) return;
    g->passList_ = list;
    g->passPartial_ = false;
    for (auto& c : g->components_) out.push_back(c.get());
    for (auto& k : g->children_) CollectActive(k.get(), out, list);
}

// The components of g and of the objects on under it, which are marked as listed; false when one of them
// is listed already.
bool Tree::CollectUnlisted(GameObject* g, std::vector<Component*>& out) {
    if (!g->active_) return true;
    if (Listed(g)) return false;
    g->passList_ = S().passList;
    g->passPartial_ = false;
    for (auto& c : g->components_) out.push_back(c.get());
    for (auto& k : g->children_)
        if (!CollectUnlisted(k.get(), out)) return false;
    return true;
}

namespace {

// The first component in the list of g and the objects under it, in tree order.
Component* FirstListed(const GameObject* g) {
    if (!Tree::Listed(g)) return nullptr;
    if (!g->components().empty()) return g->components().front().get();
    for (auto& k : g->children())
        if (auto* c = FirstListed(k.get())) return c;
    return nullptr;
}

// The first component in the list after everything of g, in tree order; nullptr when there is none.
Component* FirstListedAfter(const GameObject* g) {
    auto& s = S();
    for (const GameObject* cur = g;;) {
        const GameObject* p = cur->parent();
        const auto same = [cur](const std::shared_ptr<GameObject>& o) { return o.get() == cur; };
        const bool persistentRoot = !p && std::any_of(s.persistentRoots.begin(), s.persistentRoots.end(), same);
        const auto& siblings = p ? p->children() : persistentRoot ? s.persistentRoots : s.sceneRoots;
        auto it = std::find_if(siblings.begin(), siblings.end(), same);
        if (it != siblings.end())
            for (++it; it != siblings.end(); ++it)
                if (auto* c = FirstListed(it->get())) return c;
        if (p) {
            cur = p;
            continue;
        }
        if (!persistentRoot)
            for (auto& r : s.persistentRoots)
                if (auto* c = FirstListed(r.get())) return c;
        return nullptr;
    }
}

}  // namespace

bool Tree::AddLacking() {
    auto& s = S();
    // Each is alive: an object is freed only by a change that counts, and then the list is made again.
    for (GameObject* obj : s.passLacks) {
        if (Listed(obj) || !obj->active_) continue;
        for (const GameObject* a = obj->parent_; a; a = a->parent_)
            if (!Listed(a)) return false;
        std::vector<Component*> comps;
        if (!CollectUnlisted(obj, comps)) return false;
        Component* next = FirstListedAfter(obj);
        const auto at = next ? std::find(s.pass.begin(), s.pass.end(), next) : s.pass.end();
        if (next && at == s.pass.end()) return false;
        s.pass.insert(at, comps.begin(), comps.end());
    }
    s.passLacks.clear();
    return true;
}

void Engine::BeginBatch() { ++S().batchDepth; }

void Engine::EndBatch() {
    auto& s = S();
    if (s.batchDepth > 1) {
        --s.batchDepth;
        return;
    }
    // Still batching while we run the calls, so that what Awake creates joins
    // this batch; the vector may grow under the index loops.
    for (size_t i = 0; i < s.batch.size(); ++i)
        if (auto c = s.batch[i].lock(); c && c->gameObject()->activeInHierarchy()) Tree::LcAwake(c.get());
    for (size_t i = 0; i < s.batch.size(); ++i) {
        auto c = s.batch[i].lock();
        if (!c) continue;
        if (c->gameObject()->activeInHierarchy() && !c->awoken_) Tree::LcAwake(c.get());
        Tree::LcEnable(c.get());
    }
    s.batch.clear();
    s.batchDepth = 0;
}

void Tree::ComponentAdded(Component* c) {
    auto& s = S();
    if (s.batchDepth > 0) {
        s.batch.push_back(c->weak_from_this());
        return;
    }
    if (!c->gameObject()->activeInHierarchy()) return;
    LcAwake(c);
    LcEnable(c);
}

namespace {

// The components under g in tree order, through the objects that are on (every object when `all`).
void Gather(const GameObject* g, bool all, std::vector<std::shared_ptr<Component>>& out) {
    if (!all && !g->activeSelf()) return;
    out.insert(out.end(), g->components().begin(), g->components().end());
    for (auto& k : g->children()) Gather(k.get(), all, out);
}

// Lists for the calls below, kept for the next change: an activation may cause another.
struct Scratch {
    std::deque<std::vector<std::shared_ptr<Component>>> lists;  // a deque: a nested call adds one
    std::size_t depth = 0;
};
thread_local Scratch tScratch;

class ScratchList {
public:
    ScratchList() {
        if (tScratch.lists.size() <= tScratch.depth) tScratch.lists.emplace_back();
        list_ = &tScratch.lists[tScratch.depth++];
    }
    ~ScratchList() {
        list_->clear();
        --tScratch.depth;
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<std::shared_ptr<Component>>& operator*() { return *list_; }

private:
    std::vector<std::shared_ptr<Component>>* list_;
};

}  // namespace

void Tree::ActivationChanged(GameObject* obj, bool nowActive) {
    auto& s = S();
    ScratchList scratch;
    auto& comps = *scratch;
    Gather(obj, !nowActive, comps);
    if (nowActive) {
        if (s.batchDepth > 0) {
            for (auto& c : comps) s.batch.push_back(c);
            return;
        }
        for (auto& c : comps) {
            LcAwake(c.get());
            LcEnable(c.get());
        }
    } else {
        for (auto& c : comps) {
            LcDisable(c.get());
            detail::CoroutinesStopOwner(c.get());
        }
    }
}

void Tree::ComponentEnabledChanged(Component* c) {
    if (c->destroyed_ || !c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_) {
        if (S().batchDepth > 0 && !c->awoken_) return;
        LcAwake(c);
        LcEnable(c);
    } else {
        LcDisable(c);
    }
}

// ---- roots, destruction, scenes ---------------------------------------------

void Tree::AddRoot(std::shared_ptr<GameObject> obj) {
    StructureChanged();
    if (obj->persistent_)
        S().persistentRoots.push_back(std::move(obj));
    else
        S().sceneRoots.push_back(std::move(obj));
}

std::shared_ptr<GameObject> Tree::TakeRoot(GameObject* obj) {
    StructureChanged();
    for (auto* list : {&S().sceneRoots, &S().persistentRoots}) {
        auto it = std::find_if(list->begin(), list->end(), [obj](auto& p) { return p.get() == obj; });
        if (it != list->end()) {
            auto self = *it;
            list->erase(it);
            return self;
        }
    }
    return obj->shared_from_this();
}

void Tree::MakePersistent(GameObject* obj) {
    GameObject* root = obj;
    while (root->parent_) root = root->parent_;
    if (root != obj)
        Log::Warning("DontDestroyOnLoad only works for root objects; \"" + obj->name + "\" keeps its root alive");
    if (root->persistent_) return;
    auto self = TakeRoot(root);  // counts as a change: the root moves to the end of the order
    root->persistent_ = true;
    S().persistentRoots.push_back(std::move(self));
}

void Tree::QueueDestroy(GameObject* obj) {
    if (obj->destroyPending_) return;
    Walk(obj, [](GameObject* g) { g->destroyPending_ = true; });
    S().destroyObjects.push_back(obj->weak_from_this());
}

void Tree::QueueDestroy(Component* c) { S().destroyComponents.push_back(c->weak_from_this()); }

void Tree::DestroyTree(GameObject* g) {
    std::vector<std::shared_ptr<Component>> comps;
    Walk(g, [&](GameObject* o) {
        o->destroyPending_ = true;
        for (auto& c : o->components()) comps.push_back(c);
    });
    for (auto& c : comps) LcDisable(c.get());
    for (auto& c : comps) LcDestroy(c.get());
}

void Tree::FlushDestroyQueue() {
    auto& s = S();
    // OnDestroy may queue more; loop until quiet.
    for (int guard = 0; guard < 64 && (!s.destroyObjects.empty() || !s.destroyComponents.empty()); ++guard) {
        StructureChanged();
        auto comps = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || c->destroyed_) continue;
            LcDestroy(c.get());
            auto& list = c->owner_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        auto objs = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& w : objs) {
            auto g = w.lock();
            if (!g) continue;
            DestroyTree(g.get());
            if (g->parent_) {
                auto& sib = g->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), g), sib.end());
                g->parent_ = nullptr;
            } else {
                TakeRoot(g.get());
            }
        }
    }
}

void Tree::SwitchScene() {
    auto& s = S();
    if (!s.pendingScene) return;
    const std::string name = *s.pendingScene;
    s.pendingScene.reset();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    StructureChanged();
    auto old = std::move(s.sceneRoots);
    s.sceneRoots.clear();
    for (auto& r : old) DestroyTree(r.get());
    old.clear();
    s.pressTargets.clear();
    s.sceneName = name;
    Engine::BeginBatch();
    it->second();
    Engine::EndBatch();
    FlushDestroyQueue();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { S().builders[name] = std::move(builder); }
bool SceneManager::Has(const std::string& name) { return S().builders.count(name) > 0; }
void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    S().pendingScene = name;
}
Scene SceneManager::GetActiveScene() { return {S().sceneName}; }
std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : S().builders) out.push_back(n);
    return out;
}

void Engine::LoadSceneNow(const std::string& name) {
    SceneManager::LoadScene(name);
    Tree::SwitchScene();
}

// ---- the frame ---------------------------------------------------------------

void Engine::Reset() {
    auto& s = S();
    auto roots = std::move(s.sceneRoots);
    auto proots = std::move(s.persistentRoots);
    s.sceneRoots.clear();
    s.persistentRoots.clear();
    for (auto& r : roots) Tree::DestroyTree(r.get());
    for (auto& r : proots) Tree::DestroyTree(r.get());
    roots.clear();
    proots.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.batch.clear();
    s.batchDepth = 0;
    s.pendingScene.reset();
    s.sceneName.clear();
    s.fixedAccumulator = 0;
    s.pressTargets.clear();
    s.pass.clear();
    ++s.structure;
    detail::CoroutinesClear();
    detail::InvokesClear();
    detail::AudioReset();
    detail::PhysicsClear();
    Tween::Clear();
    Time::deltaTime = 0;
    Time::time = 0;
    Time::fixedTime = 0;
    Time::frameCount = 0;
    Time::timeScale = 1;
    Time::maximumDeltaTime = Time::kDefaultMaximumDeltaTime;
    quitRequested = false;
}

void Engine::Step(double dt) {
    auto& s = S();
    ++Time::frameCount;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;

    // Start runs before the first fixed step and the first Update alike.
    for (Component* c : PassOfActive()) Tree::LcStart(c);

    // A frame catches up at most maximumDeltaTime of fixed steps (one at least); after
    // a stall the rest is dropped rather than making the next frame slower still.
    const double step = Time::fixedDeltaTime;
    const long long most = std::max(1LL, static_cast<long long>(Time::maximumDeltaTime / step + 1e-9));
    s.fixedAccumulator += Time::deltaTime;
    for (long long n = 0; s.fixedAccumulator + 1e-9 >= step; ++n) {
        if (n == most) {
            s.fixedAccumulator = 0;
            break;
        }
        s.fixedAccumulator -= step;
        Time::fixedTime += step;
        for (Component* c : PassOfActive())
            if (Tree::Eligible(c) && c->started_) c->FixedUpdate();
        detail::PhysicsStep(step);
        detail::CoroutinesAfterFixed();
    }

    {
        auto& comps = PassOfActive();
        for (Component* c : comps) Tree::LcStart(c);
        for (Component* c : comps)
            if (Tree::Eligible(c) && c->started_) c->Update();
    }
    detail::CoroutinesAfterUpdate();
    detail::InvokesRun();
    detail::ServicesPump();
    Tween::Update(Time::deltaTime);
    for (Component* c : PassOfActive())
        if (Tree::Eligible(c) && c->started_) c->LateUpdate();
    detail::CoroutinesEndOfFrame();
    if (s.renderer) s.renderer->Render();
    Tree::FlushDestroyQueue();
    Tree::SwitchScene();
}

void Engine::ApplicationPause(bool paused) {
    for (auto& c : SnapshotActive())
        if (Tree::Eligible(c.get())) c->OnApplicationPause(paused);
}
void Engine::ApplicationFocus(bool focused) {
    for (auto& c : SnapshotActive())
        if (Tree::Eligible(c.get())) c->OnApplicationFocus(focused);
}
void Engine::ApplicationQuit() {
    for (auto& c : SnapshotActive())
        if (Tree::Eligible(c.get())) c->OnApplicationQuit();
    quitRequested = true;
}

void Tree::ForEachComponent(const std::function<void(Component*)>& fn) {
    for (auto& c : SnapshotActive()) fn(c.get());
}

const std::vector<std::shared_ptr<GameObject>>& Engine::SceneRoots() { return S().sceneRoots; }
const std::vector<std::shared_ptr<GameObject>>& Engine::PersistentRoots() { return S().persistentRoots; }
std::vector<GameObject*> Engine::AllRoots() {
    std::vector<GameObject*> out;
    for (auto& r : S().sceneRoots) out.push_back(r.get());
    for (auto& r : S().persistentRoots) out.push_back(r.get());
    return out;
}

GameObject* Engine::Find(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
        if (g->destroyed()) return nullptr;
        if (g->name == first) {
            if (rest.empty()) return g;
            if (auto* f = g->Find(rest)) return f;
        }
        for (auto& c : g->children())
            if (auto* f = search(c.get())) return f;
        return nullptr;
    };
    for (auto* r : AllRoots())
        if (auto* f = search(r)) return f;
    return nullptr;
}

void Engine::SetRenderer(IRenderer* r) { S().renderer = r; }
IRenderer* Engine::renderer() { return S().renderer; }

// ---- pointer input -------------------------------------------------------------

namespace {
bool TakesRaycast(const GameObject* g) {
    for (auto& c : g->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* i = dynamic_cast<Image*>(c.get()); i && i->raycastTarget) return true;
        if (auto* t = dynamic_cast<Text*>(c.get()); t && t->raycastTarget) return true;
        if (c->WantsPointer()) return true;
    }
    return false;
}
bool Blocks(const GameObject* g) {
    auto* b = g->GetComponent<BlockingPanel>();
    return b && b->isActiveAndEnabled();
}
GameObject* Handler(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (c->WantsPointer() && c->isActiveAndEnabled()) return g;
    return nullptr;
}
}  // namespace

GameObject* Engine::RaycastTop(Vec2 p) {
    GameObject* top = nullptr;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        if (!g->activeSelf() || g->destroyed()) return;
        // A blocking panel catches presses on the whole screen, not only on its rect.
        if (Blocks(g) || (TakesRaycast(g) && g->WorldRect().Contains(p))) top = g;
        for (auto& c : g->children()) visit(c.get());
    };
    for (auto* r : AllRoots()) visit(r);
    return top;
}

bool Engine::Back() {
    // The topmost in drawing order of each kind.
    BlockingPanel* panel = nullptr;
    BackKeyHandler* handler = nullptr;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        if (!g->activeSelf() || g->destroyed()) return;
        for (auto& c : g->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* b = dynamic_cast<BlockingPanel*>(c.get())) panel = b;
            if (auto* h = dynamic_cast<BackKeyHandler*>(c.get())) handler = h;
        }
        for (auto& c : g->children()) visit(c.get());
    };
    for (auto* r : AllRoots()) visit(r);
    if (panel) {
        // A panel without a usable close control (a purchase being asked) keeps the key.
        Button* close = panel->closeButton.get();
        if (close && close->interactable && close->isActiveAndEnabled()) close->onClick.Invoke();
        return true;
    }
    if (!handler) return false;
    handler->onBack.Invoke();
    return true;
}

GameObject* Engine::Raycast(Vec2 p) {
    GameObject* top = RaycastTop(p);
    return top ? Handler(top) : nullptr;
}

void Engine::PointerDown(Vec2 p, int id) {
    GameObject* target = Raycast(p);
    if (!target) {
        S().pressTargets.erase(id);
        return;
    }
    S().pressTargets[id] = target->weak_from_this();
    PointerEvent e{p, id, target};
    std::vector<std::shared_ptr<Component>> comps(target->components());
    for (auto& c : comps)
        if (c->WantsPointer() && c->isActiveAndEnabled()) c->OnPointerDown(e);
}

void Engine::PointerUp(Vec2 p, int id) {
    auto it = S().pressTargets.find(id);
    if (it == S().pressTargets.end()) return;
    auto target = it->second.lock();
    S().pressTargets.erase(it);
    if (!target) return;
    PointerEvent e{p, id, target.get()};
    std::vector<std::shared_ptr<Component>> comps(target->components());
    for (auto& c : comps)
        if (c->WantsPointer() && !c->destroyed_) c->OnPointerUp(e);
}

}  // namespace engine
