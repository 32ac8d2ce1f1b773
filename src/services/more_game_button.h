// The button that advertises the maker's other games: it opens the advertised link, and shows its
// attention animation until the player has pressed it once, and again after the link changes.
//
// Stored key: "MoreGameClick" (0 until pressed, 1 after; back to 0 when the advertised link changes).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

class MoreGameButton : public engine::Component {
public:
    static constexpr const char* ClickedKey = "MoreGameClick";

    MoreGameButton() = default;
    // The animation is known from the start, so the first activation already shows or hides it.
    explicit MoreGameButton(engine::GameObject* animation) : anim(animation) {}

    engine::Ref<engine::GameObject> anim;

    static int Clicked();
    static void SetClicked(int value);

    void OnPressMoreGameButton();
    // The advertised link changed: the animation comes back the next time the button is shown.
    void UpdateMoreGame(const std::string& link);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
