#pragma once
// A small house for the pursuer tests, written as scene JSON: a large floor the navmesh is built
// from, the player rig, a spawn point, the skull counter, an advert component, and whatever
// pursuers, walls and extra objects a test adds.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/harness.h"

namespace cw::test {

using Json = nlohmann::ordered_json;

inline Json At(float x, float y, float z) { return Json::array({x, y, z}); }

inline Json Box(const std::string& name, Json position, Json size, bool navigation = true) {
  return Json{{"name", name},
              {"position", position},
              {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", size}, {"navigation", navigation}}})}};
}

inline Json Marker(const std::string& name, Json position) { return Json{{"name", name}, {"position", position}}; }

// A pursuer from its template, facing `yaw` degrees, with its controller added.
inline Json PursuerAt(const std::string& resource, const std::string& type, Json position, float yaw,
                      Json fields = Json::object()) {
  Json controller{{"type", type}};
  for (auto& [k, v] : fields.items()) controller[k] = v;
  return Json{{"template", resource},
              {"position", position},
              {"rotation", At(0, yaw, 0)},
              {"components", Json::array({controller})}};
}

inline Json Granny(Json position, float yaw, Json fields = Json{{"interstitialAds", "Ads"}}) {
  return PursuerAt("enemies/GrandMA", "HumanMa", position, yaw, fields);
}

// Interstitial requests the catches made: shown when an advert was loaded, else the SDK's own line.
inline int AdvertRequests(Harness& h) {
  int shows = 0;
  for (auto& e : h.Events("ad"))
    if (e.value("format", "") == "interstitial" && e.value("event", "") == "show") ++shows;
  return shows + h.Count("log", "text", "Interstitial is not ready yet");
}

struct HouseScene {
  std::string name = "fixture";
  Json player = At(0, 1, 0);
  Json spawn = At(0, 1, -20);
  std::vector<Json> objects;
  bool ads = true;
  bool skull = true;
  float floor = 50;  // metres square; the navmesh build grows with it

  std::string Text() const {
    Json list = Json::array();
    list.push_back(Json{{"name", "GameManager"}, {"components", Json::array({Json{{"type", "VariblesGlobalText"}}})}});
    list.push_back(Box("Floor", At(0, -0.1f, 0), At(floor, 0.2f, floor)));
    list.push_back(Json{{"template", "player/FPSController"}, {"position", player}});
    list.push_back(Marker("SpawnPoint", spawn));
    if (ads) list.push_back(Json{{"name", "Ads"}, {"components", Json::array({Json{{"type", "InterstitialAd"}}})}});
    Json canvasChildren = Json::array();
    if (skull)
      canvasChildren.push_back(Json{{"name", "IcoSkullText"},
                                    {"components", Json::array({Json{{"type", "RectTransform"}}, Json{{"type", "Text"}, {"text", "0"}}})}});
    list.push_back(Json{{"name", "Canvas"},
                        {"components", Json::array({Json{{"type", "Canvas"}}, Json{{"type", "RectTransform"}}})},
                        {"children", canvasChildren}});
    for (const Json& o : objects) list.push_back(o);
    Json scene{{"name", name},
               {"settings", Json{{"navigation", Json{{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentMaxClimb", 0.4}}}}},
               {"objects", list}};
    return scene.dump();
  }
};

}  // namespace cw::test
