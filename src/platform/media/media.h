#pragma once
// Audio sources, animators, cameras, lights and mesh renderers. Headless runs keep journals of
// what was played and which animator flags were set, so tests can see them.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace cw {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  // Sound templates play once and remove themselves after the clip's length.
  bool removeWhenDone = false;
  float clipLength = 1;

  void Play();
  void PlayOneShot(const std::string& clip);
  bool isPlaying() const { return playing_; }
  void Stop() { playing_ = false; }

  void OnEnable() override;
  void Update() override;
  // As constructed, keeping the clip's room: sound templates are pooled.
  void Rewind();

 private:
  bool playing_ = false;
  bool playedOnAwake_ = false;
  float playTime_ = 0;
};

// Named boolean parameters; every SetBool is journaled as "anim".
class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  const std::map<std::string, bool>& parameters() const { return parameters_; }
  std::map<std::string, bool> initial;  // from data

  void Awake() override;

 private:
  std::map<std::string, bool> parameters_;
};

class Camera : public Component {
 public:
  float depth = 0;
  float fieldOfView = 60;
  // The enabled camera tagged "MainCamera" that comes first in the scene.
  static Camera* Main(Services& services);
  // The camera whose picture is on screen: cameras draw in order of depth, so of the enabled ones
  // on active objects the deepest covers the rest (a cabinet's view, a catch view, an intro's),
  // the main camera among equals, else the first in the scene.
  static Camera* Showing(Services& services);
};

// A lamp ("Point": shines all round up to `range`, fading with distance) or the moon and sun
// ("Directional": along the object's forward axis, everywhere). The window lights the world by
// these alone, so a room without one is dark.
class Light : public Component {
 public:
  std::string kind = "Point";
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  bool directional() const { return kind == "Directional"; }
};

// The visible surface of an object. The desktop window draws an object's colliders in `color`
// (a unit cube scaled by the object when it has none); a disabled renderer hides the object from
// view while its colliders still work, as game code switches lamps and markers off.
class MeshRenderer : public Component {
 public:
  Color color{0.8f, 0.8f, 0.8f, 1};
};

}  // namespace cw
