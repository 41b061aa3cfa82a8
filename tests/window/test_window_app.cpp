// The desktop window under a virtual X server: what the player sees and how mouse, fingers and
// keys reach the game. Run by the window.display test (scripts/with-display.sh).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <set>

#include "window/app.h"
#include "render/gl_renderer.h"
#include "player/first_person_controller.h"
#include "player/fixed_touch_field.h"
#include "player/joystick.h"
#include "render/fonts.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "support/harness.h"
#include "support/run_binary.h"

#include <imgui.h>

namespace cw::test {
namespace {

// Runs the desktop window in this process: the helpers push SDL events, Frames pumps them into the
// app, steps, draws and presents, and the tests read game state, the laid-out UI items or captured
// pixels. The later tests start the command as a separate process instead and judge its exit code
// and output. Positions are pixels counted from the bottom left, as UI rectangles are; the helpers
// convert them for SDL and for captures, which both count from the top. An event has no effect
// until the app is pumped.
constexpr int kW = 1280, kH = 720;
constexpr float kDt = 1.0f / 60.0f;

class WindowApp : public ::testing::Test {
 protected:
  std::filesystem::path dir = FreshTempDir("window");
  ~WindowApp() override { std::filesystem::remove_all(dir); }

  PlayOptions Options(const std::string& sceneFile = "", bool fixed = true) {
    PlayOptions o;
    // Settings and saves go below the fixture's temporary folder, which the destructor removes, so
    // no test finds what another left.
    o.run.dataDir = dir / "data";
    o.sceneFile = sceneFile;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    if (fixed) o.fixedDt = kDt;
    return o;
  }
  static std::string TakeScene() { return FixturePath("window/take.json").string(); }

  // Pump comes first, so events pushed before the call already count in the first of the n steps,
  // and Draw shows the state that step left.
  static void Frames(cw::WindowApp& app, int n) {
    for (int i = 0; i < n; ++i) {
      app.Pump();
      app.Step(kDt);
      app.Draw();
      app.Present();
    }
  }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // ASSERT leaves just this function, and the test goes on with the failure recorded.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Mouse(Uint32 type, Vec2 pixel) {  // pixel: origin bottom-left
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // Device 0 is a plain mouse; SDL marks mouse events it makes up from touches with
    // SDL_TOUCH_MOUSEID.
    e.button.which = 0;
    e.button.x = static_cast<int>(pixel.x);
    e.button.y = static_cast<int>(kH - pixel.y);
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window with y down: pixel (900, 360) becomes
    // (0.703, 0.5).
    e.tfinger.x = pixel.x / kW;
    e.tfinger.y = 1 - pixel.y / kH;
    Push(e);
  }
  static void Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    // Both codes are filled as in a real key press, the symbol derived from the scancode by the
    // current layout.
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    Push(e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }
  // Returns the first match or null. The pointer leads into the app's current list, so look the
  // item up again after running more frames.
  static const UiItem* Item(cw::WindowApp& app, const std::string& name, UiItem::Kind kind) {
    for (const UiItem& item : app.ui())
      if (item.object->name() == name && item.kind == kind) return &item;
    return nullptr;
  }
  // Weighted brightness from 0 to 255. Captured rows start at the top, so yFromBottom 0 reads row
  // height - 1.
  static float Luma(const Pixels& p, int x, int yFromBottom) {
    const auto* c = p.at(x, p.height - 1 - yFromBottom);
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
  }
  // Counts the pixels brighter than 180. The rectangle is not clipped here, so it must lie inside
  // the picture.
  static int BrightIn(const Pixels& p, const UiRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) n += Luma(p, x, y) > 180;
    return n;
  }
};

