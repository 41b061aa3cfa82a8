// Every shipped scene and the main menu in every language as the player first sees them: no
// picture drawn blank, no text off the screen's edge, the chosen mode told from the others. The
// pictures are kept under the build folder (window-screens/) for a person to look at.
#include <cstring>

#include <gtest/gtest.h>

#include "window/app.h"
#include "platform/media.h"
#include "platform/ads/advert.h"
#include "platform/store.h"
#include "render/thing_looks.h"
#include "render/ui_painter.h"
#include "tools/scene_tools.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

std::filesystem::path ScreensDir() {
  auto d = std::filesystem::current_path() / "window-screens";
  std::filesystem::create_directories(d);
  return d;
}

float MeanLuma(const Pixels& p, int x0, int x1, int y0, int y1) {
  float sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto* c = p.at(x, y);
      sum += 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    }
  return sum / static_cast<float>((x1 - x0) * (y1 - y0));
}

// The mean brightness inside a UI image of that name, `inset` pixels in from its edges (UI rectangles
// count down from the top; captured rows count up from the bottom); -1 when no such image is drawn.
float ImageLuma(cw::WindowApp& app, const std::string& name, int inset) {
  const Pixels p = app.Capture();
  for (const UiItem& item : app.ui())
    if (item.object->name() == name && item.kind == UiItem::Kind::kImage) {
      const int x0 = static_cast<int>(item.rect.x) + inset, x1 = static_cast<int>(item.rect.x + item.rect.w) - inset;
      const int top = static_cast<int>(item.rect.y) + inset, bottom = static_cast<int>(item.rect.y + item.rect.h) - inset;
      if (x1 <= x0 || bottom <= top) return -1.0f;
      return MeanLuma(p, x0, x1, p.height - bottom, p.height - top);
    }
  return -1.0f;
}

class WindowScreens : public ::testing::Test {
 protected:
  std::filesystem::path dir = FreshTempDir("window-screens");
  ~WindowScreens() override { std::filesystem::remove_all(dir); }

  PlayOptions Options(const std::string& scene, const std::string& language = "English") {
    PlayOptions o;
    o.run.dataDir = dir / (scene + language);
    o.run.language = language;
    o.scene = scene;
    o.vsync = false;
    o.fixedDt = kDt;
    return o;
  }
  static void Frames(cw::WindowApp& app, int n) {
    for (int i = 0; i < n; ++i) {
      app.Pump();
      app.Step(kDt);
      app.Draw();
      app.Present();
    }
  }
  static std::string Problems(const cw::WindowApp& app) {
    std::string s;
    for (const auto& b : app.paintReport().blank) s += "  blank: " + b + "\n";
    for (const auto& c : app.paintReport().cutOff) s += "  cut off: " + c + "\n";
    return s;
  }
};

TEST_F(WindowScreens, EveryShippedSceneStartsWithEveryPictureDrawn) {
  for (const std::string& scene : ShippedScenes({})) {
    cw::WindowApp app(Options(scene));
    Frames(app, 60);
    WritePng(ScreensDir() / (scene + ".png"), app.Capture());
    EXPECT_EQ(Problems(app), "") << scene;
  }
}

TEST_F(WindowScreens, TheMainMenuFitsTheScreenInEveryLanguage) {
  for (const char* language : {"English", "German", "Japanese", "Russian", "Spanish", "Turkish"}) {
    cw::WindowApp app(Options("main", language));
    Frames(app, 3);
    WritePng(ScreensDir() / (std::string("main-") + language + ".png"), app.Capture());
    EXPECT_EQ(Problems(app), "") << language;
    EXPECT_TRUE(app.fonts().missing.empty()) << language;
  }
}

