// The game's own cost per frame, apart from SDL's drawing: each frame's time in the world less the part
// the scene renderer spent handing the frame to SDL, and, apart, that part plus showing the frame. The
// window and the browser loops keep one; scripts/bench and the browser test read it mid-level.
#pragma once

namespace sdl {

struct FrameCost {
    unsigned long long frames = 0;
    double ownSeconds = 0.0;      // scene update, routines, tweens, the renderer's walk, diff and batching, text layout
    double drawingSeconds = 0.0;  // SDL's renderer and what is under it, presenting included

    // One frame: its time in the world, the renderer's drawing time within it, and the time presenting.
    void Add(double frameSeconds, double drawingInFrame, double presentSeconds) {
        ++frames;
        ownSeconds += frameSeconds - drawingInFrame;
        drawingSeconds += drawingInFrame + presentSeconds;
    }
    double ownMsPerFrame() const { return frames ? ownSeconds * 1000.0 / static_cast<double>(frames) : 0.0; }
    double drawingMsPerFrame() const { return frames ? drawingSeconds * 1000.0 / static_cast<double>(frames) : 0.0; }
};

}  // namespace sdl
