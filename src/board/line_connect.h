// Draws the line that joins a removed pair through its bend points, and hides it shortly after.
#pragma once

#include <vector>

#include "board/cell_data.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/polyline.h"

class LineConnect : public engine::Component {
public:
    engine::Ref<engine::Polyline> line;

    static constexpr float kVisibleSeconds = 0.2f;

    // Shows the line through each point's posWord, in order, and starts its hiding timer.
    void DrawLine(const std::vector<CellData>& data);
    engine::Routine DeActive();
    void Hide();

private:
    engine::GameObject* Drawer() const;
};
