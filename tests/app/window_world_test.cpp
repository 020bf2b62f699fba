// The window's world on a software renderer, with the shipped catalogue and the art package: a
// rider and his horse each drawn once and in order, a seated rider cut at the saddle, nothing
// hiding the warrior, the place an object names, and the sounds the world makes as it moves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/window/parts.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "kits/minimap/minimap.h"

namespace {

struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
  bool lit(int x, int y) const {
    Uint8 r, g, b;
    SDL_GetRGB(at(x, y), surface->format, &r, &g, &b);
    return r + g + b > 30;
  }
  int count(int x0, int y0, int x1, int y1, const std::function<bool(int, int)>& pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(720, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(1280, x1); ++x) n += pred(x, y);
    return n;
  }
};

// The shipped catalogue on a black field (no ground), so that every lit pixel is something drawn.
struct World {
  eng::Engine engine;
  Offscreen screen;
  std::unique_ptr<app::Catalogue> catalogue;
  std::unique_ptr<app::WorldPainter> painter;
  World() {
    std::string error;
    auto c = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
    EXPECT_TRUE(c) << error;
    if (!c) c.emplace();
    catalogue = std::make_unique<app::Catalogue>(*c);
    catalogue->ground.tiles.clear();
    for (auto& [name, t] : catalogue->themes) t.tiles.clear();
    painter = std::make_unique<app::WorldPainter>(screen.renderer, engine.log(), *catalogue);
  }
  eng::GameObject* put(const std::string& name, const std::string& model, eng::Vec3 at, const std::string& tag = "Untagged") {
    eng::GameObject* o = engine.createObject(name);
    o->setTag(tag);
    o->setWorldPosition(at);
    o->addComponent<eng::Renderer>()->model = model;
    return o;
  }
  void draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.runFrames(1);
      screen.clear();
      painter->draw(engine, app::View::fit(1280, 720));
    }
  }
  SDL_FPoint where(const eng::GameObject* o) const { return painter->toScreen(o->worldPosition()); }
  float metre() const { return painter->pixelsPerMetre(); }
  // What the last draw left on screen, to compare one picture with another.
  std::vector<Uint32> pixels() const {
    auto* px = static_cast<const Uint32*>(screen.surface->pixels);
    return {px, px + screen.surface->h * (screen.surface->pitch / 4)};
  }
};

bool artInstalled() {
  std::string error;
  auto c = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
  if (!c) return false;
  SDL_RWops* file = SDL_RWFromFile((c->artDir + "/tilesetdefs/tileset_grassland.txt").c_str(), "rb");
  if (file) SDL_RWclose(file);
  return file != nullptr;
}

#define NEEDS_ART() \
  if (!artInstalled()) GTEST_SKIP() << "the art package (flare-game) is not installed"

TEST(WindowWorld, TheRiderOfAHorseLevelOnFootStandsWithoutAHorseUnderHim) {
  NEEDS_ART();
  World w;
  eng::GameObject* rider = w.put("Warrior", "warrior_mounted", {0, 0, 0}, "Player");
  w.draw();
  SDL_FPoint at = w.where(rider);
  float m = w.metre();
  // Beside his figure, where a horse's head and neck, or its rump and tail, would show: nothing.
  auto lit = [&](int x, int y) { return w.screen.lit(x, y); };
  EXPECT_LT(w.screen.count(at.x + 0.5f * m, at.y - 2.1f * m, at.x + 1.3f * m, at.y - 1.4f * m, lit), 10) << "a head";
  EXPECT_LT(w.screen.count(at.x - 1.1f * m, at.y - 1.4f * m, at.x - 0.4f * m, at.y - 0.7f * m, lit), 10) << "a rump";
  EXPECT_GT(w.screen.count(at.x - 0.45f * m, at.y - 2 * m, at.x + 0.45f * m, at.y, lit), 300)
      << "the warrior himself";
}

