#pragma once
// What game code may use of media: audio sources, animators, cameras and lights.

#include "platform/media/media.h"
