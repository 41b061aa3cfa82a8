#pragma once
// The desktop front end: an SDL2 window with an OpenGL 3.3 core context, the same Frame(dt) the
// headless driver runs, the world drawn as grey boxes from the main camera and the UI model drawn
// over it with Dear ImGui. Pauses when it loses focus or is minimised and resumes without
// catching up; F3 shows frame times and draw counts; sounds show as captions.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "window/play_command.h"
#include "window/captions.h"
#include "window/input.h"
#include "render/fonts.h"
#include "render/screenshot.h"
#include "render/ui_layout.h"
#include "render/ui_painter.h"
#include "render/world_view.h"

union SDL_Event;
struct ImDrawList;

namespace cw {

class GlRenderer;
struct AdClock;

// The window cannot open here (no display, no OpenGL 3.3, a missing font): exit code 2.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowApp {
 public:
  // Opens the window and loads the scene. Throws WindowError, or LoadError on bad scene data.
  explicit WindowApp(PlayOptions options);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // The loop until the window closes, the game quits or --exit-after; returns the exit code.
  // Run is Start, Frame until it says stop, then Finish; the browser calls Frame once per
  // animation frame instead of looping, as it cannot block.
  int Run(std::ostream& out, std::ostream& err);
  void Start(std::ostream& out, std::ostream& err);  // messages go to these until Finish
  bool Frame();  // one pass: events, game frame, drawing, due screenshots; false: the run is over
  int Finish();  // reports shots not taken and the frame figures; returns the exit code

  // The loop's parts, for tests. Pump handles the queued window events (false: close asked).
  bool Pump();
  void Step(float dt);  // one game frame, with the window's input
  void Draw();          // world, UI, captions, overlay into the back buffer
  Pixels Capture();     // the back buffer as drawn
  void Present();

  HeadlessDriver& driver() { return *driver_; }
  Engine& engine() { return driver_->engine(); }
  const BuiltFonts& fonts() const { return fonts_; }
  const WorldView& world() const { return world_; }
  const std::vector<UiItem>& ui() const { return ui_; }
  const Captions& captions() const { return captions_; }
  const PaintReport& paintReport() const { return paintReport_; }  // of the last Draw
  int drawCalls() const { return drawCalls_; }
  bool paused() const { return paused_; }
  // A full-screen advert covered the last frame drawn; its close button (screen pixels, origin
  // bottom-left) is where the player closes it once it may be closed.
  bool advertShown() const { return advertShown_; }
  UiRect AdvertCloseButton() const;
  int addressesOpened() const { return addressesOpened_; }
  Vec2 drawableSize() const { return drawable_; }

 private:
  void OpenWindow(const std::string& drivers, const std::string& named);
  void OpenGl();
  void OpenImGui();
  void UpdateSizes();
  void SetPaused(bool paused);
  void DrawOverlay();
  void DrawAdverts(ImDrawList& list);
  void AdvertInput(const SDL_Event& e);
  void OpenAddress(const std::string& address);
  AdClock AdNow();
  std::string FrameFigures(std::size_t lastFrames) const;

  PlayOptions options_;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<HeadlessDriver> driver_;
  WindowInput input_;
  Captions captions_;
  BuiltFonts fonts_;
  WorldView world_;
  std::vector<UiItem> ui_;
  PaintReport paintReport_;
  Vec2 window_{0, 0}, drawable_{0, 0};
  bool paused_ = false;
  bool overlay_ = false;
  bool closing_ = false;
  bool advertShown_ = false;
  int addressesOpened_ = 0;
  int drawCalls_ = 0;
  using Clock = std::chrono::steady_clock;
  std::ostream* out_ = nullptr;
  std::ostream* err_ = nullptr;
  std::vector<Screenshot> shots_;
  std::size_t nextShot_ = 0;
  int code_ = 0;
  Clock::time_point last_{};
  bool started_ = false;
  std::vector<float> frameMs_;  // game and drawing of each frame
  std::string rendererName_;
};

}  // namespace cw
