/*
 * Instantiates a UI template, names it and hangs it under "Canvas" if that is found; a missing
 * template returns before the null instance is touched.
 */
#include "common/on_canvas.h"

#include "platform/engine.h"

namespace cw {

GameObject* CreateOnCanvas(Engine& engine, const std::string& resource, const std::string& name) {
  GameObject* instance = engine.Instantiate(resource);
  if (!instance) return nullptr;
  instance->SetName(name);
  if (GameObject* canvas = engine.Find("Canvas")) instance->SetParent(canvas, false);
  return instance;
}

}  // namespace cw
