/*
 * Keeps a mini-game's counters and the player's wallet in step from the price of a play to its
 * claim. Counter changes made with AddToCounter stay in memory until Book writes them in one
 * commit with the gems or coins that belong to them. TakePlayCost opens a record of what the play
 * cost, and PayWallet or the refund of GuardPlay deletes it. A record left over from a killed run
 * is paid back by RefundCutPlays, while OnDestroy drops it when the player simply leaves. Awake
 * must read the stored totals before a game changes them, since Book works out each change against
 * the stored value.
 */
#include "minigames/MiniGameController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "services/Admanager.h"
#include "services/PlayerMessage.h"
#include "services/StoreController.h"
#include "shell/Alert.h"
#include "shell/Window_Confetti.h"

namespace minigames {

using engine::Settings;

// A category for which CounterOf has no key gets no slot, so Slot returns nullptr and Total 0 for
// it. The totals start at 0 here; GetPlayerProgress fills in the stored ones.
void MiniGameController::UseCounters(const std::vector<Category>& categories) {
    counters.clear();
    for (Category c : categories)
        if (const CounterKey* k = CounterOf(c)) counters.push_back({c, k->key, k->defaultValue, 0, 0, 0, {}});
}

// The pointer leads into the counters vector, so it must not be kept across a call of UseCounters.
MiniGameController::CounterSlot* MiniGameController::Slot(Category c) {
    for (auto& s : counters)
        if (s.category == c) return &s;
    return nullptr;
}

std::int32_t MiniGameController::Total(Category c) {
    const CounterSlot* s = Slot(c);
    return s ? s->total : 0;
}

// Two adds before a booking leave previous at the value between them, but stored is untouched.
// From 10, adding 5 and then 3 gives previous 15, total 18, stored 10, and Book still records a
// change of 8. A category without a slot is ignored.
void MiniGameController::AddToCounter(Category c, std::int32_t amount) {
    CounterSlot* s = Slot(c);
    if (!s) return;
    s->previous = s->total;
    s->total += amount;
}

// Everything to be kept happens inside the store lambda, so the wallet change, the counters and
// the play record are committed or dropped together. The changes map is still empty when its
// address goes to Commit and is filled while store runs. Without a wallet the counters are still
// written, in a plain settings transaction.
bool MiniGameController::Book(const std::string& what, const std::function<void()>& fn, Play play) {
    auto* wallet = GameStateManager::Instance();
    GameStateManager::CounterChanges changes;
    const std::string game = gameObject()->name;
    auto store = [&] {
        // Read before fn runs, because the cost is the difference between this and the gems left
        // afterwards.
        const std::int64_t gems = wallet ? wallet->playerGems : 0;
        if (fn) fn();
        for (auto& s : counters)
            if (s.total != s.stored) {
                // Written inside the transaction, while s.stored is moved on only after success,
                // so a failed booking still knows the old value.
                Settings::SetInt(s.key, s.total);
                changes[s.key] += static_cast<std::int64_t>(s.total) - s.stored;
            }
        if (play == Play::Close) {
            if (Settings::GetRecord(kPlayRecords, game)) Settings::DeleteRecord(kPlayRecords, game);
        } else if (play == Play::Open && playsUntilClaimed) {
            // What the play cost, to give back when it is cut short.
            nlohmann::json open =
                engine::ParseJson(Settings::GetRecord(kPlayRecords, game).value_or("")).value_or(nlohmann::json());
            // A missing or damaged record starts again at 0 gems. An intact one is added to, so
            // two prices of 50 before a claim make 100 to give back.
            if (!open.is_object() || !open.value("gems", nlohmann::json()).is_number_integer()) open = {{"gems", 0}};
            // With 200 gems before fn and 150 after it, 50 is added.
            open["gems"] = open["gems"].get<std::int64_t>() + (gems - (wallet ? wallet->playerGems : 0));
            for (const auto& [key, change] : changes) {
                // The record holds what to give back, so the sign is turned round: a counter that
                // fell by 1 is noted as 1, and one that rose by 3 as -3, which a refund takes away
                // again.
                nlohmann::json& back = open["counters"][key];
                back = (back.is_number_integer() ? back.get<std::int64_t>() : 0) - change;
            }
            Settings::PutRecord(kPlayRecords, game, open.dump());
        }
    };
    const std::string name = "mini-game " + game + " " + what;
    const bool ok = wallet ? wallet->Commit(name, store, &changes) : Settings::Transaction(store);
    // On success the new totals become the stored ones. On failure totals and displays go back to
    // the last stored values, so the game never goes on with a counter that was not kept.
    for (auto& s : counters) {
        if (ok) {
            s.stored = s.total;
        } else {
            s.total = s.stored;
            s.previous = s.stored;
            if (s.display) s.display->text = std::to_string(s.total);
        }
    }
    if (!ok)
        engine::Log::Error("Mini-game: the " + what + " of " + gameObject()->name +
                           " could not be stored; nothing of it was kept");
    return ok;
}

// Works straight on the settings and not through Book, as no game's controller is needed. Each
// record has its own commit, so one that fails does not hold up the others.
std::string MiniGameController::RefundCutPlays() {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return {};
    std::int64_t gemsBack = 0;
    int refunded = 0;
    for (const auto& [id, text] : Settings::ListRecords(kPlayRecords)) {
        const auto open = engine::ParseJson(text).value_or(nlohmann::json());
        const nlohmann::json counters =
            open.is_object() ? open.value("counters", nlohmann::json::object()) : nlohmann::json();
        bool readable =
            open.is_object() && open.value("gems", nlohmann::json()).is_number_integer() && counters.is_object();
        // A single counter that is not an integer makes the whole record unreadable, so a play is
        // never given back in part.
        if (readable)
            for (const auto& [key, back] : counters.items()) readable = readable && back.is_number_integer();
        if (!readable) {
            engine::Log::Error("Mini-game play record " + id + " cannot be read (" + text + "); kept as it is");
            continue;
        }
        // A negative amount becomes 0, so a refund cannot take gems away, and a huge one is held
        // to what 32 bits can carry.
        const auto gems =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(open["gems"].get<std::int64_t>(), 0, INT32_MAX));
        GameStateManager::CounterChanges changes;
        // A lambda may not name a structured binding in the web build's compiler.
        const std::string& game = id;
        const bool ok = wallet->Commit(
            "mini-game " + game + " refund",
            [&] {
                if (gems > 0) wallet->AddGems(gems);
                for (const auto& [key, back] : counters.items()) {
                    const std::int64_t change = back.get<std::int64_t>();
                    // The sum is made in 64 bits and clamped before it is narrowed, so it cannot
                    // wrap round.
                    Settings::SetInt(key, static_cast<int>(std::clamp<std::int64_t>(Settings::GetInt(key) + change,
                                                                                    INT32_MIN, INT32_MAX)));
                    changes[key] += change;
                }
                // Deleted in the same commit as the payment; a kill in between would otherwise pay
                // the same play twice.
                Settings::DeleteRecord(kPlayRecords, game);
            },
            &changes);
        if (!ok) {
            engine::Log::Error("Mini-game: the price of a play of " + game + " cut short could not be given back yet");
            // The deletion was part of the failed commit, so the record is still there for the
            // next call.
            continue;
        }
        engine::Log::Info("Mini-game: a play of " + game + " was cut short before its claim; its price was given back");
        gemsBack += gems;
        ++refunded;
    }
    // No message when nothing was given back, even if unreadable records were found.
    if (refunded == 0) return {};
    return std::string(refunded == 1 ? "Your last mini-game play was cut short before its prize was claimed"
                                     : "Mini-game plays were cut short before their prizes were claimed") +
           ", so the price has been given back" + (gemsBack > 0 ? ": " + std::to_string(gemsBack) + " Gems." : ".");
}

