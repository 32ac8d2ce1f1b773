// The Time facade over the current world's clock.
#include "engine/time.h"

#include "engine/world.h"

namespace engine {

// Forwards each call to World::Current() and keeps no state here, so values follow whichever world
// is current.
float Time::deltaTime() { return World::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
// Cast down to float, so its steps get coarser as the total grows; realtimeSinceStartup stays
// double.
float Time::time() { return static_cast<float>(World::Current().time()); }
float Time::unscaledTime() { return static_cast<float>(World::Current().unscaledTime()); }
double Time::realtimeSinceStartup() { return World::Current().realtimeSinceStartup(); }
float Time::timeScale() { return World::Current().timeScale; }
// A negative scale is stored as 0, so -1 pauses game time instead of running it backwards.
void Time::SetTimeScale(float value) { World::Current().timeScale = value < 0.0f ? 0.0f : value; }
float Time::maximumDeltaTime() { return World::Current().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float value) { World::Current().maximumDeltaTime = value; }
unsigned long long Time::frameCount() { return World::Current().frameCount(); }
int Time::targetFrameRate() { return World::Current().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Current().targetFrameRate = fps; }

}  // namespace engine
