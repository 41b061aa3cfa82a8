/*
 * Runs the game in an SDL window, with OpenGL for the world and Dear ImGui for what lies over it,
 * around a HeadlessDriver that steps the game. The constructor opens window, context, renderer and
 * fonts, then creates the driver and loads the scene; a failure throws, and Sdl closes what was
 * opened. After Start, an unpaused Frame pumps events, steps, draws, takes due screenshots and
 * swaps buffers, returning false when the run is over; Finish then reports and gives the exit
 * code. Game coordinates count y up from the bottom, ImGui's down from the top.
 */
#include "window/app.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "headless/exit_codes.h"
#include "platform/ui.h"
#include "platform/ads/advert.h"
#include "platform/device.h"
#include "render/gl.h"
#include "render/gl_renderer.h"
#include "render/ui_painter.h"
#include "ui/picture_looks.h"

namespace cw {

// Each field is set as soon as its step has succeeded, so the destructor undoes just those steps.
// This matters when the WindowApp constructor throws: ~WindowApp does not run then, but its
// members are destroyed. The order is the reverse of opening: the ImGui backends need their
// context, and the GL context needs its window.
struct WindowApp::Sdl {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false, imguiSdl = false, imguiGl = false;
  ~Sdl() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_Quit();
  }
};

namespace {
#ifdef __EMSCRIPTEN__
// The canvas follows the page's size and draws at the device's pixel ratio.
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#endif

// The display the window opens on, chosen before SDL looks: SDL would otherwise fall back to its
// invisible offscreen driver, and its Wayland attempt without a runtime folder prints an error.
struct Display {
  std::string drivers;  // for SDL's video driver hint
  std::string named;    // what the player set, for the messages: DISPLAY=':0'
};

// An unset variable and an empty one both come back as "", so callers need one test.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

Display ChooseDisplay() {
#ifdef __EMSCRIPTEN__
  return {"", "the page's canvas"};
#endif
  const std::string x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY"), runtime = Env("XDG_RUNTIME_DIR");
  // A driver forced by the player skips the checks below and goes to SDL as it stands.
  if (const std::string forced = Env("SDL_VIDEODRIVER"); !forced.empty())
    return {forced, "SDL_VIDEODRIVER='" + forced + "'"};
  std::error_code ec;
  // Wayland counts when the runtime folder exists as well. The error_code overload makes an
  // unreadable path count as false instead of throwing.
  const bool waylandUsable = !wayland.empty() && !runtime.empty() && std::filesystem::is_directory(runtime, ec);
  Display d;
  if (waylandUsable) {
    d.drivers = "wayland";
    d.named = "WAYLAND_DISPLAY='" + wayland + "'";
  }
  // SDL tries the listed drivers from left to right. With a usable wayland-0 and DISPLAY set to
  // :0, drivers becomes "wayland,x11" and named becomes "WAYLAND_DISPLAY='wayland-0' or
  // DISPLAY=':0'".
  if (!x.empty()) {
    d.drivers += d.drivers.empty() ? "x11" : ",x11";
    d.named += (d.named.empty() ? "" : " or ") + std::string("DISPLAY='") + x + "'";
  }
  if (d.drivers.empty()) {
    if (!wayland.empty())
      throw WindowError("no display to open a window on: WAYLAND_DISPLAY='" + wayland +
                        "' is set, but XDG_RUNTIME_DIR is not a folder, and DISPLAY is not set; "
                        "`creakwood run` plays headlessly");
    throw WindowError("no display to open a window on ($DISPLAY and $WAYLAND_DISPLAY are not set); "
                      "`creakwood run` plays headlessly");
  }
  return d;
}

// A display that accepts the connection and never answers would hold the start for ever: past
// the limit the process says which display it waited for and leaves with the window's exit code.
class OpenWatchdog {
 public:
  OpenWatchdog(std::string named, float seconds) : thread_([this, named = std::move(named), seconds] {
    std::unique_lock lock(mutex_);
    // The predicate covers a Finish that comes before the wait begins, as well as spurious
    // wakeups. The result is false when the time ran out with finished_ still unset.
    if (!done_.wait_for(lock, std::chrono::duration<float>(seconds), [this] { return finished_; })) {
      std::fprintf(stderr, "creakwood play: the display %s did not answer within %.0f s\n", named.c_str(),
                   static_cast<double>(seconds));
      std::fflush(stderr);
      // Leaves without running destructors or exit handlers: the main thread is still inside a
      // display call, and an orderly shutdown could wait on it.
      std::_Exit(kExitBadArguments);
    }
  }) {}
  ~OpenWatchdog() { Finish(); }
  // The flag changes under the mutex, so the waiting thread cannot miss it between its test and
  // its sleep. The joinable test allows a second call.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  // Declared last because members are constructed in this order: the thread starts at once and
  // uses the three above.
  std::thread thread_;
};

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "unknown";
}

