// The level-complete card's filling: count-up, star sequences and the first-completion payout.
#include "play/level_complete_panel.h"

#include "board/game_controller.h"
#include "common/saturating.h"
#include "engine/log.h"
#include "engine/pool.h"
#include "engine/tween.h"
#include "engine/widgets/particle_effect.h"
#include "progress/game_data_mgr.h"
#include "ui/ui_panel.h"

void LevelCompletePanel::SetData(const std::string& level, int score, LevelState levelState, bool isBonusGold) {
    if (levelText) levelText->text = level;
    engine::Log::Info(std::to_string(score));

    // A card filled again before its animations have finished starts them over.
    engine::Tweens::KillTweensOf(this);
    for (engine::GameObject* star : {star1.get(), star2.get(), star3.get()})
        if (star) engine::Tweens::KillTweensOf(star);

    if (scoreText) scoreText->text = "0";
    switch (levelState) {
        case LevelState::IsOneStar: bonusGoldExtra = 1; break;
        case LevelState::IsTwoStar: bonusGoldExtra = 2; break;
        case LevelState::IsThreeStar: bonusGoldExtra = 3; break;
        default: break;  // no star, and the last count of stars stays
    }
    if (holding_) {
        animationPending_ = true;
        pendingScore_ = score;
        pendingState_ = levelState;
    } else {
        Animate(score, levelState);
    }

    if (isBonusGold) {
        if (bonusGold)
            bonusGold->text = "+" + std::to_string(bonusGoldValue) + "x" + std::to_string(bonusGoldExtra) + " gold";
        GameDataMgr::AddGold(saturating::Multiply(bonusGoldValue, bonusGoldExtra));
        GameDataMgr::AddHighScore(score);
        // The card's own gold counter was filled when it came up, before this payout.
        if (auto* card = GetComponent<UIPanel>()) card->UpdateGold();
    } else if (bonusGold) {
        bonusGold->text = "Unlock new level to get free gold";
    }
}

void LevelCompletePanel::ShowStar(engine::GameObject* star) {
    if (!star) return;
    star->SetActive(true);
    StarEffect(star);
}

engine::Tween LevelCompletePanel::Shrink(engine::GameObject* star, float delay) {
    // A card laid out without this star still keeps the timing of the next one: an empty tween stands in.
    if (!star) return engine::Tweens::Int(this, 0, 0, kShrinkSeconds, nullptr).Delay(delay);
    return engine::Tweens::Scale(star, {1.0f, 1.0f, 1.0f}, kShrinkSeconds).Delay(delay);
}

void LevelCompletePanel::StarEffect(engine::GameObject* star) {
    if (!star || !starEffect) return;
    // The copy comes from the template's pool and goes back to it once its particles can have flown,
    // whether or not the card is still up: a card left at once ("Next level") leaves nothing behind.
    engine::GameObject* burst = engine::ObjectPool::Spawn(*starEffect);
    burst->SetParent(star);
    burst->transform.localPosition = {};
    burst->transform.localScale = {150.0f, 150.0f, 0.0f};
    float life = 0.0f;
    if (auto* effect = burst->GetComponent<engine::ParticleEffect>()) {
        effect->Stop();  // a reused burst starts clean
        effect->Play();
        life = effect->life;
    }
    engine::ObjectPool::Despawn(burst, life);
}

void LevelCompletePanel::Animate(int score, LevelState levelState) {
    engine::Tweens::Int(this, 0, score, 1.0f, [text = scoreText](int value) {
        if (text) text->text = std::to_string(value);
    });

    for (engine::GameObject* star : {star1.get(), star2.get(), star3.get()}) {
        if (!star) continue;
        star->SetActive(false);
        star->transform.localScale = {kStarScale, kStarScale, kStarScale};
    }

    engine::Ref<LevelCompletePanel> self = this;
    switch (levelState) {
        case LevelState::IsOneStar:
            ShowStar(star1.get());
            Shrink(star1.get(), 0.0f);
            break;
        case LevelState::IsTwoStar:
            if (star2) star2->SetActive(true);
            ShowStar(star1.get());
            Shrink(star1.get(), 0.0f).OnComplete([self] {
                if (self) self->ShowStar(self->star2.get());
            });
            Shrink(star2.get(), kShrinkSeconds);
            break;
        case LevelState::IsThreeStar:
            ShowStar(star1.get());
            Shrink(star1.get(), 0.0f).OnComplete([self] {
                if (self) self->ShowStar(self->star2.get());
            });
            Shrink(star2.get(), kShrinkSeconds).OnComplete([self] {
                if (self) self->ShowStar(self->star3.get());
            });
            Shrink(star3.get(), 2.0f * kShrinkSeconds);
            break;
        default: break;
    }
}

void LevelCompletePanel::OnEnable() {
    if (revealDelay <= 0.0f) {
        ClearBoardTexts();
        return;
    }
    // The card's parts go out of sight (and out of reach of taps) until the wait is over.
    holding_ = true;
    heldBack_.clear();
    for (engine::GameObject* child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        child->SetActive(false);
        heldBack_.emplace_back(child);
    }
    StartRoutine(Reveal());
}

void LevelCompletePanel::OnDisable() {
    // Leaving while it waits (a new level, home) puts the card back together for its next showing.
    if (holding_) Release(false);
}

engine::Routine LevelCompletePanel::Reveal() {
    co_await engine::RealSeconds(revealDelay);
    Release(true);
}

void LevelCompletePanel::Release(bool playShowClip) {
    holding_ = false;
    for (const auto& ref : heldBack_)
        if (engine::GameObject* child = ref.get()) child->SetActive(true);
    heldBack_.clear();
    if (!playShowClip) {
        animationPending_ = false;
        return;
    }
    ClearBoardTexts();
    // The card comes in with its own show clip now that it is seen.
    if (auto* card = GetComponent<UIPanel>(); card && !card->show.empty()) card->Play(card->show);
    if (animationPending_) {
        animationPending_ = false;
        Animate(pendingScore_, pendingState_);
    }
}

void LevelCompletePanel::ClearBoardTexts() {
    // The board's floating scores do not float over the card.
    if (GameController::HasInstance()) GameController::Instance()->ClearFloatingTexts();
}