TEST(WindowWorld, AMountedRiderSitsInTheSaddleDrawnAfterHisHorse) {
  NEEDS_ART();
  World w;
  eng::GameObject* horse = w.put("Horse", "horse_brown", {0, 0, 0});
  eng::GameObject* rider = w.put("Warrior", "warrior_mounted", {0, 1.2f, 0}, "Player");
  rider->getComponent<eng::Renderer>()->animationState = "ride";
  w.draw();
  const auto& shown = w.painter->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].get(), horse) << "the horse first: the rider sits on it, not under it";
  EXPECT_EQ(shown[1].get(), rider);

  // Alone, the seated rider shows nothing of himself below the saddle.
  World alone;
  eng::GameObject* seated = alone.put("Warrior", "warrior_mounted", {0, 1.2f, 0}, "Player");
  seated->getComponent<eng::Renderer>()->animationState = "ride";
  alone.draw();
  SDL_FPoint seat = alone.where(seated);
  float m = alone.metre();
  auto lit = [&](int x, int y) { return alone.screen.lit(x, y); };
  EXPECT_EQ(alone.screen.count(seat.x - m, seat.y + 2, seat.x + m, seat.y + 1.5f * m, lit), 0) << "his legs are behind the horse";
  EXPECT_GT(alone.screen.count(seat.x - m, seat.y - 1.6f * m, seat.x + m, seat.y, lit), 300) << "his body above the saddle";

  // A blow from the saddle: he sits on through it, and so does one first seen striking up there.
  for (bool seenRiding : {true, false}) {
    SCOPED_TRACE(seenRiding ? "after riding" : "first seen striking");
    World w;
    eng::GameObject* striking = w.put("Warrior", "warrior_mounted", {0, 1.2f, 0}, "Player");
    auto* r = striking->getComponent<eng::Renderer>();
    if (seenRiding) r->animationState = "ride", w.draw();
    r->animationState = "attack";
    w.draw(3);
    SDL_FPoint up = w.where(striking);
    float k = w.metre();
    auto on = [&](int x, int y) { return w.screen.lit(x, y); };
    EXPECT_EQ(w.screen.count(up.x - k, up.y + 2, up.x + k, up.y + 1.5f * k, on), 0) << "no legs below the saddle";
  }
}

TEST(WindowWorld, WhatStandsInFrontOfTheWarriorTurnsSeeThroughOverHim) {
  NEEDS_ART();
  // The same house one tile in front of the warrior (lower on screen), with and without him.
  auto draw = [](bool withWarrior, std::vector<Uint32>& pixels, SDL_FPoint& at, float& m) {
    World w;
    eng::GameObject* me = w.put("Warrior", "warrior", {0, 0, 0}, withWarrior ? "Player" : "Untagged");
    if (!withWarrior) me->setActive(false);
    w.put("House", "house", {1.5f, 0, -1.5f});
    w.draw();
    at = w.where(me);
    m = w.metre();
    pixels = w.pixels();
  };
  std::vector<Uint32> with, without;
  SDL_FPoint at{};
  float m = 0;
  draw(true, with, at, m);
  draw(false, without, at, m);
  int differ = 0, house = 0;
  for (int y = static_cast<int>(at.y - 1.8f * m); y < at.y; ++y)
    for (int x = static_cast<int>(at.x - 0.3f * m); x < at.x + 0.3f * m; ++x) {
      differ += with[y * 1280 + x] != without[y * 1280 + x];
      house += (without[y * 1280 + x] & 0xffffff) != 0;
    }
  ASSERT_GT(house, 200) << "the house covers where the warrior stands";
  EXPECT_GT(differ, house / 2) << "through the house, the warrior shows";
}

// A wall in front of a fighter: see-through where it covers a living one near enough to engage the
// warrior, solid over one far off or dead, so that a bandit behind the pass's stones is seen.
TEST(WindowWorld, AWallTurnsSeeThroughOverALivingFighterNearTheWarrior) {
  NEEDS_ART();
  struct Case {
    const char* what;
    eng::Vec3 enemy;
    float health;
    const char* state;
    bool shows;
  };
  const Case cases[] = {
      {"near and alive", {-3, 0, 3}, 1, "idle", true},
      {"beyond the fight's reach", {-8, 0, 8}, 1, "idle", false},
      {"dead", {-3, 0, 3}, -1, "die", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](bool withEnemy, std::vector<Uint32>& pixels, SDL_FPoint& at, float& m) {
      World w;
      w.put("Warrior", "warrior", {0, 0, 0}, "Player");
      eng::GameObject* enemy = w.put("Bandit", "swordsman", c.enemy);
      auto* look = enemy->getComponent<eng::Renderer>();
      look->health = c.health;
      look->animationState = c.state;
      if (!withEnemy) enemy->setActive(false);
      w.put("Wall", "stone_wall", c.enemy + eng::Vec3{1, 0, -1});  // a little lower on screen: in front
      w.draw();
      at = w.where(enemy);
      m = w.metre();
      pixels = w.pixels();
    };
    std::vector<Uint32> with, without;
    SDL_FPoint at{};
    float m = 0;
    draw(true, with, at, m);
    draw(false, without, at, m);
    int differ = 0, wall = 0;
    for (int y = static_cast<int>(at.y - 1.5f * m); y < at.y - 0.3f * m; ++y)
      for (int x = static_cast<int>(at.x - 0.3f * m); x < at.x + 0.3f * m; ++x) {
        differ += with[y * 1280 + x] != without[y * 1280 + x];
        wall += (without[y * 1280 + x] & 0xffffff) != 0;
      }
    ASSERT_GT(wall, 200) << "the wall covers where the fighter stands";
    if (c.shows) EXPECT_GT(differ, wall / 2) << "through the wall, the fighter shows";
    else EXPECT_LT(differ, wall / 10) << "the wall stays solid";
  }
}

