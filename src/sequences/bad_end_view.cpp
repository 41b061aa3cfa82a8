#include "sequences/bad_end_view.h"

#include "common/countdown.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "sequences/bad_end_actor.h"
#include "state/varibles_global.h"

namespace cw {

namespace {

// Granny: the camera slides sideways along x while the target sweeps ahead of it; she steps in,
// the view is knocked over at 20.14 s and the death panel follows at 22.34 s.
const BadEndViewConfig kGranny{
    .ending = 0,
    .target = "LookCamera1",
    .drift = {2, 0, 0},
    .holdThrough = 9,
    .lookFirst = true,
    .steps = {{
        {3.0f, {2, 0, 0}},
        {3.0f, {3, 0, 0}},
        {3.0f, {2, 0, -0.15f}},
        {3.0f, {1.6f, 0, 0.3f}},
        {4.0f, {2, 0, -0.15f}},
        {1.0f},
        {1.0f, {0, -1.2f, -5}},                 // the drag stops; the gaze drops
        {1.1f, {7, 0.003f, 6.2f}, {0, 0.8f, 0}},  // turned to her; the view rises a little
        {0.04f},
        {1.0f},   // she attacks
        {1.0f},   // the blow
        {1.2f},
        {1.0f},   // the death panel
    }},
};

// Grandpa: the camera is dragged backwards along -z, dropped at 12 s, the whistle calls the dogs
// at 15 s; the attacking dog, not this script, ends on the death panel.
const BadEndViewConfig kGrandpa{
    .ending = 1,
    .target = "LookCamera2",
    .drift = {0, 0, -0.8f},
    .holdThrough = 5,
    .lookFirst = false,
    .steps = {{
        {1.0f, {0, 0, -0.6f}},
        {1.0f, {0, 0, -0.2f}},
        {1.0f, {-0.2f, 0, -0.4f}},
        {3.0f, {0.5f, 0, -1}},
        {2.0f, {-0.2f, 0, -1}},
        {4.0f},
        {1.0f},                 // dropped
        {2.0f},                 // lying still
        {2.0f, {0, -1, -22}},   // the whistle; the gaze drops away
        {1.0f},
        {1.0f},
        {1.2f},
        {1.0f},
    }},
};

std::vector<float> Durations(const BadEndViewConfig& config) {
  std::vector<float> out;
  for (const ViewStep& s : config.steps) out.push_back(s.duration);
  return out;
}

}  // namespace

BadEndView::BadEndView(const BadEndViewConfig& config) : TimerLook(Durations(config)), config_(config) {}

void BadEndView::Start() {
  const int chosen = VariblesGlobal::BadEndNumber;
  if (chosen != config_.ending) {
    // Said once, by the granny's view, which every "badend" carries.
    if (config_.ending == kGranny.ending && chosen != kGranny.ending && chosen != kGrandpa.ending)
      engine().Log("BadEndNumber " + std::to_string(chosen) + " picks no ending");
    engine().Destroy(&gameObject());
    SetEnabled(false);
    return;
  }
  CamPos = transform().position();
  GameObject* target = Need(config_.target);
  if (!target) return;
  LookCamera1 = target;
  LookPos = target->transform().position();
  Drag = gameObject().GetComponent<AudioSource>();
}

void BadEndView::Update() {
  GameObject* target = Still(LookCamera1, config_.target);
  if (!target) return;
  const float dt = engine().deltaTime();
  // 1. The view's own drift.
  if (!CountDownToZero(TimerMove, dt)) Drift(CamPos, config_.drift, dt);
  if (config_.lookFirst) LookAt(transform(), target->transform().position());
  // 2. The script: at most one step further per frame.
  if (AdvanceStep(LookSteps(), StateLook, dt, NextStep::kNextFrame))
    engine().journal().Record("sequence", {{"object", gameObject().name()}, {"step", StateLook}});
  if (StateLook < kSteps) {
    const ViewStep& step = config_.steps[StateLook];
    MoveTarget(*target, step, dt);
    Drift(CamPos, step.view, dt);
    Cue(StateLook);
  }
  // 3. Held in place until the fall; physics has it from there.
  if (StateLook <= config_.holdThrough) transform().SetPosition(CamPos);
  if (!config_.lookFirst) LookAt(transform(), target->transform().position());
}

std::span<const TimedStep> BadEndView::LookSteps() {
  if (lookSteps_.size() != TimerLook.size() || (!TimerLook.empty() && lookSteps_[0].left != TimerLook.data())) {
    lookSteps_.clear();
    for (float& left : TimerLook) lookSteps_.push_back({&left, RunsOut::kBelowZero});
  }
  return lookSteps_;
}

void BadEndView::MoveTarget(GameObject& target, const ViewStep& step, float dt) {
  if (step.target == Vec3(0)) return;
  Drift(LookPos, step.target, dt);
  target.transform().SetPosition(LookPos);
}

void BadEndView::SilenceDrag() {
  if (Drag) Drag->volume = 0;
}

void BadEndView::Knock(Vec3 force) {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body) body = &gameObject().AddComponent<Rigidbody>();
  body->AddForce(force);
}

