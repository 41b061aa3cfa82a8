#pragma once
// What game code may use of the stores: the save store and the preferences.

#include "platform/store/save_store.h"
#include "platform/store/prefs.h"