// Takes a copy because nth_element reorders it. The rank is rounded to the nearest: for 120 values
// p = 0.99 gives 0.99 * 119 + 0.5 = 118.31, index 118, the second largest; p = 0.5 gives index 60.
float Percentile(std::vector<float> values, float p) {
  if (values.empty()) return 0;
  const auto k = static_cast<std::size_t>(std::clamp(p, 0.0f, 1.0f) * static_cast<float>(values.size() - 1) + 0.5f);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}
}  // namespace

WindowApp::WindowApp(PlayOptions options) : options_(std::move(options)), sdl_(std::make_unique<Sdl>()) {
  const Display display = ChooseDisplay();
  {
#ifndef __EMSCRIPTEN__  // the page's canvas is always there, and a page may have no threads
    // The block limits the watch to the two calls that may wait for the display. Its destructor
    // stops the thread on success and also when one of them throws, so the limit cannot strike
    // during the loading that follows.
    OpenWatchdog watchdog(display.named, options_.displaySeconds);
#endif
    OpenWindow(display.drivers, display.named);
    OpenGl();
  }
  OpenImGui();
  driver_ = std::make_unique<HeadlessDriver>(options_.run);
  Engine& e = engine();
  // Full-screen adverts wait for the player's close; addresses open in the desktop's browser.
  Advert::SetPlayerCloses(true);
  e.device().SetOpener([this](const std::string& address) { OpenAddress(address); });
  if (!options_.journal.empty()) e.journal().OpenFile(options_.journal);
  // Needs driver_ to exist, as the screen size goes to the engine only then, and comes before the
  // scene so that its first objects find the real size.
  UpdateSizes();
  if (!options_.sceneFile.empty()) driver_->LoadSceneFile(options_.sceneFile);
  else driver_->LoadScene(options_.scene);
  if (!options_.script.empty()) driver_->SetScript(ReadScriptFile(options_.script));
}

WindowApp::~WindowApp() {
  driver_.reset();
  // The switch is static and outlives this window, so it is put back for whatever runs next in the
  // process.
  Advert::SetPlayerCloses(false);
  renderer_.reset();  // its GL objects go while the context is still current
}

void WindowApp::OpenWindow(const std::string& drivers, const std::string& named) {
  // Touches are read as fingers; neither kind of event is to be synthesised from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Hints must be in place before SDL_Init, which picks the video driver. An empty list leaves the
  // choice to SDL, as on the page's canvas.
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // An X server that has just let a client go now and then refuses the next one for a moment.
  for (int attempt = 1; SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0; ++attempt) {
    // Four failures are each followed by a 50 ms wait, 200 ms in all; the fifth is reported.
    if (attempt < 5) {
      SDL_Delay(50);
      continue;
    }
    throw WindowError("cannot open a window on the display " + named + ": " + SDL_GetError() +
                      "; `creakwood run` plays headlessly");
  }
  // Set before the driver check below, which may throw and still needs SDL_Quit.
  sdl_->video = true;
  // A window nobody can see is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
    throw WindowError("cannot open a window on the display " + named + ": SDL's '" + driver +
                      "' video driver shows nothing; `creakwood run` plays headlessly");
  // SDL reads these attributes when it creates the window and the context, so they have to precede
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl_->window = SDL_CreateWindow("Creakwood", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                  options_.height, kWindowFlags);
  if (!sdl_->window) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
}