TEST_F(WindowScreens, APictureTheTableLacksIsAPlaceholderAndReported) {
  WriteFile(dir / "odd.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Odd", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]},
                                                   {"type": "Image", "sprite": "btn_nosuch"}]},
                   {"name": "Bare", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 100]},
                                                   {"type": "Image", "sprite": "button"}]},
                   {"name": "Wide", "components": [{"type": "RectTransform", "anchoredPosition": [900, 0], "sizeDelta": [600, 100]},
                                                   {"type": "Text", "text": "runs off the edge", "fontSize": 60}]}]}]})");
  PlayOptions o = Options("");
  o.sceneFile = (dir / "odd.json").string();
  cw::WindowApp app(o);
  Frames(app, 2);
  const auto& report = app.paintReport();
  ASSERT_EQ(report.blank.size(), 2u) << Problems(app);
  EXPECT_NE(report.blank[0].find("Odd (picture 'btn_nosuch'"), std::string::npos) << report.blank[0];
  EXPECT_NE(report.blank[1].find("Bare (surface 'button'"), std::string::npos) << report.blank[1];
  EXPECT_EQ(report.cutOff, std::vector<std::string>{"Wide"});
  // The placeholder is striped, not one flat colour: sample its middle row.
  const Pixels p = app.Capture();
  const UiItem* odd = nullptr;
  for (const UiItem& item : app.ui())
    if (item.object->name() == "Odd") odd = &item;
  ASSERT_NE(odd, nullptr);
  std::set<int> reds;
  const int y = p.height - 1 - static_cast<int>(odd->rect.y + 10);
  for (int x = static_cast<int>(odd->rect.x) + 2; x < static_cast<int>(odd->rect.x + odd->rect.w) - 2; ++x) reds.insert(p.at(x, y)[0] / 32);
  EXPECT_GE(reds.size(), 2u);
}

TEST_F(WindowScreens, TheChosenModeIsDrawnUnlikeTheOthers) {
  cw::WindowApp app(Options("pregame"));
  Frames(app, 3);
  app.engine().Find("PanelEnemy")->SetActive(false);  // the pursuer is chosen
  Frames(app, 2);
  auto mean = [&](const std::string& name) { return ImageLuma(app, name, 2); };
  // Classic is the mode the screen opens on.
  const float classic = mean("Classic"), ghost = mean("Ghost"), hard = mean("Hard");
  ASSERT_GE(ghost, 0);
  EXPECT_GT(classic, ghost + 40);
  EXPECT_NEAR(ghost, hard, 3);
  WritePng(ScreensDir() / "pregame-chosen.png", app.Capture());
}

// The pursuer sets on the mode screen: the one the preference holds is drawn chosen, and the mark
// follows the preference (its absence counts as the granny alone, as the play scene reads it).
TEST_F(WindowScreens, TheChosenPursuerSetIsDrawnUnlikeTheOther) {
  cw::WindowApp app(Options("pregame"));
  Frames(app, 3);
  auto mean = [&](const std::string& name) { return ImageLuma(app, name, 4); };
  float granny = mean("BtnEnemyGranny"), both = mean("BtnEnemyBoth");
  ASSERT_GE(both, 0);
  EXPECT_GT(granny, both + 40);
  WritePng(ScreensDir() / "pregame-pursuers.png", app.Capture());
  app.engine().prefs().SetInt("enemy", 1);
  Frames(app, 1);
  granny = mean("BtnEnemyGranny");
  both = mean("BtnEnemyBoth");
  EXPECT_GT(both, granny + 40);
}

// Chapter 1 as the player meets it: the granny in the hall as a figure, the hammer at the player's
// feet with its name over it on a plate; a step back out of reach and the name is gone.
TEST_F(WindowScreens, TheGrannyIsAFigureAndTheHammerIsNamedWithinReach) {
  cw::WindowApp app(Options("game"));
  Frames(app, 240);  // past the black of the intro
  Engine& e = app.engine();
  GameObject* player = e.Find("FPSController");
  GameObject* hammer = e.Find("gm_molotok");
  GameObject* granny = nullptr;
  for (GameObject* o : e.scene().AllObjects())
    if (o->name() == "GrandMA" && o->activeInHierarchy()) granny = o;
  ASSERT_TRUE(player && hammer && granny);
  const Vec3 at = hammer->transform().position();
  // In the workshop, looking along it past the hammer to the granny coming from the workbench.
  player->transform().SetPosition({at.x - 2.0f, player->transform().position().y, at.z});
  player->transform().SetEulerAngles({0, 90, 0});
  e.Find("FirstPersonCharacter")->transform().SetLocalEulerAngles({14, 0, 0});
  granny->transform().SetPosition({at.x + 2.2f, at.y - 0.08f, at.z - 0.6f});
  granny->transform().SetEulerAngles({0, 265, 0});
  app.Draw();
  Pixels p = app.Capture();
  WritePng(ScreensDir() / "game-figures.png", p);
  const WorldLabel* name = nullptr;
  for (const WorldLabel& l : app.world().labels)
    if (l.object == hammer) name = &l;
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "Hammer");
  int figure = 0;
  for (const WorldShape& s : app.world().shapes) figure += s.object == granny;
  EXPECT_GE(figure, 8);
  // The plate and its letters: light ink over dark, where the name is.
  const int cx = static_cast<int>(name->screen.x), cy = p.height - 1 - static_cast<int>(name->screen.y);
  auto bright = [&](const Pixels& q) {
    int n = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
      for (int x = cx - 30; x <= cx + 30; ++x) n += q.at(x, y)[0] > 200 && q.at(x, y)[1] > 180;
    return n;
  };
  EXPECT_GT(bright(p), 20);
  player->transform().SetPosition({at.x - kItemNameReach - 0.5f, player->transform().position().y, at.z});
  app.Draw();
  p = app.Capture();
  for (const WorldLabel& l : app.world().labels) EXPECT_NE(l.object, hammer);
  EXPECT_LT(bright(p), 5);
}

