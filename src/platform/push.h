#pragma once
// What game code may use of the push-notification SDK.

#include "platform/push/push_sdk.h"
