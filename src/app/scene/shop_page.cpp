/*
 * Builds the shop page: three counter rows, two buy buttons and a line on how gold is earned. The
 * page does no sums itself. It takes the prices from IAPShop, sends purchases to it, and hands it
 * the count labels to write to. The IAPShop therefore has to exist before this page is built.
 */
#include "app/scene/shop_page.h"

#include <string>

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "common/icon_pictures.h"
#include "services/iap_shop.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

// A counter row: an icon, a name and the number the shop keeps up to date.
engine::Text* Counter(engine::GameObject* parent, const std::string& name, Icon picture, float y) {
    // Rows are 140 high and callers place them 170 apart, which leaves a gap of 30.
    engine::GameObject* row = MakePanel(name + "Row", parent, {0, y}, {800, 140}, palette::kCard)->gameObject();
    engine::Image* icon = MakePanel("Icon", row, {-300, 0}, {100, 100}, palette::kWhite, engine::ImageShape::Sprite);
    icon->sprite = engine::Sprite::Make(IconSprite(picture), 136, 128);
    // The icon is decoration and takes no taps.
    icon->raycastTarget = false;
    MakeLabel("Name", row, {-60, 0}, {320, 100}, name, 56, palette::kInk, engine::TextAlign::Left);
    // The caller gets the number's label alone; it reads "0" until the shop writes to it.
    return MakeLabel("Count", row, {250, 0}, {240, 100}, "0", 64, palette::kPrimary, engine::TextAlign::Right);
}

}  // namespace

UIPanel* BuildShopPage(engine::GameObject* canvas) {
    UIPanel* panel = MenuPanel("ShopPanel", canvas, "Shop");
    engine::GameObject* root = panel->gameObject();
    // The shop can be opened from more than one page, so back returns to the previous page rather
    // than to a fixed one.
    BackControl("ShopBackButton", root, pages::kShop, [] { UIManager::Instance()->ShowPreviousPage(); });

    // The game's messages call the counter "swap" ("Get swap", "Out of swaps"); the shop sells the same
    // thing under the same word. A swap pays for one press of Shuffle.
    engine::Text* gold = Counter(root, "Gold", Icon::Gold, 440);
    engine::Text* hints = Counter(root, "Hints", Icon::Hint, 270);
    engine::Text* swaps = Counter(root, "Swaps", Icon::Shuffle, 100);

    IAPShop* shop = IAPShop::Instance.get();
    // Without a shop the captions fall back to 50 and 100 gold. The price is written into the
    // caption once, here, so a later change of hintPrice or swapPrice does not reach the button.
    const int hintPrice = shop ? shop->hintPrice : 50;
    const int swapPrice = shop ? shop->swapPrice : 100;
    engine::Button* buyHint = MakeButton("BuyHintButton", root, {0, -170}, {760, 170},
                                         "Buy a hint: " + std::to_string(hintPrice) + " gold", palette::kPrimary,
                                         OnPage(pages::kShop,
                                                [] {
                                                    // The shop is looked up again at the press, as the
                                                    // pointer taken above serves the building alone;
                                                    // with no shop the tap does nothing. The word passed
                                                    // names the item to buy.
                                                    if (IAPShop::Instance) IAPShop::Instance->BuyHintSwap("hint");
                                                }),
                                         56);
    engine::Button* buySwap = MakeButton("BuySwapButton", root, {0, -390}, {760, 170},
                                         "Buy a swap: " + std::to_string(swapPrice) + " gold", palette::kSecondary,
                                         OnPage(pages::kShop,
                                                [] {
                                                    if (IAPShop::Instance) IAPShop::Instance->BuyHintSwap("swap");
                                                }),
                                         56);
    MakeLabel("EarnHint", root, {0, -580}, {960, 120}, "Clear levels to earn gold:\n10 for each star, the first time.",
              40, palette::kInk);
    AddPressAnimation(buyHint);
    AddPressAnimation(buySwap);
    // Joins the counters to the shop; without one they stay at "0".
    if (shop) {
        shop->goldText = gold;
        shop->hintText = hints;
        shop->swapText = swaps;
    }
    return panel;
}

}  // namespace scene
