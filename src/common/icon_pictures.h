// Every emoji picture the game draws besides the tiles' animals (data/tile_pictures.json lists those).
// The scene names its icons through Icon, and the browser build renders exactly this list into its
// emoji atlas (tools/emoji_atlas), so an icon can no longer be drawn on a page and left out of the atlas.
#pragma once

#include <array>
#include <cstddef>
#include <string>

enum class Icon : int {
    Star,
    Lock,
    Trophy,
    Gold,
    Hint,
    Shuffle,
    Music,
    SoundEffects,
    SpeakerOn,
    SpeakerOff,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pin,
    // Each shipped mission's picture, matching its name.
    MissionPuppyPark,
    MissionKittenGarden,
    MissionFarmyard,
    MissionForestTrail,
    MissionSavanna,
    Count
};

struct IconPicture {
    Icon icon;
    const char* codepoints;  // upper-case hex, joined by '-' for a sequence
};

// In the order of Icon, which the check below holds it to.
inline constexpr std::array<IconPicture, static_cast<std::size_t>(Icon::Count)> kIconPictures{{
    {Icon::Star, "2B50"},
    {Icon::Lock, "1F512"},
    {Icon::Trophy, "1F3C6"},
    {Icon::Gold, "1FA99"},
    {Icon::Hint, "1F4A1"},
    {Icon::Shuffle, "1F500"},
    {Icon::Music, "1F3B5"},
    {Icon::SoundEffects, "1F514"},
    {Icon::SpeakerOn, "1F50A"},
    {Icon::SpeakerOff, "1F507"},
    {Icon::ArrowLeft, "2B05"},
    {Icon::ArrowRight, "27A1"},
    {Icon::ArrowUp, "2B06"},
    {Icon::ArrowDown, "2B07"},
    {Icon::Pin, "1F4CC"},  // a still board: the tiles are pinned where they lie
    {Icon::MissionPuppyPark, "1F415"},     // a dog
    {Icon::MissionKittenGarden, "1F431"},  // a cat's face
    {Icon::MissionFarmyard, "1F42E"},      // a cow's face
    {Icon::MissionForestTrail, "1F332"},   // an evergreen tree
    {Icon::MissionSavanna, "1F406"},       // a leopard
}};

constexpr bool IconPicturesInOrder() {
    for (std::size_t i = 0; i < kIconPictures.size(); ++i)
        if (static_cast<std::size_t>(kIconPictures[i].icon) != i) return false;
    return true;
}
static_assert(IconPicturesInOrder(), "kIconPictures lists every Icon once, in the enumeration's order");

// The sprite id the renderer draws the icon from ("emoji:2B50").
inline std::string IconSprite(Icon icon) {
    return std::string("emoji:") + kIconPictures[static_cast<std::size_t>(icon)].codepoints;
}
