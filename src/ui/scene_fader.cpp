// The screen fade's routines: one fade a frame at a time on game time, and a fade followed by a scene load.
#include "ui/scene_fader.h"

#include "engine/scene.h"
#include "engine/time.h"

void SceneFader::OnEnable() { StartRoutine(Fade(FadeDirection::Out)); }

engine::Routine SceneFader::Fade(FadeDirection fadeDirection) {
    const bool in = fadeDirection == FadeDirection::In;
    float alpha = in ? 0.0f : 1.0f;
    if (in) {
        if (fadeOutUIImage) fadeOutUIImage->SetEnabled(true);
        while (!(alpha > 1.0f)) {
            SetColorImage(alpha, fadeDirection);
            co_await engine::NextFrame();
        }
        co_return;  // the image stays on, covering the scene
    }
    // The layout leaves the image on when the scene starts, so a fade-out does not switch it on.
    while (alpha >= 0.0f) {
        SetColorImage(alpha, fadeDirection);
        co_await engine::NextFrame();
    }
    if (fadeOutUIImage) fadeOutUIImage->SetEnabled(false);
}

engine::Routine SceneFader::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
    co_await StartRoutine(Fade(fadeDirection));
    engine::SceneManager::Load(sceneToLoad);
}

void SceneFader::SetColorImage(float& alpha, FadeDirection fadeDirection) {
    if (fadeOutUIImage) {
        engine::Color colour = fadeOutUIImage->color;
        colour.a = alpha;
        fadeOutUIImage->color = colour;
    }
    // A fade of no length is over in one step rather than stepping by a division by zero.
    const float step = fadeSpeed > 0.0f ? engine::Time::deltaTime() / fadeSpeed : 2.0f;
    alpha += fadeDirection == FadeDirection::Out ? -step : step;
}
