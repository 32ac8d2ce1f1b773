// The screen fader's layout: one full-screen image in the backdrop's colour, drawn above everything.
#pragma once

namespace scene {

// Builds the fader as the last root, so the scene emerges from its colour as the first frames run.
void BuildFader();

}  // namespace scene
