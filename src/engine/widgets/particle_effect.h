// A small burst of sprites that fly out from the object's centre and fade; none where the player asked
// for less motion (Screen::reduceMotion).
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class ParticleEffect : public Component {
public:
    struct Particle {
        Vec2 position;  // local to the effect's object
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float scale = 1.0f;
        float spin = 0.0f;
        float rotation = 0.0f;
        Color color;
    };

    int count = 16;
    float speed = 400.0f;  // layout units per second, spread 50..100 %
    float life = 0.6f;
    float gravity = -600.0f;
    float startScale = 24.0f;  // particle size in layout units
    std::vector<Color> colors{Color::White()};
    SpriteRef sprite;  // none: round dots
    bool playOnEnable = false;

    void Play();
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
};

}  // namespace engine
