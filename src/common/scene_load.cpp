/*
 * Puts the loading panel up through CreateOnCanvas, then requests the next scene without looking
 * at whether the panel appeared.
 */
#include "common/scene_load.h"

#include "common/on_canvas.h"
#include "platform/engine.h"

namespace cw {

GameObject* ShowLoadingOverlay(Engine& engine) { return CreateOnCanvas(engine, "UI/PanelLoad", "PanelLoad"); }

void ShowLoadingAndLoad(Engine& engine, const std::string& scene) {
  ShowLoadingOverlay(engine);
  engine.LoadScene(scene);
}

}  // namespace cw