TEST_F(WindowApp, TheDemoOpensOnTheRoomFromThePlayersEyes) {
  PlayOptions o = Options();
  o.scene = "demo";
  cw::WindowApp app(o);
  Frames(app, 2);
  const Pixels p = app.Capture();
  ASSERT_EQ(p.width, kW);
  ASSERT_EQ(p.height, kH);
  // The clear colour is the night sky; the floor fills the lower half, walls much of the upper half.
  const int sky[3] = {static_cast<int>(GlRenderer::kNight.r * 255 + 0.5f), static_cast<int>(GlRenderer::kNight.g * 255 + 0.5f),
                      static_cast<int>(GlRenderer::kNight.b * 255 + 0.5f)};
  // The share of pixels in rows y0 to y1, from the bottom, that are not sky. A summed channel
  // difference of up to 3 still counts as sky, which leaves room for rounding.
  auto covered = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto* c = p.at(x, kH - 1 - y);
        n += std::abs(c[0] - sky[0]) + std::abs(c[1] - sky[1]) + std::abs(c[2] - sky[2]) > 3;
      }
    return static_cast<float>(n) / static_cast<float>((y1 - y0) * kW);
  };
  EXPECT_GT(covered(0, kH / 2), 0.9f);
  EXPECT_GT(covered(kH / 2, kH), 0.25f);
  // The upper limit matters too: some sky must stay visible, or a wall pressed against the eye
  // would pass.
  EXPECT_LT(covered(kH / 2, kH), 0.95f);
  EXPECT_GT(app.drawCalls(), 10);
  // The on-screen controls are drawn where they are laid out.
  const UiItem* joystick = Item(app, "Fixed Joystick", UiItem::Kind::kImage);
  ASSERT_NE(joystick, nullptr);
  // The canvas is 1920 wide and the window 1280, so 100 units become 66.7 pixels.
  EXPECT_NEAR(joystick->rect.x, 100 * 2 / 3.0f, 0.5f);
  EXPECT_GT(BrightIn(p, joystick->rect), 2000);  // its ring and handle
}

TEST_F(WindowApp, AClickOnAnItemTakesItAndTheHintBoxShowsWhereItIsLaidOut) {
  cw::WindowApp app(Options(TakeScene()));
  Frames(app, 3);
  const WorldView& v = app.world();
  // Projects the item the way the renderer does, so that the click lands where it is seen.
  // Dividing by w gives -1 to 1, which the next line maps to pixels: 0 becomes 640 across and 360
  // up.
  const glm::vec4 clip = v.projection * v.view * glm::vec4(app.engine().Find("gm_screwdriver")->transform().position(), 1);
  const Vec2 at{(clip.x / clip.w * 0.5f + 0.5f) * kW, (clip.y / clip.w * 0.5f + 0.5f) * kH};
  // An item outside the window could not be clicked, and the checks below would fail for a
  // misleading reason.
  ASSERT_TRUE(at.x > 0 && at.x < kW && at.y > 0 && at.y < kH);
  Mouse(SDL_MOUSEBUTTONDOWN, at);
  Frames(app, 3);
  Mouse(SDL_MOUSEBUTTONUP, at);
  Frames(app, 3);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  // "UI/infobox": anchored to the top centre, 140 down, 900 x 160, on a 1920 x 1080 canvas.
  const UiItem* box = Item(app, "infobox", UiItem::Kind::kImage);
  ASSERT_NE(box, nullptr);
  const float s = 2 / 3.0f;
  // The rectangle's corner is the lower left one, and the 140 reach down to the box's centre. That
  // gives x = 510 * 2/3 = 340 and y = (1080 - 140 - 80) * 2/3 = 573.3, with a size of 600 x 106.7.
  EXPECT_NEAR(box->rect.x, (960 - 450) * s, 0.5f);
  EXPECT_NEAR(box->rect.y, (1080 - 140 - 80) * s, 0.5f);
  EXPECT_NEAR(box->rect.w, 900 * s, 0.5f);
  EXPECT_NEAR(box->rect.h, 160 * s, 0.5f);
  const Pixels p = app.Capture();
  // Six pixels in from the corner is panel background, clear of the words in the middle.
  EXPECT_LT(Luma(p, static_cast<int>(box->rect.x + 6), static_cast<int>(box->rect.y + 6)), 25);  // the dark panel
  EXPECT_GT(BrightIn(p, box->rect), 200);                                                        // its white words
  // The drop button that came with the item puts it back.
  const UiItem* drop = Item(app, "IcoDropDown", UiItem::Kind::kImage);
  ASSERT_NE(drop, nullptr);
  const Vec2 dropAt{drop->rect.x + drop->rect.w / 2, drop->rect.y + drop->rect.h / 2};
  Mouse(SDL_MOUSEBUTTONDOWN, dropAt);
  Frames(app, 1);
  // Read between press and release, and from a fresh lookup, since a frame has run since the last
  // one.
  EXPECT_TRUE(Item(app, "IcoDropDown", UiItem::Kind::kImage)->pressed);
  Mouse(SDL_MOUSEBUTTONUP, dropAt);
  Frames(app, 2);
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
}