// Chapter 2 with both pursuers: the dog stands low before the player, the grandpa tall behind it,
// each where its own transform puts it.
TEST_F(WindowScreens, TheDogIsLowAndTheGrandpaTallWhereTheyStand) {
  PlayOptions o = Options("game2");
  o.run.prefs.emplace_back("enemy", 1);
  cw::WindowApp app(o);
  Frames(app, 60);
  Engine& e = app.engine();
  GameObject *dog = nullptr, *grandpa = nullptr;
  for (GameObject* g : e.scene().AllObjects()) {
    if (!g->activeInHierarchy()) continue;
    if (g->name() == "DogGrandPa") dog = g;
    if (g->name() == "GrandPA") grandpa = g;
  }
  ASSERT_TRUE(dog && grandpa);
  // Before whichever camera is showing (the intro's, at first), on the ground it looks over.
  const Transform& view = Camera::Showing(e)->transform();
  const Vec3 eye = view.position(), ahead = Normalized(view.forward() * Vec3(1, 0, 1));
  const Vec3 side{ahead.z, 0, -ahead.x};
  auto ground = [&](Vec3 p) {
    RaycastHit hit;
    EXPECT_TRUE(e.physics().Raycast(p + Vec3(0, 3, 0), {0, -1, 0}, 20, hit));
    return Vec3(p.x, hit.point.y, p.z);
  };
  const Vec3 dogAt = ground(eye + ahead * 6.5f + side * 0.9f), grandpaAt = ground(eye + ahead * 8.0f - side * 0.9f);
  dog->transform().SetPosition(dogAt);
  grandpa->transform().SetPosition(grandpaAt);
  const float facing = glm::degrees(std::atan2(-ahead.x, -ahead.z));
  dog->transform().SetEulerAngles({0, facing + 40, 0});
  grandpa->transform().SetEulerAngles({0, facing, 0});
  app.Draw();
  WritePng(ScreensDir() / "game2-figures.png", app.Capture());
  auto top = [&](const GameObject* who, float floor) {
    float y = -1e9f;
    int n = 0;
    for (const WorldShape& s : app.world().shapes)
      if (s.object == who) {
        y = std::max(y, s.model[3][1] - floor);
        ++n;
      }
    EXPECT_GE(n, 8) << who->name();
    return y;
  };
  EXPECT_LT(top(dog, dogAt.y), 1.1f);
  EXPECT_GT(top(grandpa, grandpaAt.y), 1.6f);
}

