#pragma once
// What game code may use of the engine: the frame's clock, scenes, finds, objects, components, instantiation, the registry and journals. Game code includes only the platform's top-level headers.

#include "platform/engine/engine.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/math.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/journal.h"
#include "platform/core/random.h"
#include "platform/engine/platform_components.h"
