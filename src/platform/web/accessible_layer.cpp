// The accessible layer's description of the screen.
#include "platform/web/accessible_layer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/widgets/accessible_label.h"
#include "engine/widgets/focus_grid.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace web {
namespace {

// A control's name: its label when it has one, else the texts it shows and the named pictures on it (a
// level's stars, its lock), in drawing order.
std::string NameOf(const engine::GameObject& control) {
    // A label that is present but empty counts as no label, so the walk below still looks for a
    // name.
    if (const auto* label = control.GetComponent<engine::AccessibleLabel>(); label && !label->text.empty())
        return label->text;
    std::string name;
    // The separator goes in only once something is there: a text "7" followed by a sprite named
    // "star" gives "7, star".
    auto add = [&name](const std::string& part) { name += (name.empty() ? "" : ", ") + part; };
    std::vector<const engine::GameObject*> stack{&control};
    while (!stack.empty()) {
        const engine::GameObject* go = stack.back();
        stack.pop_back();
        // Skipping here also leaves out the children, which are pushed only further down. A
        // disabled component, by contrast, hides just itself and the walk goes on below its
        // object.
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (!c->enabled()) continue;
            if (const auto* text = dynamic_cast<const engine::Text*>(c.get()); text && !text->text.empty()) add(text->text);
            // Pictures on the control itself are left out through the go != &control test; only
            // those on objects beneath it add to the name.
            if (const auto* image = dynamic_cast<const engine::Image*>(c.get());
                image && go != &control && image->activeSprite() && !image->activeSprite()->name.empty())
                add(image->activeSprite()->name);
        }
        const auto& children = go->children();
        // The stack hands back the last object pushed first, so pushing the children in reverse
        // visits them first to last, each with its whole subtree before the next sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return name.empty() ? control.name : name;
}

// Climbs the parent chain; root counts as being under itself, and a null object gives false.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

const engine::AccessibleDialog* OpenDialog(const engine::World& world) {
    return world.scene().FindFirstActive<engine::AccessibleDialog>();
}

#ifdef __EMSCRIPTEN__
// The pointer is good only during the call. UTF8ToString copies the text into a JavaScript string,
// so the page may keep that. Without Module.accessibleLayer the text is dropped.
EM_JS(void, send_to_layer, (const char* description), {
    if (Module.accessibleLayer) Module.accessibleLayer.update(UTF8ToString(description));
});
EM_JS(void, say_in_layer, (const char* line), {
    if (Module.accessibleLayer) Module.accessibleLayer.say(UTF8ToString(line));
});
#else
// Outside a browser build both calls do nothing, while Describe still returns its full JSON.
void send_to_layer(const char*) {}
void say_in_layer(const char*) {}
#endif

}  // namespace

std::string AccessibleLayer::Describe(engine::World& world, std::vector<engine::Ref<engine::GameObject>>& targets) {
    targets.clear();
    engine::FocusNavigator& focus = world.focus();
    const std::vector<engine::GameObject*> tappable = focus.AllTappable();
    const engine::AccessibleDialog* dialog = OpenDialog(world);
    // An id is the object's index in targets, which is how Press and Focus find it again. Each
    // call appends, so call it once per described object and only when its entry is really
    // written.
    auto number = [&](engine::GameObject* object) {
        targets.emplace_back(object);
        return static_cast<int>(targets.size()) - 1;
    };
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json controls = nlohmann::json::array();
    nlohmann::json dialogButtons = nlohmann::json::array();
    const engine::FocusGrid* grid = nullptr;
    std::vector<engine::GameObject*> pieces;
    int focusNumber = -1;
    for (engine::GameObject* object : tappable) {
        // Grid pieces get no number yet: they are collected for the board pass below and stay out
        // of the controls. The first grid met is the one described; pieces of another grid appear
        // nowhere in the description.
        if (const engine::FocusGrid* owner = engine::FocusNavigator::GridOf(object)) {
            if (!grid) grid = owner;
            if (owner == grid) pieces.push_back(object);
            continue;
        }
        const int n = number(object);
        if (object == focus.focused()) focusNumber = n;
        nlohmann::json entry = {{"id", n}, {"name", NameOf(*object)}};
        if (const auto* toggle = object->GetComponent<engine::Toggle>()) entry["pressed"] = toggle->isOn();
        // A button under the open dialog is listed with the dialog instead of the controls, never
        // in both, but takes its id from the same sequence.
        if (dialog && IsUnder(object, dialog->gameObject())) dialogButtons.push_back(entry);
        else controls.push_back(entry);
    }
    out["controls"] = controls;
    // The "dialog" key exists only while a dialog is open, and "board" only when a grid passes the
    // checks below, so a reader must test for both.
    if (dialog) {
        out["dialog"] = {{"title", dialog->title ? dialog->title->text : ""},
                         {"message", dialog->message ? dialog->message->text : ""},
                         {"buttons", dialogButtons}};
    }
    if (grid && grid->size && grid->describe) {
        int rows = 0, columns = 0;
        grid->size(rows, columns);
        // The limit bounds the size of the description: a 64 x 64 grid just fits with 4096 cells.
        if (rows > 0 && columns > 0 && rows * columns <= 4096) {
            std::vector<nlohmann::json> cells(static_cast<size_t>(rows * columns));
            for (engine::GameObject* piece : pieces) {
                engine::GridCellInfo info;
                // Pieces that the grid does not describe, or places outside it, are skipped before
                // number() runs, so they use up no id. With three controls numbered 0 to 2, the
                // first accepted piece becomes 3.
                if (!grid->describe(*piece, info)) continue;
                if (info.row < 0 || info.row >= rows || info.column < 0 || info.column >= columns) continue;
                const int n = number(piece);
                if (piece == focus.focused()) focusNumber = n;
                // Row-major index: with 5 columns, row 2, column 3 lands in cell 13. If two pieces
                // report the same place, the later one stands.
                cells[static_cast<size_t>(info.row * columns + info.column)] = {{"id", n}, {"name", info.name}};
            }
            nlohmann::json board = {{"rows", rows}, {"columns", columns}};
            nlohmann::json list = nlohmann::json::array();
            // Empty places stay in the list as null, because a cell's row and column are known
            // only from its index.
            for (auto& cell : cells) list.push_back(cell.is_null() ? nlohmann::json(nullptr) : cell);
            board["cells"] = list;
            out["board"] = board;
        }
    }
    // Stays -1 when nothing has the focus or the focused object is not in the description.
    out["focus"] = focusNumber;
    out["ring"] = focus.ringShown();
    // nlohmann's default object keeps its keys sorted, so equal content gives equal text, which
    // the comparison in AfterFrame relies on. dump() throws on a string that is not valid UTF-8.
    return out.dump();
}