TEST_F(WindowApp, EveryLanguageDrawsItsHintWithoutMissingGlyphs) {
  // The script taps the item at 0.1 s; the 20 frames below cover a third of a second, so the hint
  // is up by then.
  WriteFile(dir / "tap.txt", "0.1 tap gm_screwdriver\n");
  std::set<std::string> wordings;
  for (const char* language : {"English", "German", "Japanese", "Russian", "Spanish", "Turkish"}) {
    PlayOptions o = Options(TakeScene());
    o.run.language = language;
    // A folder for each language keeps one run's stored data from reaching the next.
    o.run.dataDir = dir / language;
    o.script = (dir / "tap.txt").string();
    cw::WindowApp app(o);
    EXPECT_TRUE(app.fonts().missing.empty()) << language;
    Frames(app, 20);
    const UiItem* text = Item(app, "infoboxText", UiItem::Kind::kText);
    ASSERT_NE(text, nullptr) << language;
    EXPECT_EQ(text->content, VariblesGlobalText::Text21) << language;
    wordings.insert(text->content);
    // FindGlyphNoFallback returns null for a glyph the font lacks, where the ordinary lookup would
    // hand back a substitute and hide the gap. The missing characters are collected so that a
    // failure names them.
    const ImFont* font = app.fonts().font;
    std::string lacking;
    for (char32_t cp : CodePointsOf(text->content))
      if (!font->FindGlyphNoFallback(static_cast<ImWchar>(cp))) lacking += Utf8(cp);
    EXPECT_EQ(lacking, "") << language;
    const UiItem* box = Item(app, "infobox", UiItem::Kind::kImage);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(BrightIn(app.Capture(), box->rect), 200) << language;
  }
  // Six different wordings show that the language really took effect; the comparison with Text21
  // alone would pass if the table never changed.
  EXPECT_EQ(wordings.size(), 6u);
}

TEST_F(WindowApp, TwoFingersMoveAndTurnThePlayerAtOnce) {
  cw::WindowApp app(Options(TakeScene()));
  Frames(app, 3);
  GameObject* player = app.engine().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const Vec3 start = player->transform().position();
  const float yaw0 = player->transform().eulerAngles().y;
  UiRect base;
  ASSERT_TRUE(app.engine().Find("Fixed Joystick")->GetComponent<FixedJoystick>()->ScreenRect(base));
  const Vec2 stick{base.x + base.w / 2, base.y + base.h / 2};
  Finger(SDL_FINGERDOWN, 10, stick);
  Finger(SDL_FINGERMOTION, 10, stick + Vec2(0, 80));  // pushed forward
  Finger(SDL_FINGERDOWN, 11, {900, 360});             // on the look field
  Frames(app, 1);
  // The second finger drags 6 pixels a frame, 120 in all, ending at x = 1020, where it is lifted
  // below. The first finger stays put on the stick meanwhile, so walking and turning overlap.
  for (int i = 1; i <= 20; ++i) {
    Finger(SDL_FINGERMOTION, 11, {900.0f + 6.0f * static_cast<float>(i), 360});
    Frames(app, 1);
  }
  EXPECT_EQ(app.engine().input().touchCount(), 2);
  const Vec3 moved = player->transform().position() - start;
  EXPECT_GT(moved.z, 0.3f);
  // remainder folds the difference into -180 to 180: a turn from 359 to 6 degrees reads as 7, not
  // -353.
  const float turned = std::remainder(player->transform().eulerAngles().y - yaw0, 360.0f);
  EXPECT_GT(turned, 5.0f);  // dragging right turns right
  Finger(SDL_FINGERUP, 10, stick);
  Finger(SDL_FINGERUP, 11, {1020, 360});
  Frames(app, 2);
  EXPECT_EQ(app.engine().input().touchCount(), 0);
  EXPECT_EQ(app.engine().Find("Fixed Joystick")->GetComponent<FixedJoystick>()->Direction(), Vec2(0));
}

