// The particle burst: spawning on Play and moving and ageing the particles each frame.
#include "engine/widgets/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

// Emits bursts of particles and ages them until each passes its own lifetime. Play appends to the
// shared list, so a second call adds to a burst still in flight, and Update moves the particles
// and drops the expired ones, doing nothing while the list is empty.
void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::Play() {
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = Random::Range(0.0f, 6.2831853f);
        float s = speed * Random::Range(0.5f, 1.0f);
        p.velocity = {std::cos(angle) * s, std::sin(angle) * s};
        p.life = life * Random::Range(0.7f, 1.0f);
        p.scale = startScale * Random::Range(0.6f, 1.0f);
        p.spin = Random::Range(-360.0f, 360.0f);
        p.color = colors.empty() ? Color::White()
                                 : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        particles_.push_back(p);
    }
    // A burst only decorates: with less motion asked for it is left out. Its draws of the random
    // generator are made all the same, so a seeded run deals the same boards either way.
    if (Screen::reduceMotion()) particles_.clear();
}

void ParticleEffect::Update() {
    if (particles_.empty()) return;
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this frame's step: at
        // -600, a 0.02 s frame takes 12 off velocity.y.
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
}

}  // namespace engine
