// Pictures of whole looks (an object and what it holds, recorded as triangles in a pixel space of its
// own), drawn once into a texture and handed out again for every look that records the same triangles:
// the tiles of a board share a few pictures, one for each animal, size and tint, and each costs one copy.
// A look that changes (a blinking tint) simply gets another picture; pictures not asked for in a while,
// or the oldest ones past a budget of bytes, are dropped, but never one that the frame on screen or the
// frame being recorded still shows, so comparing frames by texture never mistakes a new picture for an
// old one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/geometry_batch.h"

namespace sdl {

class LookCache {
public:
    explicit LookCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LookCache();
    LookCache(const LookCache&) = delete;
    LookCache& operator=(const LookCache&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: the look cannot be drawn as a picture (draw it as it is)
        int x = 0, y = 0;                // the texture's top-left corner in the look's pixel space
        int width = 0, height = 0;
    };
    // The picture of a recorded look, made the first time it is asked for.
    Picture Get(const GeometryBatch::Frame& look);
    // The frame recorded now is the one on screen.
    void MarkDrawn() { drawnFrame_ = frame_; }
    // Called once a frame, after drawing: drops pictures not asked for in a while.
    void EndFrame();
    // Drops every picture (their contents may be lost); only while no recorded frame names one.
    void Clear();

    size_t picturesHeld() const { return entries_.size(); }
    // Seconds spent so far having SDL draw pictures.
    double drawingSeconds() const { return drawingSeconds_; }
    int pictureBuilds() const { return builds_; }

    static constexpr int kLargestSide = 1024;  // a larger look is drawn as it is
    static constexpr unsigned long long kIdleFrames = 300;
    static constexpr size_t kBudgetBytes = size_t{32} << 20;

private:
    struct Entry {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<GeometryBatch::Run> runs;
        Picture picture;
        unsigned long long lastUsed = 0;
    };
    bool Droppable(const Entry& e) const { return e.lastUsed < frame_ && e.lastUsed < drawnFrame_; }
    Picture Build(const GeometryBatch::Frame& look);
    void Drop(std::unordered_multimap<std::uint64_t, Entry>::iterator it);

    SDL_Renderer* renderer_;
    std::unordered_multimap<std::uint64_t, Entry> entries_;
    std::vector<SDL_Vertex> shifted_;  // scratch space of Build
    unsigned long long frame_ = 1;
    unsigned long long drawnFrame_ = 0;
    size_t bytes_ = 0;
    int builds_ = 0;
    double drawingSeconds_ = 0.0;
};

}  // namespace sdl
