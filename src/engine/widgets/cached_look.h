// Marks an object whose look (its own widgets and everything under it) a renderer may draw once into a
// picture of its own and then copy wherever the object goes: a board of sliding tiles then costs one copy
// a tile instead of filling each tile's layered shapes again every frame. The picture is made again
// whenever anything it shows changes (a tint, a new animal, another size), so marking an object changes
// how fast it is drawn, never what is drawn. Its opacity is applied to the picture as a whole, and a
// text under it is not moved to stay on the screen (the picture has no place on the screen of its own).
#pragma once

#include "engine/component.h"

namespace engine {

class CachedLook : public Component {};

}  // namespace engine
