// The page's entry: the window front end on a canvas, stepped once per animation frame by the
// browser. The data folder is the page's lasting storage (mounted and read by shell.js before
// main runs); the query string chooses the scene (?scene=demo), the language (?language=German) and
// the reachability probe's address (?probe=URL).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "headless/exit_codes.h"
#include "platform/media/media.h"
#include "state/varibles_global.h"
#include "window/app.h"

namespace {

std::unique_ptr<cw::WindowApp> app;
std::string state;

void Tick() {
  if (app->Frame()) return;
  emscripten_cancel_main_loop();
  const int code = app->Finish();
  std::cout << "the game ended with exit code " << code << std::endl;
}

}  // namespace

extern "C" {
// What the page's tests read: the scene, the game clock, the player, and the UI's images and texts
// in CSS pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE const char* cw_state_json() {
  nlohmann::ordered_json j;
  if (!app) return "{}";
  cw::Engine& engine = app->engine();
  j["scene"] = engine.activeSceneName();
  j["time"] = engine.time();
  j["paused"] = app->paused();
  if (const cw::GameObject* player = engine.FindWithTag("Player")) {
    const cw::Vec3 p = player->transform().position();
    j["player"] = {p.x, p.y, p.z};
  }
  if (cw::Camera* cam = engine.hasScene() ? cw::Camera::Main(engine) : nullptr) {
    const cw::Vec3 f = cam->transform().rotation() * cw::Vec3(0, 0, 1);
    j["look"] = {f.x, f.y, f.z};
  }
  j["globals"] = cw::VariblesGlobal::ToJson();
  const cw::Vec2 drawable = app->drawableSize();
  const double ratio = emscripten_get_device_pixel_ratio();
  j["canvas"] = {drawable.x / ratio, drawable.y / ratio};
  auto& items = j["ui"] = nlohmann::ordered_json::array();
  for (const cw::UiItem& item : app->ui()) {
    const double x = item.rect.x / ratio, y = (drawable.y - item.rect.y - item.rect.h) / ratio;
    items.push_back({{"object", item.object ? item.object->name() : std::string()},
                     {"text", item.kind == cw::UiItem::Kind::kText ? item.content : std::string()}, {"button", item.button}, {"x", x}, {"y", y},
                     {"w", item.rect.w / ratio}, {"h", item.rect.h / ratio}});
  }
  state = j.dump();
  return state.c_str();
}

// Where the named object's origin is on the canvas, in CSS pixels from the top-left corner, as the
// main camera sees it (the inverse of the world tap's ray); "ahead" is false behind the camera.
EMSCRIPTEN_KEEPALIVE const char* cw_screen_point(const char* name) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  cw::Engine* engine = app ? &app->engine() : nullptr;
  cw::Camera* cam = engine && engine->hasScene() ? cw::Camera::Main(*engine) : nullptr;
  const cw::GameObject* object = cam ? engine->Find(name) : nullptr;
  if (object) {
    const cw::Vec2 drawable = app->drawableSize();
    const cw::Vec3 local = glm::inverse(cam->transform().rotation()) * (object->transform().position() - cam->transform().position());
    const float t = std::tan(glm::radians(cam->fieldOfView) * 0.5f), aspect = drawable.x / drawable.y;
    const float ndcX = local.x / (local.z * t * aspect), ndcY = local.y / (local.z * t);
    const double ratio = emscripten_get_device_pixel_ratio();
    j["x"] = (ndcX + 1) / 2 * drawable.x / ratio;
    j["y"] = (1 - ndcY) / 2 * drawable.y / ratio;
    j["ahead"] = local.z > 0;
  }
  state = j.dump();
  return state.c_str();
}
}

int main(int argc, char** argv) {
  cw::PlayOptions options;
  options.scene = "Policy";
  options.run.assetsDir = "/assets";
  options.run.dataDir = "/data";
  options.latinFont = "/fonts/latin.ttf";
  options.japaneseFont = "/fonts/japanese.ttf";
  // The canvas fills the page, in CSS pixels; the drawable is that times the pixel ratio.
  options.width = EM_ASM_INT({ return window.innerWidth; });
  options.height = EM_ASM_INT({ return window.innerHeight; });
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--scene") options.scene = value;
    else if (key == "--language") options.run.language = value;
    else if (key == "--probe") options.run.settings.emplace_back("probeAddress", value);
  }
  try {
    app = std::make_unique<cw::WindowApp>(options);
  } catch (const std::exception& e) {
    std::cerr << "creakwood: " << e.what() << std::endl;
    return cw::kExitBadData;
  }
  app->Start(std::cout, std::cerr);
  emscripten_set_main_loop(Tick, 0, EM_FALSE);
  return 0;
}
