#pragma once
// What game code may use of navigation: agents and path queries on the scene's navmesh.

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