// A wall in front of the eye with a lamp before its left half: the left is lit, the right stays
// dark; the lamp's colour (which the pulsing light drives) is what lights it.
TEST_F(WindowScreens, TheWorldIsLitByItsLampsAndDarkWithout) {
  WriteFile(dir / "lamp.json", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Wall", "position": [0, 1.5, 6], "components": [{"type": "BoxCollider", "size": [20, 6, 0.2], "navigation": true}]},
    {"name": "Lamp", "position": [-3, 1.5, 4.5], "components": [{"type": "Light", "color": [1, 0.8, 0.6], "intensity": 1.5, "range": 4}]}]})");
  PlayOptions o = Options("");
  o.sceneFile = (dir / "lamp.json").string();
  cw::WindowApp app(o);
  Frames(app, 2);
  Pixels p = app.Capture();
  const int w = p.width, h = p.height;
  const float lit = MeanLuma(p, w / 8, w / 3, h / 3, 2 * h / 3), dark = MeanLuma(p, 2 * w / 3, 7 * w / 8, h / 3, 2 * h / 3);
  EXPECT_GT(lit, 45) << dark;
  EXPECT_LT(dark, 30) << lit;
  app.engine().Find("Lamp")->GetComponent<Light>()->color = {0, 0, 0, 1};
  Frames(app, 1);
  p = app.Capture();
  EXPECT_LT(MeanLuma(p, w / 8, w / 3, h / 3, 2 * h / 3), 30);
}

// The world is baked with the lamps where they stood, each half of the wall knowing the lamps that
// reached it; a lamp that then moves lights the half it now reaches and no longer the one it left,
// and one that appears lights its half too.
TEST_F(WindowScreens, ALampThatMovesAfterTheBakeLightsWhereItIs) {
  WriteFile(dir / "lamps.json", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "WallLeft", "position": [-5, 1.5, 6], "components": [{"type": "BoxCollider", "size": [10, 6, 0.2], "navigation": true}]},
    {"name": "WallRight", "position": [5, 1.5, 6], "components": [{"type": "BoxCollider", "size": [10, 6, 0.2], "navigation": true}]},
    {"name": "Lamp", "position": [-3.5, 1.5, 4.5], "components": [{"type": "Light", "color": [1, 0.8, 0.6], "intensity": 2, "range": 3.5}]},
    {"name": "Late", "active": false, "position": [3.5, 1.5, 4.5], "components": [{"type": "Light", "color": [1, 0.8, 0.6], "intensity": 2, "range": 3.5}]}]})");
  PlayOptions o = Options("");
  o.sceneFile = (dir / "lamps.json").string();
  cw::WindowApp app(o);
  Frames(app, 2);
  auto sides = [&] {
    const Pixels p = app.Capture();
    const int w = p.width, h = p.height;
    return std::pair{MeanLuma(p, w / 8, w / 3, h / 3, 2 * h / 3), MeanLuma(p, 2 * w / 3, 7 * w / 8, h / 3, 2 * h / 3)};
  };
  auto [left, right] = sides();
  EXPECT_GT(left, 45);
  EXPECT_LT(right, 30);
  app.engine().Find("Lamp")->transform().SetPosition({3.5f, 1.5f, 4.5f});
  Frames(app, 1);
  std::tie(left, right) = sides();
  EXPECT_LT(left, 30);
  EXPECT_GT(right, 45);
  app.engine().Find("Lamp")->transform().SetPosition({30, 1.5f, 4.5f});
  app.engine().scene().FindIncludingInactive("Late")->SetActive(true);
  Frames(app, 1);
  std::tie(left, right) = sides();
  EXPECT_LT(left, 30);
  EXPECT_GT(right, 45);
}

