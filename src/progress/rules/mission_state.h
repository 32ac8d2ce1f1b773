// The stored state of a mission. Nothing ever stores IsClear; it exists so old data keeps its meaning.
#pragma once

#include <cstdint>

enum class MissionState : int32_t { IsLock = 0, IsOpen = 1, IsClear = 2 };
