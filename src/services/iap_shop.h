// The gold shop's counter labels, as far as the pages need them today: the page manager refreshes
// them when it shows the shop page and the mission page. Buying lands with the shop work.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/text.h"

class IAPShop : public engine::Component {
public:
    static inline engine::Ref<IAPShop> Instance;

    int hintPrice = 50;
    int swapPrice = 100;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Text> swapText;
    engine::Ref<engine::Text> hintTextGame;
    engine::Ref<engine::Text> swapTextGame;
    engine::Ref<engine::Text> scoreText;

    void UpdateGold();
    void UpdateScore();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};