TEST(WindowWorld, AnObjectOfAPlaceSetsTheGroundMusicAndAmbientSound) {
  World w;
  EXPECT_EQ(w.painter->place().music, w.catalogue->ground.music) << "no place named: the default ground";
  eng::GameObject* cave = w.put("Place", "place_cave", {0, 0, 0});
  w.draw();
  EXPECT_EQ(w.painter->place().tileset, w.catalogue->themes.at("cave").tileset);
  EXPECT_EQ(w.painter->place().music, w.catalogue->themes.at("cave").music);
  EXPECT_TRUE(w.painter->shown().empty()) << "a place is not drawn as a thing";
  cave->setActive(false);
  w.draw();
  EXPECT_EQ(w.painter->place().music, w.catalogue->ground.music);
}

TEST(WindowWorld, ACharacterIsHeardAsItsStateBeginsAndStepsWhileItRuns) {
  World w;
  eng::GameObject* enemy = w.put("Goblin", "swordsman", {1, 0, 1});
  w.put("Warrior", "warrior", {0, 0, 0}, "Player");
  const app::ModelArt& goblin = *w.catalogue->model("swordsman");
  w.draw();
  EXPECT_TRUE(w.painter->heard().empty()) << "standing, it makes no sound";
  enemy->getComponent<eng::Renderer>()->animationState = "hit";
  w.draw();
  ASSERT_EQ(w.painter->heard().size(), 1u);
  EXPECT_EQ(w.painter->heard()[0], goblin.sounds.at("hit"));
  w.draw();
  EXPECT_TRUE(w.painter->heard().empty()) << "once, as the state begins";
  EXPECT_TRUE(w.painter->fighting()) << "a fighter struck near the warrior";

  eng::GameObject* me = w.engine.tagged("Player").front();
  const app::ModelArt& warrior = *w.catalogue->model("warrior");
  int steps = 0;
  for (int i = 0; i < 30; ++i) {  // a second of running
    me->setWorldPosition(me->worldPosition() + eng::Vec3{0.15f, 0, 0});
    w.draw();
    for (auto& f : w.painter->heard()) steps += std::find(warrior.steps.begin(), warrior.steps.end(), f) != warrior.steps.end();
  }
  EXPECT_NEAR(steps, 1 / warrior.stride, 1.5) << "a step each stride";

  enemy->setWorldPosition({40, 0, 40});
  enemy->getComponent<eng::Renderer>()->animationState = "die";
  w.draw();
  EXPECT_TRUE(w.painter->heard().empty()) << "too far from the camera to be heard";
}

// The warrior's blow is seen and heard as it begins, whether or not it meets anyone: no one stands
// near him here.
TEST(WindowWorld, TheWarriorsSwingAndShotAreSeenAndHeardWithNobodyInReach) {
  NEEDS_ART();
  for (const char* state : {"attack", "shoot"}) {
    SCOPED_TRACE(state);
    World w;
    eng::GameObject* me = w.put("Warrior", "warrior", {0, 0, 0}, "Player");
    w.draw(3);
    std::vector<Uint32> standing = w.pixels();
    me->getComponent<eng::Renderer>()->animationState = state;
    w.draw();
    ASSERT_EQ(w.painter->heard().size(), 1u);
    EXPECT_EQ(w.painter->heard()[0], w.catalogue->model("warrior")->sounds.at(state));
    w.draw(3);  // a tenth of a second into the blow
    int changed = 0;
    for (int i = 0; i < 1280 * 720; ++i) changed += standing[i] != static_cast<const Uint32*>(w.screen.surface->pixels)[i];
    EXPECT_GT(changed, 200) << "the figure moves through the blow";
  }
}

