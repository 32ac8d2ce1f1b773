// Taps and pair removal on the board: the two-tap selection, the removal of a connected pair with its
// score, combo streak, floating text, bursts, line and sounds, and the win test.
#include <string>

#include "audio/audio_manager.h"
#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/pool.h"
#include "engine/prefab.h"
#include "engine/tween.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/text.h"
#include "play/rules/combo.h"
#include "ui/content_mgr.h"
#include "ui/event_dispatcher_extension.h"

namespace {
constexpr float kTextFadeSeconds = 1.5f;
constexpr int kRefuseBuzzMs = 40;  // a tap's worth: felt, not a ring
constexpr float kTextLifeSeconds = 2.0f;
constexpr float kComboBurstLifeSeconds = 1.0f;
// A removal burst is taken back once its longest particle can have faded; one without particles after this.
constexpr float kRemovalBurstLifeSeconds = 1.0f;
constexpr float kComboBurstScale = 200.0f;
constexpr float kRemovedTileSeconds = 0.2f;  // removed tiles stay visible this long
// A floating score pops in a little large and drifts upwards while it fades.
constexpr float kTextPopScale = 1.35f;
constexpr float kTextPopSeconds = 0.18f;
constexpr float kTextDrift = 70.0f;
constexpr float kTextLiftSeconds = 0.08f;

void Drift(engine::GameObject* text) {
    engine::Vec3 to = text->transform.localPosition;
    to.y += kTextDrift;
    engine::Tweens::LocalMove(text, to, kTextFadeSeconds);
}
}  // namespace

