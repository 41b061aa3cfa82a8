#pragma once
// What game code may use of the user-interface model: canvas, rectangles, texts, images, buttons, 3D texts and the event system.

#include "platform/ui/ui.h"
#include "platform/ui/input.h"