// Curtains closing over the world (a scene's start): the world is drawn only in the rows between
// them, and there it is as it would be without them.
TEST_F(WindowScreens, TheWorldBetweenTheCurtainsIsAsWithoutThem) {
  WriteFile(dir / "curtains.json", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Wall", "position": [0, 1.5, 6], "components": [{"type": "BoxCollider", "size": [20, 6, 0.2], "navigation": true}]},
    {"name": "Lamp", "position": [-1, 1.5, 4.5], "components": [{"type": "Light", "color": [1, 0.8, 0.6], "intensity": 1.5, "range": 5}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "CurtainTop", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 300], "pivot": [0.5, 1]},
                                            {"type": "Image", "sprite": "", "color": [0, 0, 0, 1]}]},
      {"name": "CurtainBottom", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 300], "pivot": [0.5, 0]},
                                               {"type": "Image", "sprite": "", "color": [0, 0, 0, 1]}]}]}]})");
  PlayOptions o = Options("");
  o.sceneFile = (dir / "curtains.json").string();
  cw::WindowApp app(o);
  Frames(app, 2);
  const Pixels closing = app.Capture();
  const int w = closing.width, h = closing.height;
  const UiRows open = OpenRows(app.ui(), {static_cast<float>(w), static_cast<float>(h)});
  ASSERT_GT(open.top - open.bottom, 60) << "the curtains leave a band open";
  ASSERT_LT(open.top - open.bottom, h - 200);
  EXPECT_LT(MeanLuma(closing, 0, w, 0, static_cast<int>(open.bottom) - 2), 1);
  app.engine().Find("CurtainTop")->SetActive(false);
  app.engine().Find("CurtainBottom")->SetActive(false);
  app.Draw();
  const Pixels bare = app.Capture();
  int differing = 0;
  for (int y = static_cast<int>(open.bottom) + 1; y < static_cast<int>(open.top) - 1; ++y)
    for (int x = 0; x < w; ++x)
      differing += std::memcmp(closing.at(x, y), bare.at(x, y), 3) != 0;
  EXPECT_EQ(differing, 0);
  EXPECT_GT(MeanLuma(bare, w / 3, 2 * w / 3, static_cast<int>(open.bottom), static_cast<int>(open.top)), 20);
}

// Adverts as the SDK stand-in answers them: the banner a strip at the top centre, a full-screen
// advert covering the game with a close button after adShowSeconds that closes it through
// Dismiss, the rewarded one's reward given on that close.
TEST_F(WindowScreens, AdvertsAreDrawnAndThePlayerClosesThem) {
  PlayOptions o = Options("demo");
  o.run.settings = {{"adLoadSeconds", "0"}, {"adShowSeconds", "1"}};
  cw::WindowApp app(o);
  Engine& e = app.engine();
  std::vector<AdEventKind> got;
  auto make = [&](AdFormat format) {
    auto a = std::make_unique<Advert>(AdServices{e.journal(), e.settings()}, format, "unit");
    a->onEvent = [&got](const AdEvent& ev) { got.push_back(ev.kind); };
    a->Load({e.frameCount(), e.time()});
    return a;
  };
  auto step = [&](std::vector<Advert*> ads, int n) {
    for (int i = 0; i < n; ++i) {
      Frames(app, 1);
      for (Advert* a : ads) a->Poll({e.frameCount(), e.time()});
    }
  };
  auto banner = make(AdFormat::Banner);
  auto rewarded = make(AdFormat::Rewarded);
  step({banner.get(), rewarded.get()}, 2);
  banner->Show({e.frameCount(), e.time()});
  step({banner.get()}, 2);
  Pixels p = app.Capture();
  EXPECT_GT(MeanLuma(p, p.width / 2 - 60, p.width / 2 + 60, 2, 20), 150);  // the strip, at the top
  EXPECT_FALSE(app.advertShown());

  rewarded->Show({e.frameCount(), e.time()});
  step({rewarded.get()}, 2);
  EXPECT_TRUE(app.advertShown());
  p = app.Capture();
  EXPECT_GT(MeanLuma(p, 0, p.width, p.height / 2, p.height / 2 + 10), 150);  // it covers the game
  const UiRect close = app.AdvertCloseButton();
  auto click = [&](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = static_cast<int>(close.x + close.w / 2);
    ev.button.y = static_cast<int>(app.drawableSize().y - (close.y + close.h / 2));
    SDL_PushEvent(&ev);
  };
  // Too early: the press reaches neither the advert nor the game.
  click(SDL_MOUSEBUTTONDOWN);
  click(SDL_MOUSEBUTTONUP);
  step({rewarded.get()}, 3);
  EXPECT_TRUE(rewarded->showing());
  EXPECT_EQ(e.input().touchCount(), 0);
  step({rewarded.get()}, 60);  // past adShowSeconds
  WritePng(ScreensDir() / "advert-rewarded.png", app.Capture());
  click(SDL_MOUSEBUTTONDOWN);
  click(SDL_MOUSEBUTTONUP);
  step({rewarded.get()}, 3);
  EXPECT_FALSE(rewarded->showing());
  EXPECT_FALSE(app.advertShown());
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2], AdEventKind::Rewarded);
  EXPECT_EQ(got.back(), AdEventKind::Dismissed);
}

}  // namespace
}  // namespace cw::test
