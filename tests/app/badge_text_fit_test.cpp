// The counter badges of the game page hold the longest word they show, "Free", on one line, measured
// with the very font the window draws them in.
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
            int width = 0, height = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, "Free", &width, &height), 0);
            EXPECT_LE(static_cast<float>(width), count->transform.sizeDelta.x)
                << "\"Free\" (" << width << " wide) wraps on the badge";
            EXPECT_LE(static_cast<float>(height), count->transform.sizeDelta.y);
        }
    }
    TTF_Quit();
}
#endif

}  // namespace