void WindowApp::OpenGl() {
  sdl_->gl = SDL_GL_CreateContext(sdl_->window);
  if (!sdl_->gl) {
    // Say what the driver does offer: a context of its own choosing.
    const std::string why = SDL_GetError();
    std::string found = "no OpenGL context at all";
    // The attributes that were just refused would make the probe fail too. The error text was
    // saved first because the SDL calls below may overwrite it.
    SDL_GL_ResetAttributes();
    if (SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
      if (SDL_GLContext any = SDL_GL_CreateContext(probe)) {
        found = "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
        SDL_GL_DeleteContext(any);
      }
      SDL_DestroyWindow(probe);
    }
    throw WindowError(std::string(kGlName) + " is needed, but the driver offers " + found + " (" + why + ")");
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  rendererName_ = GlString(GL_RENDERER);
  // A driver may grant a context older than the one requested. Versions compare as two-digit
  // numbers, so 3.1 counts as 31 and 4.0 as 40, which holds while minor versions stay below 10.
  if (major * 10 + minor < kGlMajor * 10 + kGlMinor)
    throw WindowError(std::string(kGlName) + " is needed, but the driver offers " + (kGlEs ? "" : "OpenGL ") + GlString(GL_VERSION) + " on " + rendererName_);
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  try {
    renderer_ = std::make_unique<GlRenderer>();
  } catch (const std::exception& e) {
    throw WindowError(std::string(e.what()) + " (" + rendererName_ + ")");
  }
}

void WindowApp::OpenImGui() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  sdl_->imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file next to wherever the game was started
  io.LogFilename = nullptr;
  FontFiles files;
  if (!options_.latinFont.empty()) files.latin = options_.latinFont;
  if (!options_.japaneseFont.empty()) files.japanese = options_.japaneseFont;
  const auto assets = options_.run.assetsDir.empty() ? DefaultAssetsDir() : options_.run.assetsDir;
  std::vector<std::filesystem::path> sources{assets / "text", assets / "scenes", assets / "resources"};
  if (!options_.sceneFile.empty()) sources.emplace_back(options_.sceneFile);
  try {
    // The font is built for the characters found in the game's texts, scenes and resources, plus
    // the icons, so a separately given scene file has to be among the sources for its own letters
    // to be included.
    auto points = GameCodePoints(sources);
    points.merge(IconCodePoints());
    fonts_ = BuildFonts(*io.Fonts, files, points);
  } catch (const FontError& e) {
    throw WindowError(e.what());
  }
  ImGui::StyleColorsDark();
  // Both results are stored before either is tested, so that if one backend fails the other is
  // still shut down.
  sdl_->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(sdl_->window, sdl_->gl);
  sdl_->imguiGl = ImGui_ImplOpenGL3_Init(kGlslVersion);
  if (!sdl_->imguiSdl || !sdl_->imguiGl) throw WindowError("cannot start Dear ImGui on this window");
}

void WindowApp::UpdateSizes() {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(sdl_->window, &w, &h);
  SDL_GL_GetDrawableSize(sdl_->window, &dw, &dh);
  // The window is measured in the units of mouse events, the drawable in pixels; they differ on
  // high-density screens, and the input needs both to convert.
  window_ = {static_cast<float>(w), static_cast<float>(h)};
  drawable_ = {static_cast<float>(dw), static_cast<float>(dh)};
  input_.SetSizes(window_, drawable_);
  // A minimised window measures 0 x 0: the game keeps the last real size so nothing divides by it.
  if (driver_ && dw > 0 && dh > 0) engine().input().SetScreenSize(drawable_);
}

void WindowApp::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Pump drops key and touch releases while paused, so anything held now would otherwise stay held
  // after the pause. The early return above keeps repeated focus events from coming here again.
  if (paused) input_.ReleaseAll(engine());
}