TEST_F(WindowApp, KeysDriveTheJoystickAndLosingFocusPausesAndLetsGo) {
  cw::WindowApp app(Options(TakeScene(), /*fixed=*/false));
  Frames(app, 2);
  auto* joystick = app.engine().Find("Fixed Joystick")->GetComponent<FixedJoystick>();
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, SDL_SCANCODE_D);
  Frames(app, 1);
  // Two keys together still give a direction of length 1, so each axis is the root of one half,
  // about 0.707.
  EXPECT_NEAR(joystick->Vertical(), std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(joystick->Horizontal(), std::sqrt(0.5f), 1e-4f);
  Key(SDL_KEYUP, SDL_SCANCODE_D);
  Frames(app, 1);
  EXPECT_EQ(joystick->Direction(), Vec2(0, 1));
  const int calls = app.drawCalls();
  Key(SDL_KEYDOWN, SDL_SCANCODE_F3);
  Frames(app, 2);  // a window that sizes itself shows from its second frame
  EXPECT_GT(app.drawCalls(), calls);  // the frame-time overlay
  // From here both the mouse button and W are held, and no release is ever sent for either; only
  // the loss of focus can let them go.
  Mouse(SDL_MOUSEBUTTONDOWN, {900, 360});
  Frames(app, 1);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  // Pump alone handles the window event, so the pause is seen before any further step.
  app.Pump();
  EXPECT_TRUE(app.paused());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  app.Pump();
  EXPECT_FALSE(app.paused());
  Frames(app, 1);
  EXPECT_EQ(joystick->Direction(), Vec2(0));  // the held key was let go with the focus
  EXPECT_FALSE(app.engine().Find("TouchField")->GetComponent<FixedTouchField>()->Pressed);  // and the mouse
}

using Result = CommandResult;

// Beside variable assignments, env may be an env command that takes variables away, as the display
// test below uses it.
Result Creakwood(const std::string& args, const std::string& env = "") { return RunCreakwood(args, env); }

TEST_F(WindowApp, TheCommandTakesScreenshotsAndNamesWhatIsMissing) {
  const std::string data = " --data-dir " + (dir / "cli").string();
  const auto shot = dir / "start.png";
  Result ok = Creakwood("play --scene demo --exit-after 0.5 --screenshot 0.25:" + shot.string() + " --stats" + data);
  EXPECT_EQ(ok.code, 0) << ok.out;
  EXPECT_NE(ok.out.find("median"), std::string::npos) << ok.out;
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Reads a big-endian number. In a PNG the 8-byte signature and the first chunk's length and type
  // take 16 bytes, so the width stands at 16 and the height at 20. The casts keep bytes above 127
  // from turning negative.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), kW);
  EXPECT_EQ(be32(20), kH);

  // The shot is due at 5 s but the run ends at 0.1 s, so it must be reported as not taken.
  Result late = Creakwood("play --scene demo --exit-after 0.1 --screenshot 5:" + (dir / "late.png").string() + data);
  EXPECT_NE(late.out.find("was not taken"), std::string::npos) << late.out;

  Result font = Creakwood("play --exit-after 0.1 --japanese-font /no/such/font.ttf" + data);
  EXPECT_EQ(font.code, 2);
  EXPECT_NE(font.out.find("/no/such/font.ttf"), std::string::npos) << font.out;

  Result oldGl = Creakwood("play --exit-after 0.1" + data, "MESA_GL_VERSION_OVERRIDE=3.0");
  EXPECT_EQ(oldGl.code, 2);
  EXPECT_NE(oldGl.out.find("OpenGL 3.3 core is needed, but the driver offers OpenGL 3.0"), std::string::npos) << oldGl.out;

  // The argument lacks the time and colon that come before the file name, which makes it a usage
  // error.
  Result shotArg = Creakwood("play --screenshot nowhere.png" + data);
  EXPECT_EQ(shotArg.code, 2) << shotArg.out;
}

