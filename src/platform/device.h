#pragma once
// What game code may use of the device and the settings.

#include "platform/device/device.h"
#include "platform/device/settings.h"