// Empties the event queue and returns false once the window is asked to close. Quitting, the F3
// overlay and window events are handled ahead of the pause test, since focus coming back is what
// ends a pause.
bool WindowApp::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closing_ = true;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) overlay_ = !overlay_;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
        // A scripted run keeps going: its frames are counted, not timed.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // in the browser: the page went to the background
          if (!options_.fixedDt) SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
        default: break;
      }
    }
    if (paused_) continue;
    // A full-screen advert covers the game: its close button is all a press can reach.
    if (!Advert::Showing().empty()) {
      AdvertInput(e);
      continue;
    }
    input_.Handle(e, engine());
  }
  return !closing_;
}

// Input is prepared before the driver steps so the game sees it in this frame; the captions follow
// the step because they read the state it leaves.
void WindowApp::Step(float dt) {
  input_.BeforeFrame(engine());
  driver_->Step(dt);
  captions_.Update(engine(), engine().time());
}

void WindowApp::Draw() {
  const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
  if (w <= 0 || h <= 0) return;
  world_ = CollectWorld(engine(), drawable_, {options_.pictureNames});
  ui_ = CollectUi(engine(), drawable_, input_.PressedButtons(engine()));
  // The world shows only between the UI's opaque covers (the curtains of a scene's start).
  const UiRows open = OpenRows(ui_, drawable_);
  // The open rows are widened by a pixel at each end: edges at 100.4 and 619.2 become 99 and 621.
  // Rounding then leaves no gap beside a cover, and the covers are painted over the surplus
  // afterwards.
  renderer_->Draw(world_, w, h, {static_cast<int>(std::floor(open.bottom)) - 1, static_cast<int>(std::ceil(open.top)) + 1});
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Everything is painted in drawable pixels: on a high-density screen (a phone's page) the window
  // measures fewer points than it has pixels, and ImGui would scale the picture up once more.
  ImGui::GetIO().DisplaySize = ImVec2(drawable_.x, drawable_.y);
  // Both values are written after the backend's NewFrame, which fills them from the window, and
  // before ImGui's own, which reads them.
  ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  list.PushClipRectFullScreen();
  PaintOptions paint{fonts_.font, options_.pictureNames};
  // Later calls paint over earlier ones: world labels, UI, captions, adverts, then the pause veil.
  PaintLabels(list, world_.labels, drawable_, paint, open);
  paintReport_ = {};
  PaintUi(list, ui_, drawable_, paint, &paintReport_);
  PaintCaptions(list, captions_.Lines(), drawable_, paint);
  DrawAdverts(list);
  if (paused_) {
    const char* text = "Paused";
    const float px = 36;
    const ImVec2 size = fonts_.font->CalcTextSizeA(px, FLT_MAX, 0, text);
    list.AddRectFilled(ImVec2(0, 0), ImVec2(drawable_.x, drawable_.y), IM_COL32(0, 0, 0, 110));
    list.AddText(fonts_.font, px, ImVec2((drawable_.x - size.x) / 2, (drawable_.y - size.y) / 2), IM_COL32_WHITE, text);
  }
  list.PopClipRect();
  if (overlay_) DrawOverlay();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  // Counted once ImGui has rendered, after DrawOverlay has run, so the overlay's total is that of
  // the previous drawn frame while its world count is current.
  int uiCommands = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) uiCommands += data->CmdLists[i]->CmdBuffer.Size;
  drawCalls_ = renderer_->drawCalls() + uiCommands;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

namespace {
// Turns a point with y up into ImGui's y down: on a 720-pixel-high screen y = 700 becomes 20.
ImVec2 Top(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }
}  // namespace

void WindowApp::OpenAddress(const std::string& address) {
  // The window hands on only web and store addresses, to the desktop's own opener, never a shell.
  const bool allowed = Device::IsAllowedAddress(address) && (address.rfind("https://", 0) == 0 || address.rfind("market://", 0) == 0);
  if (!allowed) {
    engine().Log("the window refused to open the address " + address);
    return;
  }
  // Counts each allowed address, even when options_.openAddresses keeps it from being opened.
  ++addressesOpened_;
  if (options_.openAddresses && SDL_OpenURL(address.c_str()) != 0)
    engine().Log("could not open " + address + ": " + SDL_GetError());
}

AdClock WindowApp::AdNow() { return {engine().frameCount(), engine().time()}; }

UiRect WindowApp::AdvertCloseButton() const {
  // The side is 12% of the shorter edge but at least 48 pixels, and 0.3 of a side stays free at
  // the top and right. On 1280 x 720 the side is 86.4 and the corner lies at (1167.68, 607.68).
  const float side = std::max(48.0f, std::min(drawable_.x, drawable_.y) * 0.12f);
  return {drawable_.x - side * 1.3f, drawable_.y - side * 1.3f, side, side};
}

// Acts on a release, not a press. Mouse positions are scaled from window units and finger
// positions, 0 to 1, from the whole drawable, both with y turned up: in a 640 x 360 window with a
// 1280 x 720 drawable, a mouse y of 30 becomes 720 - 60 = 660. The max guards the division against
// a window of size zero.
void WindowApp::AdvertInput(const SDL_Event& e) {
  Vec2 at{-1, -1};
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
    at = {static_cast<float>(e.button.x) * drawable_.x / std::max(1.0f, window_.x),
          drawable_.y - static_cast<float>(e.button.y) * drawable_.y / std::max(1.0f, window_.y)};
  else if (e.type == SDL_FINGERUP)
    at = {e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y};
  else
    return;
  const UiRect r = AdvertCloseButton();
  if (at.x < r.x || at.x > r.x + r.w || at.y < r.y || at.y > r.y + r.h) return;
  const AdClock now = AdNow();
  // One release closes at most one advert, the first that may be closed.
  for (Advert* a : Advert::Showing())
    if (a->Closable(now)) {
      a->Dismiss(now);
      break;
    }
}

void WindowApp::DrawAdverts(ImDrawList& list) {
  ImFont* font = fonts_.font;
  const Vec2 screen = drawable_;
  const std::string adIcon = Utf8(kAdvertIcon);
  advertShown_ = false;
  // Banners: a strip at the top centre, 320 x 50 on a phone's 640-point-high screen.
  const float dp = screen.y / 640.0f;
  for (Advert* banner : Advert::ShowingBanners()) {
    (void)banner;
    const float w = std::min(screen.x, 320 * dp), h = 50 * dp;
    const ImVec2 tl((screen.x - w) / 2, 0), br((screen.x + w) / 2, h);
    list.AddRectFilled(tl, br, IM_COL32(232, 236, 242, 240));
    list.AddRect(tl, br, IM_COL32(90, 100, 120, 255), 0, 0, 2);
    const std::string text = adIcon + "  AD";
    const float px = h * 0.5f;
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
    list.AddText(font, px, ImVec2((screen.x - size.x) / 2, (h - px) / 2), IM_COL32(40, 50, 70, 255), text.c_str());
    break;  // one banner unit
  }
  const auto showing = Advert::Showing();
  if (showing.empty()) return;
  advertShown_ = true;
  const Advert& ad = *showing.front();
  list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(236, 238, 244, 255));
  const float px = screen.y * 0.25f;
  const std::string big = ad.format() == AdFormat::Rewarded ? Utf8(kRewardIcon) : adIcon;
  const ImVec2 bigSize = font->CalcTextSizeA(px, FLT_MAX, 0, big.c_str());
  list.AddText(font, px, ImVec2((screen.x - bigSize.x) / 2, screen.y * 0.3f), IM_COL32(60, 70, 95, 255), big.c_str());
  const std::string label = "AD";
  const float lpx = screen.y * 0.08f;
  const ImVec2 labelSize = font->CalcTextSizeA(lpx, FLT_MAX, 0, label.c_str());
  list.AddText(font, lpx, ImVec2((screen.x - labelSize.x) / 2, screen.y * 0.62f), IM_COL32(60, 70, 95, 255), label.c_str());
  const UiRect r = AdvertCloseButton();
  const ImVec2 centre = Top({r.x + r.w / 2, r.y + r.h / 2}, screen);
  const AdClock now = AdNow();
  if (ad.Closable(now)) {
    list.AddCircleFilled(centre, r.w / 2, IM_COL32(40, 45, 60, 230));
    const std::string x = Utf8(kCloseIcon);
    const ImVec2 xs = font->CalcTextSizeA(r.w * 0.55f, FLT_MAX, 0, x.c_str());
    list.AddText(font, r.w * 0.55f, ImVec2(centre.x - xs.x / 2, centre.y - r.w * 0.55f / 2), IM_COL32_WHITE, x.c_str());
  } else {
    // The seconds left before it can be closed.
    const float left = ad.shownAt() + ad.showSeconds() - now.time;
    // Rounds up, so 2.3 seconds left reads "3". The floor of 1 keeps a zero or negative number off
    // the screen while the advert still cannot be closed.
    const std::string n = std::to_string(std::max(1, static_cast<int>(std::ceil(left))));
    list.AddCircle(centre, r.w / 2, IM_COL32(40, 45, 60, 200), 0, 3);
    const ImVec2 ns = font->CalcTextSizeA(r.w * 0.5f, FLT_MAX, 0, n.c_str());
    list.AddText(font, r.w * 0.5f, ImVec2(centre.x - ns.x / 2, centre.y - r.w * 0.25f), IM_COL32(40, 45, 60, 255), n.c_str());
  }
}