// A display number nobody serves, and one whose socket takes the connection and never answers (a
// server that hangs): both end in exit 2 within the display's time limit, naming the variable.
TEST_F(WindowApp, NoUsableDisplayExitsTwoWithinSecondsNamingWhatItTried) {
  int n = 900;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  const std::string data = " --data-dir " + (dir / "nodisplay").string();
  using Clock = std::chrono::steady_clock;
  auto timed = [&](const std::string& env) {
    const auto start = Clock::now();
    Result r = Creakwood("play --exit-after 0.1" + data, env);
    return std::make_pair(r, std::chrono::duration<float>(Clock::now() - start).count());
  };
  // WAYLAND_DISPLAY is emptied so that a Wayland session on the machine cannot serve the window
  // instead.
  auto [nobody, nobodyTook] = timed("DISPLAY=:" + std::to_string(n) + " WAYLAND_DISPLAY=");
  EXPECT_EQ(nobody.code, 2) << nobody.out;
  EXPECT_NE(nobody.out.find("DISPLAY=':" + std::to_string(n) + "'"), std::string::npos) << nobody.out;
  EXPECT_EQ(nobody.out.find("XDG_RUNTIME_DIR"), std::string::npos) << nobody.out;
  EXPECT_LT(nobodyTook, 5.0f);

  auto [none, noneTook] = timed("env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(none.code, 2) << none.out;
  EXPECT_NE(none.out.find("$DISPLAY and $WAYLAND_DISPLAY are not set"), std::string::npos) << none.out;

  auto [offscreen, offscreenTook] = timed("SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(offscreen.code, 2) << offscreen.out;
  EXPECT_NE(offscreen.out.find("SDL_VIDEODRIVER='offscreen'"), std::string::npos) << offscreen.out;

  const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(n);
  // A listening socket completes connections from its backlog without accept being called. The
  // client therefore connects, then waits for a reply that does not come.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  std::filesystem::create_directories("/tmp/.X11-unix");
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  auto [stale, staleTook] = timed("DISPLAY=:" + std::to_string(n) + " WAYLAND_DISPLAY=");
  ::close(listener);
  // Closing a Unix socket leaves its file behind, so it is removed to free the display number.
  std::filesystem::remove(socketPath);
  EXPECT_EQ(stale.code, 2) << stale.out;
  EXPECT_NE(stale.out.find("did not answer"), std::string::npos) << stale.out;
  EXPECT_LT(staleTook, 5.0f);
}

TEST_F(WindowApp, PlaySharesRunsDefaultsAndExitCodes) {
  const std::string data = " --data-dir " + (dir / "codes").string();
  Result nosuch = Creakwood("play --scene nosuch" + data);
  EXPECT_EQ(nosuch.code, 2) << nosuch.out;
  EXPECT_NE(nosuch.out.find("no scene named 'nosuch'"), std::string::npos) << nosuch.out;
  Result help = Creakwood("play --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("default Policy"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("source tree"), std::string::npos) << help.out;
  // A scene that opens but does not load is bad data, told as every command tells it.
  WriteFile(dir / "broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  // The file is valid JSON with an unknown component type, so it gets 3 for bad data, where a
  // scene name that does not exist gets 2.
  Result broken = Creakwood("play --exit-after 0.1 --scene-file " + (dir / "broken.json").string() + data);
  EXPECT_EQ(broken.code, 3) << broken.out;
  EXPECT_NE(broken.out.find("bad data: "), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("NoSuchType"), std::string::npos) << broken.out;
}

}  // namespace
}  // namespace cw::test
