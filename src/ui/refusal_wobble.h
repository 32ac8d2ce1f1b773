// A short wobble that says "no" to a tap, with the refusal sound: a locked level or mission answers the
// player so. It runs on real time, so that it is seen on a page that stops the game, and a control that
// goes out of sight stands straight again. Where the player asked for less motion, the control does not
// turn: its picture flashes a colour for the same moment instead.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

class RefusalWobble : public engine::Component {
public:
    static constexpr float kSeconds = 0.36f;
    static constexpr float kDegrees = 9.0f;
    static constexpr engine::Color kFlash = engine::Color::FromBytes(255, 170, 160);

    // The turn, in degrees, at a share t (0..1) of the wobble: three quick swings that die away.
    static float Angle(float t);

    // The sound, and the wobble from its start (again, when one is under way).
    void Refuse();
    bool isRefusing() const { return swing_.running(); }

protected:
    void OnDisable() override;

private:
    engine::Routine Swing();
    engine::Routine Flash();
    void EndFlash();
    engine::RoutineHandle swing_;
    std::optional<engine::Color> flashedFrom_;  // the picture's colour while it flashes
};