// Takes the newest frames, or as many as there are. With none recorded both figures are 0.
std::string WindowApp::FrameFigures(std::size_t lastFrames) const {
  const std::size_t n = std::min(lastFrames, frameMs_.size());
  std::vector<float> recent(frameMs_.end() - static_cast<std::ptrdiff_t>(n), frameMs_.end());
  char line[160];
  std::snprintf(line, sizeof line, "median %.2f ms, 99th percentile %.2f ms over %zu frames", Percentile(recent, 0.5f),
                Percentile(recent, 0.99f), n);
  return line;
}

void WindowApp::DrawOverlay() {
  ImGui::SetNextWindowPos(ImVec2(10, 10));
  ImGui::SetNextWindowBgAlpha(0.6f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##frame", nullptr, flags);
  // Scales the font from the size it was baked at down or up to 18 pixels.
  ImGui::SetWindowFontScale(18.0f / fonts_.bakedPixels);
  const float last = frameMs_.empty() ? 0 : frameMs_.back();
  ImGui::Text("frame %.2f ms (game and drawing)", last);
  ImGui::Text("%s", FrameFigures(120).c_str());
  ImGui::Text("draw calls %d (world %d)", drawCalls_, renderer_->drawCalls());
  ImGui::Text("game time %.2f s, frame %lld", static_cast<double>(engine().time()), static_cast<long long>(engine().frameCount()));
  ImGui::Text("%d x %d, %s", static_cast<int>(drawable_.x), static_cast<int>(drawable_.y), rendererName_.c_str());
  ImGui::End();
}

Pixels WindowApp::Capture() { return ReadFramebuffer(static_cast<int>(drawable_.x), static_cast<int>(drawable_.y)); }

void WindowApp::Present() { SDL_GL_SwapWindow(sdl_->window); }

void WindowApp::Start(std::ostream& out, std::ostream& err) {
  out_ = &out;
  err_ = &err;
  shots_ = options_.screenshots;
  // Frame walks the shots with a single index, which needs them in order of time. The stable sort
  // keeps shots of the same time in the order they were asked for.
  std::stable_sort(shots_.begin(), shots_.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
  nextShot_ = 0;
  code_ = kExitOk;
  // The clock starts here so that the time spent opening and loading is not part of the first
  // step.
  last_ = Clock::now();
  started_ = true;
}

bool WindowApp::Frame() {
  if (!started_) throw std::logic_error("WindowApp::Frame before Start");
  if (!Pump()) return false;
  if (paused_) {
    Draw();
    Present();
    last_ = Clock::now();  // no catch-up when play resumes
    return true;
  }
  std::ostream& out = *out_;
  std::ostream& err = *err_;
  const auto start = Clock::now();
  // Real time is capped at 0.1 s, so a half-second stall advances the game by 0.1 s. A fixed step
  // is used as given, without the cap.
  float dt = options_.fixedDt.value_or(std::min(0.1f, std::chrono::duration<float>(start - last_).count()));
  last_ = start;
  // Handlers are tried in order, so the two specific types stand ahead of std::runtime_error and
  // keep their own message and code. A failed step ends the run before anything is drawn.
  try {
    Step(dt);
  } catch (const ScriptFailure& e) {
    err << "script failed: " << e.what() << '\n';
    code_ = kExitScriptFailed;
    return false;
  } catch (const LoadError& e) {  // a scene the game loads mid-run
    err << "bad data: " << e.what() << '\n';
    code_ = kExitBadData;
    return false;
  } catch (const std::runtime_error& e) {
    err << "bad script: " << e.what() << '\n';
    code_ = kExitBadData;
    return false;
  }
  Draw();
  // The picture of the frame whose clock has reached the shot's time.
  const float reached = engine().time() + dt * 0.5f;
  // The half step absorbs rounding in the summed clock: with steps of 0.02 a shot at 1.0 is due at
  // a clock of 0.9999, since 1.0099 has passed it. Several shots may fall due in one frame. A
  // failed write sets the exit code but the game goes on.
  for (; nextShot_ < shots_.size() && shots_[nextShot_].at <= reached; ++nextShot_) {
    try {
      WritePng(shots_[nextShot_].file, Capture());
      out << "screenshot " << shots_[nextShot_].file.string() << " at t = " << engine().time() << '\n';
    } catch (const std::exception& e) {
      err << e.what() << '\n';
      code_ = kExitBadArguments;
    }
  }
  // Comes after the captures, because the back buffer's contents are undefined once swapped.
  Present();
  frameMs_.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
  if (driver_->finished()) {
    // The game's quit code does not replace an earlier failure, such as a screenshot that could
    // not be written.
    if (auto q = engine().quitCode(); q && *q != 0 && code_ == kExitOk) code_ = *q;
    return false;
  }
  if (options_.exitAfter && *options_.exitAfter <= reached) return false;
  return true;
}

// Names the shots that were not reached and prints the statistics when asked. Clearing started_
// makes a second call return the code without reporting again.
int WindowApp::Finish() {
  if (!started_) return code_;
  std::ostream& out = *out_;
  std::ostream& err = *err_;
  for (; nextShot_ < shots_.size(); ++nextShot_)
    err << "screenshot " << shots_[nextShot_].file.string() << " at t = " << shots_[nextShot_].at
        << " was not taken: the run ended at t = " << engine().time() << '\n';
  if (options_.stats)
    out << "frame time (game and drawing) at " << static_cast<int>(drawable_.x) << " x " << static_cast<int>(drawable_.y)
        << " on " << rendererName_ << ": " << FrameFigures(frameMs_.size()) << '\n';
  started_ = false;
  return code_;
}

// The blocking loop for a caller that owns the thread; a caller with its own loop uses Start,
// Frame and Finish directly. The wait takes no event off the queue, so the next Pump still sees
// it.
int WindowApp::Run(std::ostream& out, std::ostream& err) {
  Start(out, err);
  while (Frame())
    if (paused_) SDL_WaitEventTimeout(nullptr, 250);  // a paused game idles instead of spinning
  return Finish();
}

namespace {
// The app lives inside the try block, so its window is closed before a failure is reported.
int RunWindow(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  try {
    WindowApp app(options);
    return app.Run(out, err);
  } catch (...) {
    return ReportFailure(err);  // the one rule every command's failures go through
  }
}

// This file is linked into the window build only; the command line finds the window through it.
const bool kInstalled = (InstallWindowRunner(&RunWindow), true);
}  // namespace

}  // namespace cw
