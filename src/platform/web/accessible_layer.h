// The page's accessible layer: beside the canvas, in the DOM, what the screen shows as a screen reader
// reads it. The current page's controls as buttons named by their texts, in reading order; the board as
// a grid of cells named by animal and place; an open dialog with its title, message and buttons; and a
// polite live region saying what the game announces. A press on the layer reaches the game as a key's
// tap does, and the layer follows the game's keyboard focus.
//
// It costs next to nothing while nobody reads it: the scene is described at most four times a second
// (and in the frame after an input or a change of focus), and the DOM is touched only when the
// description differs from the last one sent (src/platform/web/accessible_layer.js draws it).
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace web {

class AccessibleLayer {
public:
    static constexpr double kRefreshSeconds = 0.25;

    // After each frame: describes the screen when it may have changed, and sends what differs.
    void AfterFrame(engine::World& world, bool hadInput);
    // What the page's layer calls when a button or a cell of it is pressed or focused (its number in
    // the last description).
    void Press(int id);
    void Focus(int id);

    // The description of what is on screen, as the page's script reads it (JSON); the targets fill in
    // the objects the numbers stand for.
    static std::string Describe(engine::World& world, std::vector<engine::Ref<engine::GameObject>>& targets);

private:
    engine::World* world_ = nullptr;
    std::vector<engine::Ref<engine::GameObject>> targets_;
    std::string sent_;
    double describedAt_ = -1.0;
    unsigned focusRevision_ = ~0u;
    unsigned long long announced_ = 0;
};

AccessibleLayer& TheAccessibleLayer();

}  // namespace web
