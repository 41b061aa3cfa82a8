/*
 * Turns SDL mouse, finger and key events into what the engine reads as pointers, touches and
 * joystick input. Handle sorts each event: presses and releases go to the engine's queue at once,
 * while positions, held keys and the release flags are kept until BeforeFrame hands them over, so
 * BeforeFrame has to run after the frame's events. The list of held pointers ties the two
 * together, with one entry per mouse or finger from press to release. Positions are drawable
 * pixels with the origin at the bottom left.
 */
#include "window/input.h"

#include <algorithm>

#include "common/rig.h"
#include "platform/ui.h"
#include "player/first_person_controller.h"
#include "player/joystick.h"

namespace cw {

namespace {
// Climbs from the topmost hit to the nearest ancestor with a Button, so a press on a label inside
// a button counts as that button; null if there is none.
GameObject* ButtonAt(Engine& engine, Vec2 p) {
  for (GameObject* o = engine.input().RaycastUi(engine, p); o; o = o->parent())
    if (o->GetComponent<Button>()) return o;
  return nullptr;
}
}  // namespace

Vec2 WindowInput::FromWindow(int x, int y) const {
  // With a drawable twice the window's size and 1200 high, (100, 50) becomes (200, 1100). A window
  // of zero size gets scale 1 instead of a division by zero.
  const Vec2 s = window_.x > 0 && window_.y > 0 ? drawable_ / window_ : Vec2(1);
  return {static_cast<float>(x) * s.x, drawable_.y - static_cast<float>(y) * s.y};
}

// Finger coordinates are fractions of the window, top-left origin, and not clamped.
Vec2 WindowInput::FromFinger(float x, float y) const {
  return {std::clamp(x, 0.0f, 1.0f) * drawable_.x, (1 - std::clamp(y, 0.0f, 1.0f)) * drawable_.y};
}

// Gives the lowest id that no held pointer uses: with 0 and 2 held the next is 1.
int WindowInput::FreeId(bool preferZero) const {
  auto used = [&](int id) { return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; }); };
  int id = 0;
  if (preferZero && !used(0)) return 0;
  while (used(id)) ++id;
  return id;
}

bool WindowInput::Handle(const SDL_Event& e, Engine& engine) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can synthesise mouse events from touches, and touches from the mouse; both are
      // dropped, or one press would make two pointers.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      mouse_ = FromWindow(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN) Down(engine, kMouse, mouse_);
      else {
        Up(engine, kMouse, mouse_);
        primaryReleased_ = true;
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      mouse_ = FromWindow(e.motion.x, e.motion.y);
      Move(kMouse, mouse_);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const Vec2 p = FromFinger(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) Down(engine, e.tfinger.fingerId, p);
      else if (e.type == SDL_FINGERUP) Up(engine, e.tfinger.fingerId, p);
      else Move(e.tfinger.fingerId, p);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (!down && e.key.keysym.sym == SDLK_ESCAPE) escapeReleased_ = true;  // the look control's business; nothing opens
      // Scancodes are physical positions, so the WASD block keeps its shape on other layouts. The
      // slots are right, left, up, down.
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_D: case SDL_SCANCODE_RIGHT: keys_[0] = down; return true;
        case SDL_SCANCODE_A: case SDL_SCANCODE_LEFT: keys_[1] = down; return true;
        case SDL_SCANCODE_W: case SDL_SCANCODE_UP: keys_[2] = down; return true;
        case SDL_SCANCODE_S: case SDL_SCANCODE_DOWN: keys_[3] = down; return true;
        default: return false;
      }
    }
    default:
      return false;
  }
}

void WindowInput::Down(Engine& engine, std::int64_t source, Vec2 position) {
  // A source already held is not added again, so Move and Up have at most one pointer to find.
  if (std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.source == source; })) return;
  Pointer p;
  p.id = FreeId(source == kMouse);
  p.source = source;
  p.position = position;
  p.button = ButtonAt(engine, position);
  pointers_.push_back(p);
  engine.input().QueuePointerDown(p.id, position);
}

void WindowInput::Move(std::int64_t source, Vec2 position) {
  for (Pointer& p : pointers_)
    if (p.source == source) p.position = position;
}

void WindowInput::Up(Engine& engine, std::int64_t source, Vec2 position) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.source == source; });
  // A release whose press is no longer held, as after ReleaseAll, queues nothing.
  if (it == pointers_.end()) return;
  engine.input().QueuePointerUp(it->id, position);
  pointers_.erase(it);
}

// Ends each press where it last was. keysHeld_ is left as it is, so the next BeforeFrame still
// centres the joystick.
void WindowInput::ReleaseAll(Engine& engine) {
  for (const Pointer& p : pointers_) engine.input().QueuePointerUp(p.id, p.position);
  pointers_.clear();
  std::fill(std::begin(keys_), std::end(keys_), false);
}

void WindowInput::BeforeFrame(Engine& engine) {
  Input& input = engine.input();
  input.SetMousePosition(mouse_);
  // A desktop without fingers down has no touches, only the mouse, as on the phone's editor.
  const bool fingers = std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.source != kMouse; });
  std::vector<Touch> touches;
  if (fingers)
    for (const Pointer& p : pointers_) touches.push_back({p.id, p.position});
  input.SetTouches(std::move(touches));

  const auto held = [&](int i) { return keys_[i] ? 1.0f : 0.0f; };
  // Opposite keys cancel out. Right and up give (1, 1), normalised below to about (0.71, 0.71), so
  // diagonals are no stronger; zero is tested first because it cannot be normalised.
  const Vec2 stick{held(0) - held(1), held(2) - held(3)};
  GameObject* joystickObject = engine.Find(rig::Joystick);
  if (auto* joystick = joystickObject ? joystickObject->GetComponent<FixedJoystick>() : nullptr) {
    if (stick != Vec2(0)) {
      joystick->SetInput(glm::normalize(stick));
      keysHeld_ = true;
    } else if (keysHeld_) {
      joystick->SetInput(Vec2(0));  // let go once; a finger on the joystick drives it otherwise
      keysHeld_ = false;
    }
  }
  if (GameObject* player = engine.FindWithTag("Player"))
    if (auto* fpc = player->GetComponent<FirstPersonController>()) fpc->m_MouseLook.NoteReleases(escapeReleased_, primaryReleased_);
  // Cleared even when no player was found, so a release never reaches a later frame.
  escapeReleased_ = primaryReleased_ = false;
}

std::vector<const GameObject*> WindowInput::PressedButtons(Engine& engine) const {
  std::vector<const GameObject*> pressed;
  for (const Pointer& p : pointers_)
    if (GameObject* b = p.button.get(); b && ButtonAt(engine, p.position) == b) pressed.push_back(b);
  return pressed;
}

}  // namespace cw
