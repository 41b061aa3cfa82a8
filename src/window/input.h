#pragma once
// The window's input as the phone's: the left mouse button is pointer 0 (press, drag, release);
// each finger on a touch screen is a pointer of its own, so one finger can hold the joystick
// while another looks; W, A, S, D (and the arrows) push the joystick. Touches synthesised from
// the mouse and mouse events synthesised from touches are dropped, or every tap would count twice.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/engine.h"

namespace cw {

class WindowInput {
 public:
  // Window points to frame-buffer pixels (they differ on high-density screens).
  void SetSizes(Vec2 window, Vec2 drawable) {
    window_ = window;
    drawable_ = drawable;
  }
  // Queues pointer events into the engine's input; true when the event was input of ours.
  bool Handle(const SDL_Event& e, Engine& engine);
  // Before each frame: the touches, the mouse position, the keys' joystick direction, and the
  // button releases the look control wants to know about.
  void BeforeFrame(Engine& engine);
  // Lets go of everything held, where it is (the window lost focus).
  void ReleaseAll(Engine& engine);

  // The button objects a held pointer went down on and is still over.
  std::vector<const GameObject*> PressedButtons(Engine& engine) const;
  int pointersDown() const { return static_cast<int>(pointers_.size()); }

 private:
  static constexpr std::int64_t kMouse = -1;
  struct Pointer {
    int id = 0;
    std::int64_t source = kMouse;  // the SDL finger, or the mouse
    Vec2 position{0, 0};           // pixels, origin bottom-left
    ObjectRef button;              // the button the press went down on
  };
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromFinger(float x, float y) const;
  void Down(Engine& engine, std::int64_t source, Vec2 position);
  void Move(std::int64_t source, Vec2 position);
  void Up(Engine& engine, std::int64_t source, Vec2 position);
  int FreeId(bool preferZero) const;

  std::vector<Pointer> pointers_;  // in the order they went down
  Vec2 mouse_{0, 0};
  Vec2 window_{1, 1}, drawable_{1, 1};
  bool keys_[4] = {};      // right, left, forward, back: from key events, so pushed events count too
  bool keysHeld_ = false;  // the keys drove the joystick last frame
  bool escapeReleased_ = false, primaryReleased_ = false;
};

}  // namespace cw
