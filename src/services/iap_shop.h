// The gold shop: spends gold on single hints and swaps, and keeps the wallet's counter labels (gold,
// hints and swaps in the shop, hints and swaps on the game page, and the high score on the mission page).
// The wallet itself lives in GameDataMgr; the shop only reads and changes it through that store.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/text.h"

class IAPShop : public engine::Component {
public:
    // The one live shop. It survives scene changes; a second copy destroys its own object when created.
    // Process-wide and weak: the pages and the board reach the shop through it; it reads empty once the
    // shop is destroyed, and the headless world fixture empties it at its start.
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
    // "hint" buys one hint; any other word buys one swap.
    void BuyHintSwap(const std::string& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};
