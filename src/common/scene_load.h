#pragma once
// Leaving a scene the game's way: the loading overlay "UI/PanelLoad" goes up under "Canvas" (named
// "PanelLoad", keeping its local layout), then the scene is requested; it replaces the current one
// at the end of the frame.

#include <string>

namespace cw {

class Engine;
class GameObject;

// nullptr when the overlay template is missing; the load goes on regardless.
GameObject* ShowLoadingOverlay(Engine& engine);
void ShowLoadingAndLoad(Engine& engine, const std::string& scene);

}  // namespace cw