// The counters are read whether or not there is a lobby. Without a registered lobby,
// storeController keeps the value it had.
void MiniGameController::Awake() {
    if (auto* lobby = Timer::RegisteredLobby(); lobby && hasWalletDisplay) {
        storeController = lobby->store;
        LiftLobbyPanels();
    }
    GetPlayerProgress();
    if (hasWalletDisplay) RefreshScores();
}

void MiniGameController::OnEnable() {
    if (hasWalletDisplay) RefreshScores();
}

void MiniGameController::OnDestroy() {
    // Leaving a play before its claim forfeits it, as it always did; only a play cut short by a kill is given back.
    if (playsUntilClaimed && Settings::GetRecord(kPlayRecords, gameObject()->name))
        Settings::DeleteRecord(kPlayRecords, gameObject()->name);
    // Taken off the store's event while this object still exists, so that closing the store later
    // does not call a destroyed controller.
    if (subscribed_ && storeController)
        if (auto* store = storeController->GetComponent<StoreController>())
            store->dismissAlert.Remove(
                this, static_cast<void (MiniGameController::*)(bool)>(&MiniGameController::RefreshScores));
    ReturnLobbyPanels();
}

// The game's screen is a root drawn over the lobby; the lobby's store and
// message box must show over the game, so they sit on top while it is open.
void MiniGameController::LiftLobbyPanels() {
    // Used without a check: Awake calls this only after it has found a registered lobby.
    auto* lobby = Timer::RegisteredLobby();
    std::vector<engine::GameObject*> panels{lobby->store.get()};
    if (lobby->alertInstance) panels.push_back(lobby->alertInstance->gameObject());
    for (auto* p : panels) {
        if (!p || !p->parent()) continue;
        // Parent and index must be noted before SetParent(nullptr), which loses both. A panel that
        // is already a root is skipped and so is not moved on return either.
        lifted_.push_back({p->handle(), p->parent()->handle(), p->GetSiblingIndex()});
        p->SetParent(nullptr);
    }
}

