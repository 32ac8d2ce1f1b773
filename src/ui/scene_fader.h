// The screen fade: a full-screen image whose transparency is faded over fadeSpeed seconds of game time,
// so a scene emerges from a solid colour when it starts and can fade out before another is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "common/singleton_component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/image.h"

class SceneFader : public SingletonComponent<SceneFader> {
public:
    static const char* TypeName() { return "SceneFader"; }

    enum class FadeDirection : std::int32_t {
        In = 0,   // the image becomes opaque, hiding the scene
        Out = 1,  // the image becomes transparent, revealing the scene
    };

    // Its red, green and blue come from the layout and are never changed; only its alpha is.
    engine::Ref<engine::Image> fadeOutUIImage;
    float fadeSpeed = 0.8f;  // seconds of a complete fade

    engine::Routine Fade(FadeDirection fadeDirection);
    engine::Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
    // One fade step: shows alpha, then advances it by this frame's share of a complete fade.
    void SetColorImage(float& alpha, FadeDirection fadeDirection);

protected:
    // Becoming active (the scene starting, above all) reveals the scene.
    void OnEnable() override;
};
