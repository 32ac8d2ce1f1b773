#include "board/line_connect.h"

#include "engine/game_object.h"

void LineConnect::DrawLine(const std::vector<CellData>& data) {
    if (engine::Polyline* widget = line.get()) {
        widget->points.clear();
        for (const CellData& point : data) widget->points.push_back(point.posWord.xy());
    }
    gameObject()->SetActive(true);
    StartRoutine(DeActive());
}

engine::Routine LineConnect::DeActive() {
    co_await engine::Seconds(kVisibleSeconds);
    gameObject()->SetActive(false);
}
