// One tile on screen: a pooled object with a background, a picture and a button, carrying the tile's
// logical cell and type. Tints and glides go through the engine's tweens; the board logic reads and
// writes posX, posY and cellType directly.
#pragma once

#include <cstdint>
#include <optional>

#include "common/move_mode.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/widgets/image.h"
#include "ui/refusal_wobble.h"

class GameController;

class CellItem : public engine::Component {
public:
    std::int32_t posX = 0;
    std::int32_t posY = 0;
    std::int32_t cellType = 0;
    engine::Ref<GameController> gameController;
    bool isSelected = false;
    engine::Color hintColor = engine::Color::FromBytes(255, 214, 64);  // target of the hint blink
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> itemImage;

    static constexpr engine::Color kSelectedColor = engine::Color::FromBytes(255, 83, 83, 255);
    static constexpr float kGlideSeconds = 0.3f;
    static constexpr float kHintBlinkSeconds = 0.5f;

    void Init(GameController* _gameController, int _posx, int _posy, int _cellType, engine::SpriteRef sprite);
    void SetPos();
    // Whether taps land on this tile (a removed tile on its way back to the pool lets them through).
    void SetTappable(bool value);
    void OnPressItem();
    void OnSelected();
    void OnDeselected();
    void Hint();
    void RemoveHint();
    void OnColorUpdated(engine::Color color);
    void UpdateSprite(engine::SpriteRef sprite);
    // The picture turns over, narrowing to an edge and widening again, so a shuffle reads as tiles
    // turning rather than as pictures jumping. Taps still land on the tile meanwhile.
    void TurnOver();
    static constexpr float kTurnSeconds = 0.3f;
    void MoveItem(Move move);
    void MoveAnimation();
    // The visible sign of a pair that does not connect: the tile wobbles for a moment. It changes neither
    // the tint nor the selection, so a wrong pair still costs nothing but the selection.
    void Refuse();
    bool isRefusing() const { return refusal_.running(); }

    static constexpr float kRefuseSeconds = RefusalWobble::kSeconds;

private:
    engine::Vec3 CellCentre() const;
    static bool LevelRunning();
    void SetBackground(engine::Color color);

    engine::Routine RefuseWobble();
    void StopRefusal();
    void EndRefusalFlash();

    engine::Tween glide_;  // the running glide, so that the next step takes over from it
    engine::RoutineHandle refusal_;
    std::optional<engine::Color> flashedFrom_;  // the face's colour while a refusal flashes it
};
