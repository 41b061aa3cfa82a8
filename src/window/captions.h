#pragma once
// Captions for the one-shot sounds the game plays (there are no audio files yet): each sound in the
// journal shows as a short line at the bottom for two game seconds, so a player knows a door or
// the granny's steps are near. The same caption again restarts its two seconds instead of stacking.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace cw {

// "soundHuman/GrannyStep2" -> "[Granny step]".
std::string CaptionFor(const std::string& resource);

class Captions {
 public:
  static constexpr float kSeconds = 2;
  static constexpr float kHearing = 20;  // metres from the listener

  // Takes the sound events journaled since the last call; `now` is the game clock.
  void Update(const Journal& journal, float now);
  // The same, for only what the player could hear: a sound from a source that is active and
  // enabled (the hidden dog's steps are not), within kHearing of the main camera.
  void Update(Engine& engine, float now);
  std::vector<std::string> Lines() const;

 private:
  struct Line {
    std::string text;
    float until = 0;
  };
  void Take(const Journal& journal, float now, Engine* hearing);
  std::size_t seen_ = 0;
  std::vector<Line> lines_;
};

}  // namespace cw