// The package's weapons are thin dark lines, lost against the ground at the view's size: what a
// fighter holds shows pale-rimmed, and a blow leaves a pale arc in front of him for a moment.
TEST(WindowWorld, AWeaponInHandAndTheSweepOfABlowShow) {
  NEEDS_ART();
  struct Shot {
    int hand, sweep;  // pale pixels on his figure, and beside it where a blow sweeps
  };
  auto shoot = [](std::vector<std::string> held, const char* state, int frames, const char* model = "warrior") {
    World w;
    eng::GameObject* me = w.put("Warrior", model, {0, 0, 0}, "Player");
    me->getComponent<eng::Renderer>()->held = std::move(held);
    w.draw();
    me->getComponent<eng::Renderer>()->animationState = state;
    w.draw(frames);
    SDL_FPoint at = w.where(me);
    float m = w.metre();
    auto pale = [&](int x, int y) {
      Uint8 r, g, b;
      SDL_GetRGB(w.screen.at(x, y), w.screen.surface->format, &r, &g, &b);
      return r > 150 && g > 150 && b > 120;
    };
    // The arc reaches out beyond his figure on the side he faces.
    auto beside = [&](float from, float to) { return w.screen.count(at.x + from * m, at.y - 1.2f * m, at.x + to * m, at.y, pale); };
    return Shot{w.screen.count(at.x - 0.5f * m, at.y - 2 * m, at.x + 0.5f * m, at.y, pale), beside(-1.2f, -0.45f) + beside(0.45f, 1.2f)};
  };
  Shot bare = shoot({}, "idle", 1), armed = shoot({"short sword"}, "idle", 1);
  EXPECT_GT(armed.hand, bare.hand + 15) << "the sword in his hand";
  // The rider of a horse level draws what he holds too, and nothing he does not.
  EXPECT_GT(shoot({"short sword"}, "idle", 1, "warrior_mounted").hand, shoot({}, "idle", 1, "warrior_mounted").hand + 15);
  for (bool sword : {true, false}) {
    SCOPED_TRACE(sword ? "a sword" : "a fist");
    std::vector<std::string> held;
    if (sword) held = {"short sword"};
    // A fifth of a second into the blow, and a second after it began.
    Shot blow = shoot(held, "attack", 6), after = shoot(held, "attack", 30);
    EXPECT_GT(blow.sweep, after.sweep + 50) << "the arc of the blow";
  }
}

// What is taken by stepping on it (a chest, a banner whose picture is a child of the object taken)
// shows its trigger's footprint on the ground, edged, until it can no longer be taken; seen from the
// slant, a tall picture alone hid how near the warrior had to come.
TEST(WindowWorld, WhatIsTakenByStepShowsItsTriggerOnTheGround) {
  NEEDS_ART();
  struct Case {
    const char* model;
    bool child;  // the picture on a child of the object with the trigger
  };
  for (Case c : {Case{"chest", false}, Case{"flag", true}, Case{"house", false}}) {
    SCOPED_TRACE(c.model);
    auto edge = [&](bool takeable) {
      World w;
      eng::GameObject* o = w.engine.createObject("Thing");
      auto* box = o->addComponent<eng::BoxCollider>();
      box->isTrigger = true;
      box->size = {2, 2, 2};
      box->setEnabled(takeable);
      eng::GameObject* drawn = c.child ? w.engine.createObject("Look", o) : o;
      drawn->addComponent<eng::Renderer>()->model = c.model;
      w.draw();
      SDL_FPoint at = w.where(o);
      float m = w.metre();
      // The footprint's left and right corners lie a box's diagonal either side on the ground.
      auto pale = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(w.screen.at(x, y), w.screen.surface->format, &r, &g, &b);
        return r > 150 && g > 130 && b < 150 && b > 60;
      };
      return w.screen.count(at.x - 2.3f * m, at.y - 0.3f * m, at.x - 1.6f * m, at.y + 0.3f * m, pale) +
             w.screen.count(at.x + 1.6f * m, at.y - 0.3f * m, at.x + 2.3f * m, at.y + 0.3f * m, pale);
    };
    if (std::string(c.model) == "house") {
      EXPECT_EQ(edge(true), 0) << "only what the catalogue marks";
      continue;
    }
    EXPECT_GT(edge(true), 20) << "the footprint's corners";
    EXPECT_EQ(edge(false), 0) << "taken: no mark";
  }
}

