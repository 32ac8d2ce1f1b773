// The tile template handed out by the pool as "Cell": a background, a picture on it and a button.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/prefab.h"

// A fresh template; hintColor is the colour the background blinks towards on a hint.
std::shared_ptr<engine::Prefab> MakeCellPrefab(engine::Color hintColor = engine::Color::FromBytes(255, 214, 64));
