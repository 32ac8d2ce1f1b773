/*
 * Walks a world's scene and lists the places that take a tap, each with its text, rectangle and
 * whether a tap at its centre arrives. FindTapTargets filters objects through IsControl and
 * CatchesTaps, then casts a ray at the centre and lets ClickTarget climb from what was hit to the
 * object that handles the click. An object with a CellItem must also be among the current
 * GameController's cellItems. Nothing is kept between calls, so the list describes the scene at
 * that moment.
 */
#include "app/tap_targets.h"

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"

namespace app {
namespace {

// Only graphics on the object itself count; one on a child does not make its parent pass.
bool CatchesTaps(const engine::GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(c.get());
        if (graphic && graphic->enabled() && graphic->raycastTarget) return true;
    }
    return false;
}

// The first active button or toggle decides: a button that is not interactable gives false even if
// a toggle follows it.
bool IsControl(const engine::GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* button = dynamic_cast<const engine::Button*>(c.get())) return button->interactable;
        if (const auto* toggle = dynamic_cast<const engine::Toggle*>(c.get())) return toggle->interactable;
    }
    return false;
}

// The object a tap on hit goes to: the nearest one up the tree that takes clicks.
const engine::GameObject* ClickTarget(const engine::GameObject* hit) {
    // The climb starts at hit itself, and a null hit, where the ray met nothing, falls straight
    // through to the null return.
    for (const engine::GameObject* go = hit; go; go = go->parent())
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && dynamic_cast<const engine::IPointerClickHandler*>(c.get())) return go;
    return nullptr;
}

std::string ShownText(const engine::GameObject& object) {
    std::string joined;
    for (const engine::Text* text : object.GetComponentsInChildren<engine::Text>()) {
        if (!text->enabled() || text->text.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += text->text;
    }
    return joined;
}

}  // namespace

std::vector<TapTarget> FindTapTargets(const engine::World& world) {
    std::vector<TapTarget> targets;
    const GameController* board = GameController::Instance();
    world.scene().Walk([&](engine::GameObject& object) {
        if (object.destroyRequested() || !IsControl(object) || !CatchesTaps(object)) return;
        TapTarget target;
        target.name = object.name;
        target.text = ShownText(object);
        target.rect = object.CanvasRect();
        // The ray may meet a label on the button rather than the button; the climb still ends at
        // this object. If something else covers the centre, it ends elsewhere or at null.
        target.reachable = ClickTarget(world.Raycast(target.rect.center())) == &object;
        if (const CellItem* tile = object.GetComponent<CellItem>()) {
            // A removed tile on its way back to the pool is not on the board any more.
            bool onBoard = false;
            if (board)
                for (const engine::Ref<CellItem>& live : board->cellItems) onBoard = onBoard || live.get() == tile;
            // This leaves only the lambda, so the walk goes on. Without a board, tiles are all
            // dropped here.
            if (!onBoard) return;
            target.tileType = tile->cellType;
            target.column = tile->posX;
            target.row = tile->posY;
        }
        targets.push_back(std::move(target));
    });
    return targets;
}

}  // namespace app