TEST(WindowWorld, AFadingBodyIsDrawnAsFaintAsItsOpacity) {
  NEEDS_ART();
  auto brightness = [](float opacity, bool switchedOff = false) {
    World w;
    eng::GameObject* body = w.put("Goblin", "swordsman", {0, 0, 0}, "Enemy");
    body->getComponent<eng::Renderer>()->opacity = opacity;
    body->getComponent<eng::Renderer>()->setEnabled(!switchedOff);
    w.draw();
    long sum = 0;
    for (int y = 200; y < 400; ++y)
      for (int x = 540; x < 740; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(w.screen.at(x, y), w.screen.surface->format, &r, &g, &b);
        sum += r + g + b;
      }
    return sum;
  };
  long solid = brightness(1), faint = brightness(0.25f), gone = brightness(0);
  EXPECT_GT(solid, 0);
  EXPECT_LT(faint, solid / 2);
  EXPECT_GT(faint, 0);
  EXPECT_EQ(gone, 0) << "faded away";
  // Once faded, the body's renderer is switched off: its tag must not stand in and draw it standing again.
  EXPECT_EQ(brightness(0, true), 0) << "a faded body drawn again by its tag";
}

TEST(WindowWorld, ADoorOpenedIsSeenSwungOnItsHingeAndHeard) {
  World w;
  eng::GameObject* door = w.put("Leaf", "door", {0, 0, 0});
  door->addComponent<eng::BoxCollider>()->size = {4, 3, 0.6f};
  w.draw();
  std::vector<Uint32> closed = w.pixels();
  door->getComponent<eng::Renderer>()->animationState = "open";
  w.draw();
  int changed = 0;
  for (int i = 0; i < 1280 * 720; ++i) changed += closed[i] != static_cast<const Uint32*>(w.screen.surface->pixels)[i];
  EXPECT_GT(changed, 2000) << "the leaf stands across the passage no more";
  ASSERT_EQ(w.painter->heard().size(), 1u);
  EXPECT_EQ(w.painter->heard()[0], w.catalogue->model("door")->sounds.at("open"));
}

// The current goal is marked where it stands: a gold arrow over it and a ring at its foot, drawn
// over the night's shade, so that a gate between walls reads as the way out.
TEST(WindowWorld, TheCurrentGoalIsMarkedOverItWhereItStands) {
  struct Shot {
    std::vector<Uint32> pixels;
    int arrow = 0;  // gold pixels over the gate
    SDL_FPoint at{};
    float m = 0;
  };
  auto shoot = [](bool goal, bool night) {
    World w;
    SDL_SetRenderDrawBlendMode(w.screen.renderer, SDL_BLENDMODE_BLEND);  // as the window draws its night
    if (night) w.put("Place", "place_night", {0, 0, 0});
    eng::GameObject* gate = w.put("Leaf", "door", {0, 0, 0});
    gate->addComponent<eng::BoxCollider>()->size = {4, 3, 0.6f};
    gate->getComponent<eng::Renderer>()->pointedAt = goal;
    w.draw();
    Shot s;
    s.at = w.where(gate);
    s.m = w.metre();
    s.arrow = w.screen.count(s.at.x - s.m, s.at.y - 4.5f * s.m, s.at.x + s.m, s.at.y - 2.5f * s.m, [&](int x, int y) {
      Uint8 r, g, b;
      SDL_GetRGB(w.screen.at(x, y), w.screen.surface->format, &r, &g, &b);
      return r > 200 && g > 140 && b < 90;
    });
    s.pixels = w.pixels();
    return s;
  };
  for (bool night : {false, true}) {
    SCOPED_TRACE(night ? "at night" : "by day");
    Shot goal = shoot(true, night), plain = shoot(false, night);
    EXPECT_GT(goal.arrow, 100) << "an arrow over the goal";
    EXPECT_EQ(plain.arrow, 0) << "nothing marks what is not the goal";
    int ring = 0;  // at its foot, in front of the gate
    for (int y = static_cast<int>(goal.at.y + 0.3f * goal.m); y < goal.at.y + 1.5f * goal.m; ++y)
      for (int x = static_cast<int>(goal.at.x - 3 * goal.m); x < goal.at.x + 3 * goal.m; ++x)
        ring += goal.pixels[y * 1280 + x] != plain.pixels[y * 1280 + x];
    EXPECT_GT(ring, 200) << "a ring at its foot";
  }
}