chapter1granny1::chapter1granny1() : BadEndView(kGranny) {}

void chapter1granny1::Cue(int step) {
  switch (step) {
    case 6: SilenceDrag(); break;
    case 9: chapter1granny1granny::Action = 1; break;
    case 10:
      if (Once(StateAddForce)) {
        PlaySound(engine(), "sound/kickSound");
        PlaySound(engine(), "soundHuman/SoundGrannyLaught2");
        Knock(transform().right() * 100.0f);
      }
      break;
    case 12:
      if (Once(StateDeath)) {
        PlaySound(engine(), "sound/deadman");
        CreateOnCanvas(engine(), "UI/PanelDeath", "mPanelDead");
      }
      break;
    default: break;
  }
}

chapter1grandpa1::chapter1grandpa1() : BadEndView(kGrandpa) {}

void chapter1grandpa1::Start() {
  // Before the choice: the granny's run must not inherit a whistle or a walking grandpa.
  chapter1grandpa1grandpa::Action = 0;
  VariblesGlobal::BadEndDog1 = 0;
  BadEndView::Start();
}

void chapter1grandpa1::Cue(int step) {
  switch (step) {
    case 6:
      SilenceDrag();
      if (Once(StateAddForce)) {
        PlaySound(engine(), "soundHuman/SoundGrannyLaught1");
        PlaySound(engine(), "sound/SoundDropMe");
        chapter1grandpa1grandpa::Action = 1;
        Knock(-transform().forward() * 600.0f);
      }
      break;
    case 7:
      if (Once(StateDestroy))
        if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetEnabled(false);
      break;
    case 8:
      if (Once(StateSvist)) {
        PlaySound(engine(), "soundHuman/SoundSvist");
        PlaySound(engine(), "soundHuman/SoundDogs");
        VariblesGlobal::BadEndDog1 = 1;
      }
      break;
    case 12:
      if (Once(StateDeath)) PlaySound(engine(), "sound/deadman");
      break;
    default: break;
  }
}

template <class View>
void RegisterView(Registry& r, const std::string& name) {
  r.Add<View>(name)
      .Field("CamPos", &View::CamPos)
      .Field("LookPos", &View::LookPos)
      .Field("TimerLook", &View::TimerLook,
             [](const std::vector<float>& steps) {
               if (steps.size() != BadEndView::kSteps) throw FieldError("expected 13 step durations");
             })
      .Field("TimerMove", &View::TimerMove)
      .Field("StateLook", &View::StateLook);
}

void chapter1granny1::Register(Registry& r) { RegisterView<chapter1granny1>(r, "chapter1granny1"); }
void chapter1grandpa1::Register(Registry& r) { RegisterView<chapter1grandpa1>(r, "chapter1grandpa1"); }

}  // namespace cw
