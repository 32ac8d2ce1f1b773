// The counter badges of the game page hold the longest word they show, "Free", on one line, measured
// with the very font the window draws them in; so do the wallet's counters with their widest numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"

#ifdef PAWLINKO_HAS_SDL
#include <SDL_ttf.h>

#include "platform/sdl/font_library.h"
#endif

namespace {

#ifdef PAWLINKO_HAS_SDL
TEST(BadgeTextFit, EveryCounterBadgeHoldsFreeOnOneLine) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        testing_support::HeadlessWorld w;
        testing_support::BuildShippedScene();
        w.Step(1);
        sdl::FontLibrary fonts;
        for (const char* control : {"HintButton", "ShuffleButton"}) {
            SCOPED_TRACE(control);
            const engine::Text* label = nullptr;  // the game page is not up: look among the hidden too
            for (const engine::Text* text : w.scene().FindAll<engine::Text>(true)) {
                const engine::GameObject* badge = text->gameObject()->parent();
                if (text->gameObject()->name == "Count" && badge && badge->parent() && badge->parent()->name == control)
                    label = text;
            }
            ASSERT_NE(label, nullptr);
            const engine::GameObject* count = label->gameObject();
            // Drawn at one pixel a layout unit here: the window scales both alike.
            TTF_Font* font = fonts.Get(label->font, label->fontSize, label->bold);
            ASSERT_NE(font, nullptr);
            for (const char* shown : {"Free", "999+"}) {
                int width = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, shown, &width, &height), 0);
                EXPECT_LE(static_cast<float>(width), count->transform.sizeDelta.x)
                    << "\"" << shown << "\" (" << width << " wide) wraps on the badge";
                EXPECT_LE(static_cast<float>(height), count->transform.sizeDelta.y);
            }
        }
    }
    TTF_Quit();
}

// The wallet's counters (the shop's rows, the gold in the result card's corner) hold the widest number
// they show, whole or compact, on one line.
TEST(BadgeTextFit, EveryWalletCounterHoldsItsWidestNumber) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        testing_support::HeadlessWorld w;
        EventDispatcher::ClearAllListener();
        testing_support::BuildShippedScene();
        w.Step(1);
        sdl::FontLibrary fonts;
        int checked = 0;
        for (const engine::Text* label : w.scene().FindAll<engine::Text>(true)) {
            const engine::GameObject* object = label->gameObject();
            const engine::GameObject* row = object->parent();
            const bool shopRow = object->name == "Count" && row &&
                                 (row->name == "GoldRow" || row->name == "HintsRow" || row->name == "SwapsRow");
            const bool cardGold = object->name == "Gold" && row && row->parent() &&
                                  label->text == "0";  // the result cards' corners
            if (!shopRow && !cardGold) continue;
            ++checked;
            SCOPED_TRACE(row->name + "/" + object->name);
            TTF_Font* font = fonts.Get(label->font, label->fontSize, label->bold);
            ASSERT_NE(font, nullptr);
            for (const char* shown : {"99999", "999K", "9.9M", "2.1B"}) {
                int width = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(font, shown, &width, &height), 0);
                EXPECT_LE(static_cast<float>(width), object->transform.sizeDelta.x)
                    << "\"" << shown << "\" (" << width << " wide) does not fit";
            }
        }
        EXPECT_GE(checked, 4);
    }
    TTF_Quit();
}
#endif

}  // namespace
