// The connection line drawer: points from the path's cell centres, hidden again after a moment.
#include "board/line_connect.h"

#include "engine/game_object.h"

engine::GameObject* LineConnect::Drawer() const {
    // The widget's own object when it has one below this component: hiding it leaves this component's
    // timers running, so no drawing's timer is cancelled by an earlier one hiding the line.
    if (engine::Polyline* widget = line.get()) return widget->gameObject();
    return gameObject();
}

void LineConnect::DrawLine(const std::vector<CellData>& data) {
    if (engine::Polyline* widget = line.get()) {
        widget->points.clear();
        for (const CellData& point : data) widget->points.push_back(point.posWord.xy());
    }
    gameObject()->SetActive(true);
    Drawer()->SetActive(true);
    StartRoutine(DeActive());
}

engine::Routine LineConnect::DeActive() {
    co_await engine::Seconds(kVisibleSeconds);
    Hide();
}

void LineConnect::Hide() { Drawer()->SetActive(false); }
