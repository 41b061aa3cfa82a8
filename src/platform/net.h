#pragma once
// What game code may use of the network: the run's reachability probes (one HTTP GET each).

#include "platform/net/probes.h"
