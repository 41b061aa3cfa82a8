/*
 * Tells a play as one timed line per event by comparing the global game state with a copy kept
 * from the previous frame. Frame announces a scene change, reports the differences, then stores
 * the new values for the next call, so it has to run after each frame or events merge. The first
 * frame of a scene reports no differences, because values set up by loading are not the player's
 * doing.
 */
#include "headless/narrator.h"

#include <cstdio>
#include <ostream>

#include "state/varibles_global.h"
#include "world/door.h"

namespace cw {

namespace {
using G = VariblesGlobal;

// What a player calls the things he holds.
std::string ItemWords(const std::string& item) {
  static const std::map<std::string, std::string> words = {
      {"KeyRed", "the red key"},       {"KeyGreen", "the green key"},   {"KeyDark", "the dark key"},
      {"Screwdriver", "the screwdriver"}, {"Molotok", "the hammer"},   {"wrench01", "the wrench"},
      {"Code", "the code note"},       {"wheel1", "a wheel"},           {"wheel2", "the second wheel"},
      {"jerrycan", "the petrol can"},  {"keycar", "the car key"},       {"Kusachki", "the wire cutters"},
      {"Saw", "the saw"},              {"Axe", "the axe"},              {"Crowbar", "the crowbar"},
      {"canoePaddle", "the paddle"},   {"Wood", "the board"},           {"meat", "the meat"},
      {"Knife", "the knife"},          {"map", "the map"},              {"Pistol", "the stun pistol"},
  };
  auto it = words.find(item);
  // An item without wording appears under its own name in quotes, so a new item still gets a line.
  return it == words.end() ? "\"" + item + "\"" : it->second;
}

std::string SceneWords(const std::string& scene) {
  if (scene == "final") return "drove away";
  // Two endings share this scene, and game2_Final tells them apart.
  if (scene == "final2") return G::game2_Final == 1 ? "crossed the bridge and got away" : "rowed away";
  if (scene == "badend") return "caught for good";
  if (scene == "main") return "back in the main menu";
  return "in \"" + scene + "\"";
}
}  // namespace

void Narrator::Say(const Engine& engine, const std::string& line) {
  char at[32];
  std::snprintf(at, sizeof at, "[%7.2fs] ", engine.time());
  out_ << at << line << '\n';
}

void Narrator::Frame(Engine& engine) {
  const std::string& scene = engine.activeSceneName();
  if (scene != scene_) {
    Say(engine, SceneWords(scene));
    scene_ = scene;
    // The keys are pointers to objects of the scene just left, so they must not be carried into
    // the next one.
    doors_.clear();
    started_ = false;
  }
  if (!engine.hasScene()) return;
  if (started_) {
    // Emptying the hand is silent but still stored, so picking the same item up again is told
    // again.
    if (G::SelectObject != held_ && !G::SelectObject.empty()) Say(engine, "took " + ItemWords(G::SelectObject));
    if (G::CODEnumberGenerateOpen != codeState_ && G::CODEnumberGenerateOpen == "OPEN")
      Say(engine, "typed the code " + G::CODEnumberGenerate);
    // The counters are compared with > so that a reset to a lower value says nothing. Going from 0
    // to 1 prints "(1 of 2)".
    if (G::carKoleso > wheels_) Say(engine, "fitted a wheel to the car (" + std::to_string(G::carKoleso) + " of 2)");
    if (G::carBenzin > petrol_) Say(engine, "poured the petrol into the car");
    if (G::game2_OpenDoor > power_) Say(engine, "cut the power to the barn door");
    if (G::Camera01 > camera_) Say(engine, "cut the watching camera's cable");
    if (G::game2_Gvozdi > nails_) Say(engine, "took the nails");
    if (G::Death > catches_) Say(engine, "was caught (" + std::to_string(G::Death) + ")");
    // The order granny, grandpa, dog must match seenBy_ below. A line comes only when a flag turns
    // from zero to nonzero, not while it stays set.
    const int seen[3] = {G::MaSee, G::PaSee, G::DogSee};
    const char* who[3] = {"the granny", "the grandpa", "the dog"};
    for (int i = 0; i < 3; ++i)
      if (seen[i] && !seenBy_[i]) Say(engine, std::string(who[i]) + " saw you");
  }
  for (GameObject* o : engine.scene().AllObjects())
    for (auto& c : o->components())
      if (auto* door = dynamic_cast<DoorBase*>(c.get())) {
        // emplace keeps an existing entry, so it->second is still last frame's state here. A door
        // first met in mid-scene is only noted, even if it is already open.
        auto [it, fresh] = doors_.emplace(o, door->Open);
        if (!fresh && started_ && door->Open && !it->second) Say(engine, "opened " + o->name());
        it->second = door->Open;
      }
  // Stored after all the comparisons above; updating any of these earlier would hide its event.
  held_ = G::SelectObject;
  codeState_ = G::CODEnumberGenerateOpen;
  wheels_ = G::carKoleso;
  petrol_ = G::carBenzin;
  power_ = G::game2_OpenDoor;
  camera_ = G::Camera01;
  nails_ = G::game2_Gvozdi;
  catches_ = G::Death;
  seenBy_[0] = G::MaSee;
  seenBy_[1] = G::PaSee;
  seenBy_[2] = G::DogSee;
  started_ = true;
}

}  // namespace cw
