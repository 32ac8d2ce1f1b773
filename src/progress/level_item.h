// One tile of the level page: the level's number, its background and text colour by its state, its
// stars, and starting the level when pressed while not locked.
#pragma once

#include <optional>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "progress/level.h"
#include "progress/level_state.h"

class LevelItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> start1;
    engine::Ref<engine::GameObject> start2;
    engine::Ref<engine::GameObject> start3;
    engine::SpriteRef lockImage;
    engine::SpriteRef currentImage;
    engine::SpriteRef passImage;
    engine::Ref<engine::Image> imageBG;
    engine::Ref<engine::Text> levelText;
    std::optional<Level> level;  // none until SetData
    LevelState levelState = LevelState::IsLock;
    engine::Color lockColor = engine::Color::FromBytes(240, 240, 240);
    engine::Color passColor = engine::Color::FromBytes(107, 242, 209);
    engine::Color currentColor = engine::Color::FromBytes(166, 255, 230);

    void SetData(const Level& value);
    void UpdateState();
    void OnClick();

protected:
    void OnEnable() override;
};
