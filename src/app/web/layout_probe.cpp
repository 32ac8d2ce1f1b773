// The layout probe.
#include "app/web/layout_probe.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/tap_targets.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "engine/world.h"

namespace app {
namespace {

// Maps two opposite corners and sorts them, so x and y are the smaller values and the size is
// never negative, even if toCss flips an axis. Corners landing at (10, 90) and (50, 30) give x 10,
// y 30, w 40, h 60.
nlohmann::json CssRect(const engine::Rect& r, const std::function<engine::Vec2(engine::Vec2)>& toCss) {
    const engine::Vec2 a = toCss({r.x, r.y});
    const engine::Vec2 b = toCss({r.x + r.width, r.y + r.height});
    return {{"x", std::min(a.x, b.x)}, {"y", std::min(a.y, b.y)}, {"w", std::abs(b.x - a.x)}, {"h", std::abs(b.y - a.y)}};
}

}  // namespace

std::string LayoutJson(const std::function<engine::Vec2(engine::Vec2)>& canvasToCss) {
    nlohmann::json out;
    engine::World& world = engine::World::Current();
    out["visible"] = CssRect(world.screenArea().visible, canvasToCss);
    out["safe"] = CssRect(world.screenArea().safe, canvasToCss);
    // Made an array up front so that an empty list is written as [] and not as null.
    nlohmann::json targets = nlohmann::json::array();
    for (const TapTarget& t : FindTapTargets(world)) {
        if (!t.reachable) continue;
        nlohmann::json rect = CssRect(t.rect, canvasToCss);
        // Type 0 is a tile as well; only the -1 of a control keeps the object's own name.
        rect["name"] = t.tileType >= 0 ? "tile" : t.name;
        rect["text"] = t.text;
        targets.push_back(rect);
    }
    out["targets"] = targets;
    nlohmann::json texts = nlohmann::json::array();
    world.scene().Walk([&](engine::GameObject& object) {
        const auto* text = object.GetComponent<engine::Text>();
        // Unlike the targets above, texts are listed even when something lies over them.
        if (!text || !text->enabled() || text->text.empty() || object.destroyRequested()) return;
        nlohmann::json rect = CssRect(object.CanvasRect(), canvasToCss);
        rect["text"] = text->text;
        texts.push_back(rect);
    });
    out["texts"] = texts;
    return out.dump();
}

}  // namespace app
