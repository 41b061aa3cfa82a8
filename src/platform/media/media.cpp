#include "platform/media/media.h"

#include "platform/engine/engine.h"

namespace cw {

void AudioSource::Play() {
  playing_ = true;
  playTime_ = 0;
  const Vec3 p = transform().position();
  engine().journal().Record("sound", {{"resource", clip}, {"position", {ShortestDouble(p.x), ShortestDouble(p.y), ShortestDouble(p.z)}}});
}

void AudioSource::PlayOneShot(const std::string& oneShot) {
  const Vec3 p = transform().position();
  engine().journal().Record("sound", {{"resource", oneShot}, {"position", {ShortestDouble(p.x), ShortestDouble(p.y), ShortestDouble(p.z)}}});
}

void AudioSource::OnEnable() {
  if (playOnAwake && !playedOnAwake_) {
    playedOnAwake_ = true;
    Play();
  }
}

void AudioSource::Update() {
  if (!playing_) return;
  playTime_ += engine().deltaTime();
  if (playTime_ < clipLength) return;
  if (loop) {
    playTime_ = 0;
    return;
  }
  playing_ = false;
  if (removeWhenDone) engine().Destroy(&gameObject());
}

void Animator::SetBool(const std::string& name, bool value) {
  parameters_[name] = value;
  engine().journal().Record("anim", {{"object", gameObject().name()}, {"param", name}, {"value", value}});
}

bool Animator::GetBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second;
}

Camera* Camera::Main(Engine& engine) {
  if (!engine.hasScene()) return nullptr;
  for (GameObject* o : engine.FindAllWithTag("MainCamera"))
    if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) return cam;
  return nullptr;
}

}  // namespace cw