void AccessibleLayer::AfterFrame(engine::World& world, bool hadInput) {
    world_ = &world;
    engine::Announcements& said = world.announcements();
    // Lines said before the page could hear them are dropped, but the newest, the page that opened.
    if (announced_ == 0 && said.said() > 1) announced_ = said.said() - 1;
    for (; announced_ < said.said(); ++announced_) {
        const std::string line = said.Line(announced_);
        if (!line.empty()) say_in_layer(line.c_str());
    }
    const double now = world.realtimeSinceStartup();
    const bool focusMoved = world.focus().revision() != focusRevision_;
    // An input or a focus change skips the wait, as does the first call, when describedAt_ is
    // still negative. Otherwise, after a description at 10.0 s, a frame at 10.1 s returns here and
    // one at 10.25 s goes on.
    if (!hadInput && !focusMoved && describedAt_ >= 0.0 && now - describedAt_ < kRefreshSeconds) return;
    describedAt_ = now;
    focusRevision_ = world.focus().revision();
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::string description = Describe(world, targets);
    // The targets are replaced even if the text turns out the same: a rebuilt screen can read
    // identically while its ids stand for new objects, and Press must reach those.
    targets_ = std::move(targets);
    if (description == sent_) return;
    sent_ = std::move(description);
    send_to_layer(sent_.c_str());
}

void AccessibleLayer::Press(int id) {
    // Ids come from the page and may be stale or out of range, and no world is known before the
    // first AfterFrame; such presses are ignored.
    if (!world_ || id < 0 || static_cast<size_t>(id) >= targets_.size()) return;
    engine::GameObject* target = targets_[static_cast<size_t>(id)].get();
    if (!target) return;
    // The focus moves first, so the keyboard carries on from the control just pressed.
    world_->focus().Focus(target);
    world_->focus().Press(target);
}

void AccessibleLayer::Focus(int id) {
    if (!world_ || id < 0 || static_cast<size_t>(id) >= targets_.size()) return;
    if (engine::GameObject* target = targets_[static_cast<size_t>(id)].get()) world_->focus().Focus(target);
}

// The exported functions below use this instance, so AfterFrame must run on it too; another
// instance would leave their targets_ empty.
AccessibleLayer& TheAccessibleLayer() {
    static AccessibleLayer layer;
    return layer;
}

}  // namespace web

#ifdef __EMSCRIPTEN__
// extern "C" keeps the name unmangled for the page's script, and EMSCRIPTEN_KEEPALIVE stops the
// linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void pawlinko_layer_press(int id) { web::TheAccessibleLayer().Press(id); }
extern "C" EMSCRIPTEN_KEEPALIVE void pawlinko_layer_focus(int id) { web::TheAccessibleLayer().Focus(id); }
#endif
