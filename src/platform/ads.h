#pragma once
// What game code may use of the advertising SDK: adverts of three formats for an ad unit, loaded,
// shown and destroyed, with their events polled on the game thread.

#include "platform/ads/advert.h"