void MiniGameController::ReturnLobbyPanels() {
    for (auto& l : lifted_) {
        // With the whole scene going, both sides go anyway.
        if (!l.panel || !l.parent || l.panel->destroyed() || l.parent->destroyed()) continue;
        l.panel->SetParent(l.parent.get(), l.index);
    }
    lifted_.clear();
}

// A key not yet stored is written with its default. Previous is left alone, so on the first
// reading it is 0 and the displays count up from 0 to the stored total.
void MiniGameController::GetPlayerProgress() {
    for (size_t i = 0; i < counters.size(); ++i) {
        auto& s = counters[i];
        if (Settings::HasKey(s.key)) {
            s.total = Settings::GetInt(s.key, s.defaultValue);
        } else {
            s.total = s.defaultValue;
            Settings::SetInt(s.key, s.defaultValue);
            if (i == 0) Settings::Save();
        }
        s.stored = s.total;
    }
    Settings::Save();
    UpdateRewardAmount();
}

// Goes past the slots: a counter with the same key keeps its old total and stored value in memory.
void MiniGameController::SavePlayerProgress(const std::string& st, std::int32_t value) {
    Settings::SetInt(st, value);
    Settings::Save();
}

void MiniGameController::UpdateRewardAmount() { engine::StartCoroutine(this, CountUp()); }

engine::Coroutine MiniGameController::CountUp() {
    double elapsed = 0;
    while (elapsed < 0.5) {
        for (auto& s : counters)
            if (s.display) {
                // The factor 2 stretches the 0.5 s to the whole way: from 100 to 150, after 0.25
                // s, it shows 100 + 50 * 2 * 0.25 = 125. The total is read afresh each frame, so a
                // change during the count is picked up.
                const double shown = std::floor(s.previous + static_cast<double>(s.total - s.previous) * 2 * elapsed);
                s.display->text = std::to_string(static_cast<long long>(shown));
            }
        elapsed += engine::Time::deltaTime;
        co_await engine::WaitForEndOfFrame();
    }
    // The counters were stored with their charge or claim; nothing is left to save here.
    for (auto& s : counters) {
        // The loop ends short of the exact total, so it is set here, and the next count-up starts
        // from it.
        s.previous = s.total;
        if (s.display) s.display->text = std::to_string(s.total);
    }
}

void MiniGameController::RefreshScores() {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return;
    if (cashText) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(wallet->gameCoins));
        cashText->text = buf;
    }
    if (gemstext) gemstext->text = std::to_string(wallet->playerGems);
}

// Called when the store is dismissed. It takes itself off the event first, so each opening of the
// store leads to one refresh. The cast picks this overload, and must be the same in Register and
// Remove.
void MiniGameController::RefreshScores(bool /*status*/) {
    if (storeController)
        if (auto* store = storeController->GetComponent<StoreController>())
            store->dismissAlert.Remove(
                this, static_cast<void (MiniGameController::*)(bool)>(&MiniGameController::RefreshScores));
    subscribed_ = false;
    RefreshScores();
}

void MiniGameController::OpenStore() {
    if (!storeController) {
        engine::Log::Error("Mini-game: no store to open");
        return;
    }
    storeController->SetActive(true);
    if (auto* store = storeController->GetComponent<StoreController>()) {
        store->dismissAlert.Register(
            this, static_cast<void (MiniGameController::*)(bool)>(&MiniGameController::RefreshScores));
        subscribed_ = true;
    }
}

void Sfx(const std::string& name, int index) {
    if (auto* audio = AudioController::Instance()) audio->playSfx(name, index);
}

void MiniGameController::StoreAction() {
    Sfx("tap", 1);
    OpenStore();
}

void MiniGameController::HomeButtonAction() {
    if (auto* wallet = GameStateManager::Instance()) wallet->DismissCurrentgame();
}

namespace {
constexpr const char* kPlayGuard = "PlayGuard";
}

