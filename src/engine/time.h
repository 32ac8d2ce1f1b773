// Game time and real time, as the current frame sees them.
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled: min(unscaled, maximumDeltaTime) x timeScale
    static float unscaledDeltaTime();
    static float time();  // game time since start
    static float unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float value);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float value);
    static unsigned long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