void GameController::OnPressItem(CellItem* item) {
    // A removed tile stays visible (and tappable) for 0.2 s; it is no longer on the board and must
    // not be paired again, or a lone partner would vanish and the board could never be cleared.
    if (!item || !OnBoard(item)) return;
    CellItem* first = firstSelected.get();
    if (!first) {
        firstSelected = item;
        return;
    }
    if (item->posX == first->posX && item->posY == first->posY) {
        firstSelected = nullptr;  // the waiting tile again: it has cleared its own tint
        return;
    }
    if (std::optional<Path> path = CheckPath(first, item)) {
        OnPair(std::move(*path), first, item);
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    audio->Shot("false");
    // Felt as well on a phone; the buzz follows the sound-effects toggle, as a player who turned the
    // effects off expects silence from the device too.
    if (!audio->IsMuteSFX()) engine::Handheld::Vibrate(kRefuseBuzzMs);
    first->OnDeselected();
    item->OnDeselected();
    // Heard and seen: both tiles wobble, so a player with the sound off knows the pair was refused.
    first->Refuse();
    item->Refuse();
    firstSelected = nullptr;
}

void GameController::OnPair(Path path, CellItem* firstItem, CellItem* secondItem) {
    if (!firstItem || !secondItem) return;
    // A shift still waiting for its frame would work from cells recorded before this removal moves
    // anything, and two tiles could end on one cell: it runs now, before this pair is taken.
    RunPendingShifts();
    GameMgr* mgr = gameMgr ? gameMgr.get() : GameMgr::Instance();

    int s = rules::kPairScore;
    AudioManager::Instance()->Shot("true");
    mgr->isCombo = true;

    comboCount = rules::NextCombo(comboCount, mgr->getComboCooldown());

    engine::GameObject* text = comboxText ? SpawnEffect(*comboxText, kTextLifeSeconds) : nullptr;
    if (text) AddFloatingText(text);
    std::string words;
    s = rules::PairScore(comboCount);
    if (rules::IsNamedCombo(comboCount)) {
        words = comboDefaultText[static_cast<size_t>(rules::ComboNameIndex(comboCount))] + " Combo";
        AudioManager::Instance()->Shots("combo", rules::ComboNameIndex(comboCount));
        words.append("+").append(std::to_string(s));
        if (comboParticle) {
            engine::GameObject* burst = SpawnEffect(*comboParticle, kComboBurstLifeSeconds);
            burst->transform.localScale = {kComboBurstScale, kComboBurstScale, kComboBurstScale};
            if (auto* effect = burst->GetComponentInChildren<engine::ParticleEffect>()) effect->Play();
        }
    } else {
        words = std::string("+").append(std::to_string(s));
    }
    if (text) {
        engine::Tweens::KillTweensOf(text, false);  // a reused text may still drift from its last use
        text->transform.localPosition = engine::Vec3(GetPos(secondItem->posX, secondItem->posY));
        text->transform.localScale = {kTextPopScale, kTextPopScale, 1.0f};
        engine::Tweens::Scale(text, {1.0f, 1.0f, 1.0f}, kTextPopSeconds);
        Drift(text);
        if (auto* label = text->GetComponentInChildren<engine::Text>()) {
            label->text = words;
            label->color.a = 1.0f;  // a reused text comes back faded out
        }
        StartRoutine(fadeInAndOut(text, false, kTextFadeSeconds));
    }

    mgr->setComboCooldown(rules::kComboWindowSeconds);

    const CellData firstPoint(*firstItem);
    const CellData secondPoint(*secondItem);

    StartShift(firstItem, secondItem);

    ContentMgr::Instance()->Despaw(firstItem->gameObject(), kRemovedTileSeconds);
    ContentMgr::Instance()->Despaw(secondItem->gameObject(), kRemovedTileSeconds);
    // While they fade out over the cells others slide into, taps go through them to the live tiles.
    firstItem->SetTappable(false);
    secondItem->SetTappable(false);

    SetCellType(firstItem->posX, firstItem->posY, -1);
    SetCellType(secondItem->posX, secondItem->posY, -1);

    path.push_back(secondPoint);
    path.insert(path.begin(), firstPoint);
    DrawLineConnect(path);

    firstSelected = nullptr;

    EventDispatcherExtension::PostEvent(this, EventID::UpdateScore, EventPayload(s));
    totalScore += s;

    DestroyCellEffect(firstItem);
    DestroyCellEffect(secondItem);
    rules::RemovePair(cellItems, PlaceOf(firstItem), PlaceOf(secondItem));

    CheckWin(totalScore);
}

void GameController::DestroyCellEffect(CellItem* cell) {
    if (!cell) return;
    if (destroyParticle) {
        engine::GameObject* burst = SpawnEffect(*destroyParticle, kRemovalBurstLifeSeconds, true);
        burst->transform.localScale = {cellWidth * 0.5f, cellWidth * 0.5f, 0.0f};
        burst->transform.localPosition = engine::Vec3(GetPos(cell->posX, cell->posY));
        if (auto* effect = burst->GetComponentInChildren<engine::ParticleEffect>()) effect->Play();
    }
}

engine::GameObject* GameController::SpawnEffect(const engine::Prefab& prefab, float life, bool untilFaded) {
    // Copies come from the template's pool and go back to it when they have played, so a long session
    // reuses a handful of them instead of leaving one behind for every removal.
    engine::GameObject* effect = engine::ObjectPool::Spawn(prefab);
    effect->SetParent(gridParent.get());  // drawn over the tiles, as the last child
    if (auto* burst = effect->GetComponentInChildren<engine::ParticleEffect>()) {
        burst->Stop();                       // a reused burst starts clean
        if (untilFaded) life = burst->life;  // no particle outlives the effect's life
    }
    engine::ObjectPool::Despawn(effect, life);
    return effect;
}

void GameController::AddFloatingText(engine::GameObject* text) {
    // Texts already back in the pool (or hidden) no longer count.
    std::vector<engine::Ref<engine::GameObject>> shown;
    for (const auto& ref : floatingTexts_)
        if (engine::GameObject* old = ref.get(); old && old != text && old->activeSelf()) shown.push_back(ref);
    // The oldest go out of sight at once; they stay inactive, and out of the pool's hands, until their
    // own return comes, so a later text is never taken back early by an earlier one's timer.
    while (static_cast<int>(shown.size()) >= kMaxFloatingTexts) {
        shown.front()->SetActive(false);
        shown.erase(shown.begin());
    }
    // The rest are lifted above the new one at once, so two texts never sit on top of each other, and
    // drift on from there.
    for (const auto& ref : shown) {
        engine::GameObject* old = ref.get();
        engine::Tweens::KillTweensOf(old, false);
        old->transform.localScale = {1.0f, 1.0f, 1.0f};
        engine::Vec3 to = old->transform.localPosition;
        to.y += kFloatingTextRise;
        engine::Tweens::LocalMove(old, to, kTextLiftSeconds).OnComplete([ref] {
            if (engine::GameObject* lifted = ref.get()) Drift(lifted);
        });
    }
    shown.emplace_back(text);
    floatingTexts_ = std::move(shown);
}

int GameController::visibleFloatingTextCount() const {
    int count = 0;
    for (const auto& ref : floatingTexts_)
        if (const engine::GameObject* text = ref.get(); text && text->activeInHierarchy()) ++count;
    return count;
}

void GameController::ClearFloatingTexts() {
    for (const auto& ref : floatingTexts_)
        if (engine::GameObject* text = ref.get()) text->SetActive(false);
    floatingTexts_.clear();
}

bool GameController::OnBoard(const CellItem* cell) const {
    for (const auto& ref : cellItems)
        if (ref.get() == cell) return true;
    return false;
}

size_t GameController::PlaceOf(const CellItem* cell) const {
    if (!cell) return cellItems.size();
    for (size_t place = 0; place < cellItems.size(); ++place)
        if (cellItems[place].get() == cell) return place;
    return cellItems.size();
}

void GameController::DrawLineConnect(const Path& path) {
    if (line) line->DrawLine(path);
}

void GameController::CheckWin(int lastScore) {
    if (!cellItems.empty()) return;
    GameMgr* mgr = gameMgr ? gameMgr.get() : GameMgr::Instance();
    mgr->LeveFinish(lastScore);
    totalScore = 0;
}

void GameController::SetCellType(int x, int y, int type) {
    if (x < 0 || y < 0 || x >= static_cast<int>(cellDatas.size())) return;
    auto& column = cellDatas[static_cast<size_t>(x)];
    if (y >= static_cast<int>(column.size())) return;
    column[static_cast<size_t>(y)].cellType = type;
}