// Both stuck and undo are called without a check, so neither may be empty. Counters that undo
// changes with AddToCounter are stored by the same booking as the gems.
void MiniGameController::GuardPlay(double seconds, std::function<bool()> stuck, std::string line, std::int32_t gems,
                                   std::function<void()> undo) {
    Invoke(
        kPlayGuard,
        [h = Self<MiniGameController>(), stuck = std::move(stuck), line = std::move(line), gems,
         undo = std::move(undo)] {
            // The handle is empty once the controller is gone, and stuck is asked only now, when
            // the time is up, not when the guard is set.
            if (!h || !stuck()) return;
            engine::Log::Error(line);
            h->Book(
                "refund",
                [&] {
                    if (auto* wallet = GameStateManager::Instance()) wallet->AddGems(gems);
                    undo();
                },
                Play::Close);
            // Closing deletes the play's record with the refund; left open, it would be paid back
            // again by RefundCutPlays.
            h->RefreshScores();
        },
        seconds);
}

void MiniGameController::EndPlayGuard() { CancelInvoke(kPlayGuard); }

bool MiniGameController::TakePlayCost(std::int32_t cost, const std::function<void()>& alsoCharge) {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        engine::Log::Error("Mini-game: no wallet to take the play's cost from");
        return false;
    }
    // Exactly the cost is enough: with a cost of 50, 50 gems pay for the play and 49 open the
    // store. Nothing has been charged at this point.
    if (wallet->playerGems < cost) {
        OpenStore();
        engine::Log::Warning("Player does not have enough gold. Here you should open the shop for in app purchase.");
        return false;
    }
    // alsoCharge runs inside the booking, so what it changes is kept or dropped with the gems. The
    // play may begin only on true; when the booking fails the player is told.
    const bool taken = Book(
        "price",
        [&] {
            wallet->DeductGems(cost);
            if (alsoCharge) alsoCharge();
        },
        Play::Open);
    if (!taken) services::ShowPlayerMessage(services::kPlayNotSaved);
    RefreshScores();
    return taken;
}

void MiniGameController::CallRewardedAd() {
    engine::Log::Warning(
        "Here you should call your show rewarded ad function and when rewarded ad completed call DoubleReward() "
        "function as result.");
    DoubleReward();
}

void MiniGameController::DoubleReward() {
    if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(false);
    // Set before ClaimReward, so that the game's claim can already use the doubled value.
    rewardMultiplier = 2;
    engine::Log::Info("Rewards multiplier setted as " + std::to_string(2));
    ClaimReward();
}

// Cash and gems are added as given; rewardMultiplier is not applied here, so the caller passes the
// final amounts. Closing the play in the same booking means a claimed play cannot also be
// refunded.
void MiniGameController::PayWallet(float cash, std::int32_t gems, const std::vector<Category>& /*changedCounters*/,
                                   const std::function<void()>& alsoStore) {
    // Every changed counter is booked with the claim, named here or not.
    auto* wallet = GameStateManager::Instance();
    Book(
        "claim",
        [&] {
            if (wallet) {
                wallet->AddCoins(cash);
                wallet->AddGems(gems);
            }
            if (alsoStore) alsoStore();
        },
        Play::Close);
    if (hasWalletDisplay) RefreshScores();
}

void MiniGameController::PlayConfetti(const std::string& picture) {
    auto* fx = confetiEffect.get();
    if (!fx) return;
    auto* confetti = fx->GetComponent<Window_Confetti>();
    if (!confetti) return;
    // An empty picture leaves the confetti maker as it is. The picture is captured by value
    // because the maker runs after this method has returned.
    if (!picture.empty())
        confetti->pfConfetti = [picture](engine::GameObject* parent) {
            auto* g = engine::GameObject::Create("confetti", parent, {0, 0}, {34, 34});
            auto* img = g->AddComponent<engine::Image>();
            img->sprite = picture;
            img->raycastTarget = false;
            return g;
        };
    fx->SetActive(true);
    confetti->canSpawn = true;
    // Without this, the stop left from an earlier burst would cut the new one: a burst started 0.4
    // s after the first would end after 0.2 s in place of 0.6.
    CancelInvoke("StopConfetti");
    Invoke(
        "StopConfetti",
        [h = confetti->Self<Window_Confetti>()] {
            if (h) h->canSpawn = false;
        },
        0.6);
}

void MiniGameController::ShowPopup() {
    if (auto* p = popupPanel.get()) {
        p->SetActive(true);
        // Set back to 0.6 on each showing, since the last tween left it at full size; OutBack
        // swings a little past 1 before it settles.
        p->transform.localScale = {0.6f, 0.6f};
        engine::Tween::Scale(p, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
    }
}

// The popup's own active state is the claim's lock: the first call hides it and gets true, and a
// second tap finds it hidden and gets false.
bool MiniGameController::TakePopup() {
    auto* p = popupPanel.get();
    if (!p || !p->activeSelf()) return false;
    p->SetActive(false);
    return true;
}

}  // namespace minigames