// The level scene's minimap, as shipped: its own up when no view turns it.
float shippedMinimapUp() {
  std::ifstream in(std::string(WARRIOR_CONTENT_DIR) + "/scenes/StoryOne_Levels.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& o) -> const nlohmann::json* {
    if (o.contains("components"))
      for (const auto& c : o["components"])
        if (c.value("type", "") == "MinimapMap") return &c;
    if (o.contains("children"))
      for (const auto& ch : o["children"])
        if (const nlohmann::json* c = find(ch)) return c;
    return nullptr;
  };
  for (const auto& o : scene["objects"])
    if (const nlohmann::json* c = find(o)) return c->value("upYaw", 0.0f);
  ADD_FAILURE() << "the level scene has no minimap";
  return 0;
}

// The minimap is the ground the window draws, seen from straight above: what lies up, down, left or
// right of the warrior on the screen lies so on the map, and each way between once the view's
// foreshortening (tiles twice as wide as high) is undone; dragging the view, which turns the
// camera but not the drawing, turns neither.
TEST(WindowWorld, TheMinimapAgreesWithTheDrawnView) {
  World w;
  eng::GameObject* warrior = w.put("Warrior", "warrior", {30, 0, -12}, w.catalogue->followTag);
  eng::GameObject* camera = w.engine.createObject("Camera");
  camera->setLocalRotation({10, 73, 0});  // turned by the player's drag
  auto* map = w.engine.createObject("Map")->addComponent<kits::MinimapMap>();
  map->upYaw = shippedMinimapUp();
  map->radius = 100;
  map->SetFollowTarget(warrior);
  for (int deg = 0; deg < 360; deg += 30) {
    float a = static_cast<float>(deg) * 3.14159265f / 180;
    eng::GameObject* o = w.engine.createObject("Around" + std::to_string(deg));
    o->setWorldPosition(warrior->worldPosition() + eng::Vec3{10 * std::sin(a), 0, 10 * std::cos(a)});
    o->addComponent<kits::MinimapItem>()->ShowItem();
  }
  w.draw(30);  // the camera settles on the warrior
  SDL_FPoint centre = w.where(warrior);
  auto icons = map->visibleIcons();
  ASSERT_EQ(icons.size(), 12u);
  for (const auto& icon : icons) {
    SDL_FPoint p = w.where(icon.item->gameObject());
    float drawn = std::atan2(-(p.y - centre.y) * 2, p.x - centre.x);
    float mapped = std::atan2(icon.offset.z, icon.offset.x);
    float off = std::remainder(drawn - mapped, 6.2831853f) * 57.29578f;
    EXPECT_NEAR(off, 0, 0.5) << icon.item->gameObject()->name;
  }
}

// A pool in a place whose tileset has water is drawn from the water tiles, a level below the ground,
// the lips of its far bank drawn over its edge; in a place without, it is our own shape.
TEST(WindowWorld, WaterIsDrawnFromThePlacesTilesWhereItHasThem) {
  NEEDS_ART();
  struct Shot {
    std::vector<Uint32> pixels;
    SDL_FPoint centre, farEdge;
  };
  auto shoot = [](bool water, bool banks) {
    World w;
    w.catalogue->ground.tiles = {16};  // grass under all
    if (!water) w.catalogue->ground.water.clear();
    if (!banks) w.catalogue->ground.banks.clear();
    w.put("Warrior", "warrior", {0, 0, 0}, w.catalogue->followTag);
    eng::GameObject* pool = w.put("River", "water", {0, 0, 9});
    pool->addComponent<eng::BoxCollider>()->size = {9, 2, 9};
    w.draw();
    Shot s;
    s.pixels = w.pixels();
    s.centre = w.where(pool);
    s.farEdge = w.painter->toScreen({0, 0, 13.5f});  // the middle of its up-right side
    return s;
  };
  auto blue = [](const Shot& s, SDL_FPoint p) { return (s.pixels[static_cast<int>(p.y) * 1280 + static_cast<int>(p.x)] >> 16) & 0xff; };
  Shot tiled = shoot(true, true), bare = shoot(true, false), shape = shoot(false, false);
  EXPECT_LT(blue(tiled, tiled.centre), 90u) << "the tileset's dark water";
  EXPECT_GT(blue(shape, shape.centre), 110u) << "our own blue";
  int lip = 0;
  for (int y = static_cast<int>(tiled.farEdge.y) - 12; y < static_cast<int>(tiled.farEdge.y) + 12; ++y)
    for (int x = static_cast<int>(tiled.farEdge.x) - 20; x < static_cast<int>(tiled.farEdge.x) + 20; ++x)
      lip += tiled.pixels[y * 1280 + x] != bare.pixels[y * 1280 + x];
  EXPECT_GT(lip, 200) << "the bank's lip over the far edge";
}

}  // namespace
