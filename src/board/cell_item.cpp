// The tile view: tints, blink, picture placement and glides through the engine's tweens.
#include "board/cell_item.h"

#include <cmath>

#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "play/game_mgr.h"
#include "ui/refusal_wobble.h"

namespace {
// The picture sits inside the tile, a little left of and above its centre: 132 of 146 units wide,
// 7 of 146 units off each axis, scaled with the tile.
constexpr float kTileDesignWidth = 146.0f;
constexpr float kPictureDesignSize = 132.0f;
constexpr float kPictureDesignOffset = 7.0f;
}  // namespace

bool CellItem::LevelRunning() { return GameMgr::Instance()->isPlay; }

void CellItem::SetBackground(engine::Color color) {
    if (engine::Image* bg = backgroundImage.get()) bg->color = color;
}

engine::Vec3 CellItem::CellCentre() const {
    GameController* controller = gameController.get();
    if (!controller) return gameObject()->transform.localPosition;
    engine::Vec2 centre = controller->GetPos(posX, posY);
    return engine::Vec3(centre.x, centre.y, 0.0f);
}

void CellItem::Init(GameController* _gameController, int _posx, int _posy, int _cellType, engine::SpriteRef sprite) {
    // A pooled tile may still blink or carry an old tint from its last board.
    if (engine::Image* bg = backgroundImage.get()) engine::Tweens::KillTweensOf(bg, false);
    // A tile given back mid-glide must not be dragged off its new cell by the old glide.
    glide_.Kill(false);
    StopRefusal();  // nor may a wobble of its last board go on
    posX = _posx;
    posY = _posy;
    cellType = _cellType;
    gameController = _gameController;
    if (engine::Image* picture = itemImage.get()) picture->sprite = std::move(sprite);
    isSelected = false;
    SetBackground(engine::Color::White());
    SetTappable(true);

    if (engine::Image* picture = itemImage.get()) {
        const float s = gameObject()->transform.sizeDelta.x;
        engine::RectTransform& t = picture->gameObject()->transform;
        const float side = s * kPictureDesignSize / kTileDesignWidth;
        t.sizeDelta = {side, side};
        t.localPosition = engine::Vec3(-kPictureDesignOffset * s / kTileDesignWidth,
                                       kPictureDesignOffset * s / kTileDesignWidth, 0.0f);
        // A tile given back mid-turn comes out flat.
        engine::Tweens::KillTweensOf(picture->gameObject(), false);
        t.localScale = {1, 1, 1};
    }
    SetPos();
}

void CellItem::TurnOver() {
    engine::Image* image = itemImage.get();
    if (!image) return;
    engine::GameObject* picture = image->gameObject();
    engine::Tweens::KillTweensOf(picture, false);
    picture->transform.localScale = {1, 1, 1};
    engine::Ref<engine::GameObject> side(picture);
    engine::Tweens::Scale(picture, {0, 1, 1}, kTurnSeconds * 0.5f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([side] {
            if (engine::GameObject* back = side.get()) engine::Tweens::Scale(back, {1, 1, 1}, kTurnSeconds * 0.5f);
        });
}

void CellItem::SetPos() { gameObject()->transform.localPosition = CellCentre(); }

void CellItem::OnPressItem() {
    if (!LevelRunning()) return;
    // A tap ends a hint blink.
    if (engine::Image* bg = backgroundImage.get()) engine::Tweens::KillTweensOf(bg, false);
    SetBackground(engine::Color::White());
    const bool wasSelected = isSelected;
    isSelected = !isSelected;
    if (wasSelected)
        OnDeselected();
    else
        OnSelected();
    if (GameController* controller = gameController.get()) controller->OnPressItem(this);
}

void CellItem::OnSelected() { SetBackground(kSelectedColor); }

void CellItem::OnDeselected() {
    SetBackground(engine::Color::White());
    isSelected = false;
}

void CellItem::Hint() {
    if (!LevelRunning()) return;
    engine::Image* bg = backgroundImage.get();
    if (!bg) return;
    // Each repetition starts again from the colour the blink began with.
    engine::Tweens::Color(bg, hintColor, kHintBlinkSeconds).Loops(-1, engine::LoopType::Restart);
}

void CellItem::RemoveHint() {
    if (!LevelRunning()) return;
    // The colour stays where the blink left it until a tap or a shuffle sets it.
    if (engine::Image* bg = backgroundImage.get()) engine::Tweens::KillTweensOf(bg, false);
}

void CellItem::OnColorUpdated(engine::Color color) { SetBackground(color); }

void CellItem::UpdateSprite(engine::SpriteRef sprite) {
    SetBackground(engine::Color::White());
    if (engine::Image* picture = itemImage.get()) picture->sprite = std::move(sprite);
}

void CellItem::MoveItem(Move move) {
    switch (move) {
        case Move::Up: ++posY; break;
        case Move::Dow: --posY; break;
        case Move::Right: ++posX; break;
        case Move::Left: --posX; break;
    }
    MoveAnimation();
}

void CellItem::MoveAnimation() {
    // A later glide takes over: the running one stops where it is and the new one starts from there, so
    // the tile always comes to rest on the cell of its last step. Other tweens of the tile are left alone.
    glide_.Kill(false);
    glide_ = engine::Tweens::LocalMove(gameObject(), CellCentre(), kGlideSeconds);
}

void CellItem::SetTappable(bool value) {
    if (engine::Image* bg = backgroundImage.get()) bg->raycastTarget = value;
}

void CellItem::Refuse() {
    StopRefusal();
    refusal_ = StartRoutine(RefuseWobble());
}

void CellItem::StopRefusal() {
    if (refusal_) StopRoutine(refusal_);
    refusal_ = {};
    gameObject()->transform.localRotation = 0.0f;
    EndRefusalFlash();
}

void CellItem::EndRefusalFlash() {
    if (!flashedFrom_) return;
    // A tap meanwhile (a selection, a hint) has set the face since: that colour stays.
    engine::Image* bg = backgroundImage.get();
    if (bg && bg->color == RefusalWobble::kFlash) bg->color = *flashedFrom_;
    flashedFrom_.reset();
}

engine::Routine CellItem::RefuseWobble() {
    // The refusal's own swings, on real time so that it is seen even on a page that stops the game. With
    // less motion asked for, the tile keeps still and its face flashes instead.
    const bool still = engine::Screen::reduceMotion();
    if (still) {
        if (engine::Image* bg = backgroundImage.get()) flashedFrom_ = bg->color;
        SetBackground(RefusalWobble::kFlash);
    }
    float elapsed = 0.0f;
    while (elapsed < kRefuseSeconds) {
        if (!still) gameObject()->transform.localRotation = RefusalWobble::Angle(elapsed / kRefuseSeconds);
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    gameObject()->transform.localRotation = 0.0f;
    EndRefusalFlash();
}
