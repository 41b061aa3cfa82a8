#pragma once
// What game code may use of the network: one reachability probe by HTTP GET.

#include "platform/net/http_probe.h"
