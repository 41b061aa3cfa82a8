/*
 * Keeps the playing state of sounds, the flags of animators and the choice of camera, without
 * producing sound or pictures itself. Sounds and flag changes go to the journal as they happen,
 * and Update then counts a sound's time with the frame clock until its clip length is reached. The
 * camera lookups hold no state and walk the scene at each call.
 */
#include "platform/media/media.h"

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"

namespace cw {

void AudioSource::Play() {
  playing_ = true;
  playTime_ = 0;
  const Vec3 p = transform().position();
  services().journal().RecordFields("sound", {{"resource", clip}, {"position", p}});
}

// Journals the sound but leaves the source's own clip and timer alone, so isPlaying does not
// change.
void AudioSource::PlayOneShot(const std::string& oneShot) {
  const Vec3 p = transform().position();
  services().journal().RecordFields("sound", {{"resource", oneShot}, {"position", p}});
}

// Repeats the defaults of the class by hand: a field added there must be reset here too, or a
// pooled sound carries its last use into the next.
void AudioSource::Rewind() {
  clip.clear();
  volume = 1;
  loop = false;
  playOnAwake = false;
  removeWhenDone = false;
  clipLength = 1;
  playing_ = false;
  playedOnAwake_ = false;
  playTime_ = 0;
}

void AudioSource::OnEnable() {
  // The latch makes this happen once: disabling and enabling the source again does not replay the
  // sound, until Rewind clears the latch.
  if (playOnAwake && !playedOnAwake_) {
    playedOnAwake_ = true;
    Play();
  }
}

void AudioSource::Update() {
  if (!playing_) return;
  playTime_ += services().deltaTime();
  // With clipLength 1 and frames of 0.25 s, the fourth update reaches 1 and ends the clip.
  if (playTime_ < clipLength) return;
  if (loop) {
    // Starts again from zero, dropping any overshoot, and journals nothing: a looping sound has
    // the one entry from Play. It also never reaches the removal below while loop is set.
    playTime_ = 0;
    return;
  }
  playing_ = false;
  if (removeWhenDone) services().Destroy(&gameObject());
}

// The flags it declares are journaled by name: kept now, setting one later takes no heap.
void Animator::Awake() {
  parameters_ = initial;
  Journal& journal = services().journal();
  journal.Keep(gameObject().name());
  for (auto& [name, value] : initial) journal.Keep(name);
}

// Adds the name if it was not declared, and journals the call even when the value does not change.
void Animator::SetBool(const std::string& name, bool value) {
  parameters_[name] = value;
  services().journal().RecordFields("anim", {{"object", gameObject().name()}, {"param", name}, {"value", value}});
}

bool Animator::GetBool(const std::string& name) const {
  // Looks up without inserting, so asking for an unknown flag gives false and leaves the dumped
  // parameters as they were.
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second;
}

Camera* Camera::Main(Services& services) {
  if (!services.hasScene()) return nullptr;
  Camera* found = nullptr;
  services.scene().FindWithTag("MainCamera", [&](GameObject& o) {
    auto* cam = o.GetComponent<Camera>();
    // A tagged object without an enabled camera sets found back to null and the search goes on to
    // the next.
    return (found = cam && cam->enabled() ? cam : nullptr) != nullptr;
  });
  return found;
}

Camera* Camera::Showing(Services& services) {
  Camera* main = Main(services);
  Camera* best = main;
  if (!services.hasScene()) return best;
  // Every drawn frame asks: a walk without building a list.
  services.scene().ForEachObject([&](GameObject& o) {
    auto* cam = o.GetComponent<Camera>();
    if (!cam || cam == main || !cam->enabled() || !o.activeInHierarchy()) return;
    // Strictly greater, so equals keep the earlier choice: with the main camera at depth 0,
    // another at 0 does not replace it but one at 1 does.
    if (!best || cam->depth > best->depth) best = cam;
  });
  return best;
}

}  // namespace cw
