/*
 * Plays a box's opening once its animator reports the open state. Awake hooks the animator's
 * callback, which calls Open, and Open launches the lid, glow, prize and amount tweens side by
 * side with staggered delays. A part whose handle is empty is skipped, so the rest still play.
 */
#include "minigames/treasure_hunt/Lootbox.h"

#include "core/AudioController.h"
#include "platform/Tween.h"

namespace TreasureHunt {

void Lootbox::Awake() {
    // Without an Animator on the same object nothing is hooked, and Open is not called from here.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>())
        animator->onStateChanged = [h = Self<Lootbox>()](const std::string& state) {
            if (h && state == kOpenState) h->Open();
        };
}

void Lootbox::Open() {
    if (lid) {
        // Seen from the front, a lid swinging back folds onto its hinge and
        // rises again behind it showing its inside.
        engine::Tween::Scale(lid.get(), engine::Vec2{1, 0}, 0.16f)
            ->SetEase(engine::Ease::InQuad)
            ->OnComplete([h = Self<Lootbox>()] {
                // The box or its lid may be gone when the fold ends 0.16 s later, so both handles
                // are tested again.
                if (!h || !h->lid) return;
                if (auto* image = h->lid->GetComponent<engine::Image>(); image && !h->lidOpenSprite.empty())
                    image->sprite = h->lidOpenSprite;
                h->lid->transform.sizeDelta = {260, 110};
                // In a box from BuildLootbox the glow is child 0, so the lid moves from 3 to 1, in
                // front of the glow but behind the body too.
                h->lid->SetSiblingIndex(h->glow ? h->glow->GetSiblingIndex() + 1 : 0);  // behind the prize
                engine::Tween::Scale(h->lid.get(), engine::Vec2{1, 0.85f}, 0.32f)->SetEase(engine::Ease::OutBack);
            });
    }
    if (glow) {
        glow->SetActive(true);
        glow->transform.localScale = {0.3f, 0.3f};
        engine::Tween::Scale(glow.get(), 1.0f, 0.6f)->SetEase(engine::Ease::OutBack)->SetDelay(0.15f);
        engine::Tween::Rotate(glow.get(), 360, 12)->SetEase(engine::Ease::Linear)->SetLoops(-1);
    }
    if (rewardImage) {
        auto* prize = rewardImage->gameObject();
        prize->SetActive(true);
        // The resting height is read before the shift, as the tween must end there: a prize
        // resting at 60 starts at -10 and rises back to 60.
        const float y = prize->transform.anchoredPosition.y;
        prize->transform.anchoredPosition.y = y - 70;
        prize->transform.localScale = {0.3f, 0.3f};
        engine::Tween::MoveAnchoredY(prize, y, 0.55f)->SetEase(engine::Ease::OutBack)->SetDelay(0.2f);
        engine::Tween::Scale(prize, 1.0f, 0.55f)->SetEase(engine::Ease::OutBack)->SetDelay(0.2f);
    }
    if (rewardText) {
        auto* label = rewardText->gameObject();
        label->SetActive(true);
        label->transform.localScale = {0, 0};
        // The prize moves from 0.2 to 0.75 s, so the amount starts to pop up while it is still
        // settling.
        engine::Tween::Scale(label, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack)->SetDelay(0.55f);
    }
    if (auto* audio = AudioController::Instance()) audio->playSfx("lidCreak", 2);
}

}  // namespace TreasureHunt
