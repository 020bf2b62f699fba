// The art and sound catalogue: the shipped one names only files the package has; faults name their entry.
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL_image.h>

#include "app/window/catalogue.h"
#include "app/window/defs.h"

namespace {

// Checks the catalogue from two sides: the shipped one against the files on disk, and small broken
// ones against the messages they must give. For the shipped one each reference is followed to its
// end: a theme or model names a definition file, which is parsed for the picture it names, and
// that picture must exist too. loadCatalogue takes a path and parseCatalogue takes the text
// itself; both give a result that tests as false on a fault and describe the fault in the error
// string.
TEST(WindowCatalogue, TheShippedCatalogueNamesOnlyArtAndSoundsThePackageHas) {
  std::string error;
  auto c = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
  ASSERT_TRUE(c) << error;
  // Art and sound names in the catalogue are relative to this folder, so they are checked through
  // exists().
  std::filesystem::path art = c->artDir;
  auto exists = [&](const std::string& f) { return std::filesystem::exists(art / f); };
  // A copy, so that the ground can be added under a made-up name and pass through the same checks
  // as the themes.
  std::map<std::string, app::Theme> themes = c->themes;
  themes["(ground)"] = c->ground;
  for (auto& [name, t] : themes) {
    SCOPED_TRACE("theme " + name);
    app::Tileset ground = app::parseTileset(app::readDefsFile((art / t.tileset).string()), t.tileset);
    EXPECT_TRUE(exists(ground.image)) << ground.image;
    EXPECT_FALSE(t.tiles.empty());
    // Tiles and edges are numbers into the tileset, so a number it does not define would have no
    // picture. Edges may be empty, tiles may not.
    for (int n : t.tiles) EXPECT_TRUE(ground.tiles.count(n)) << "ground tile " << n;
    for (int n : t.edges) EXPECT_TRUE(ground.tiles.count(n)) << "edge tile " << n;
    // Both sounds are optional; an empty name means none and is not looked up.
    for (auto* f : {&t.music, &t.ambient}) {
      if (!f->empty()) {
        EXPECT_TRUE(exists(*f)) << *f;
      }
    }
  }
  EXPECT_TRUE(c->fightMusic.empty() || exists(c->fightMusic)) << c->fightMusic;
  for (auto& [name, m] : c->models) {
    SCOPED_TRACE("model " + name);
    for (auto& layer : m.layers) {
      // readDefsFile and parseAnimationSet throw on a missing or damaged file, which fails the
      // test at this model.
      app::AnimationSet set = app::parseAnimationSet(app::readDefsFile((art / layer).string()), layer);
      EXPECT_TRUE(exists(set.image)) << set.image;
      // Every other state falls back on the idle one, which each layer must have.
      std::string idle = m.animation.empty() ? c->animationFor("idle") : m.animation;
      EXPECT_TRUE(set.find(idle)) << layer << " has no " << idle << " animation";
    }
    for (auto& [item, file] : m.held) EXPECT_TRUE(exists(file)) << item << ": " << file;
    for (auto& [state, file] : m.sounds) EXPECT_TRUE(exists(file)) << state << ": " << file;
    for (auto& file : m.steps) EXPECT_TRUE(exists(file)) << "step " << file;
    // A tile below zero marks a model that is not drawn from a tile, and its tileset is then not
    // read.
    if (m.tile >= 0) {
      EXPECT_TRUE(app::parseTileset(app::readDefsFile((art / m.tileset).string()), m.tileset).tiles.count(m.tile)) << m.tile;
    }
  }
  // Sprites without a picture are drawn from a shape and have no file to check.
  for (auto& [name, s] : c->sprites)
    if (!s.image.empty()) {
      EXPECT_TRUE(exists(s.image)) << "sprite " << name;
      // A rect or a frame's borders past the picture's edge would draw from nothing.
      SDL_Surface* pic = IMG_Load((art / s.image).string().c_str());
      // Fatal, since the size of the picture is read from pic right below.
      ASSERT_NE(pic, nullptr) << "sprite " << name << ": " << IMG_GetError();
      // A width of zero means that no rect was given, and the whole picture counts. The height
      // follows the same test on s.w, so the two always come from the same source.
      int w = s.w > 0 ? s.w : pic->w, h = s.w > 0 ? s.h : pic->h;
      EXPECT_LE(s.x + w, pic->w) << "sprite " << name;
      EXPECT_LE(s.y + h, pic->h) << "sprite " << name;
      // Strictly less, so that at least one column is left between the borders: with a width of
      // 10, borders of 5 and 5 fail and 5 and 4 pass.
      EXPECT_LT(s.sliceLeft + s.sliceRight, w) << "sprite " << name;
      EXPECT_LT(s.sliceTop + s.sliceBottom, h) << "sprite " << name;
      SDL_FreeSurface(pic);
    }
  // Font files are checked as they stand, without the art folder in front.
  for (auto& [name, f] : c->fonts) EXPECT_TRUE(std::filesystem::exists(f.file)) << "font " << name << ": " << f.file;
  for (auto* table : {&c->sounds, &c->music})
    for (auto& [clip, file] : *table) EXPECT_TRUE(exists(file)) << "clip " << clip << ": " << file;
}

TEST(WindowCatalogue, FaultsNameTheEntry) {
  // The message is only a part of the expected error, so wording around it may change without
  // breaking a case.
  struct Case {
    std::string text, message;
  };
  // Most cases hold one fault, and the message gives the path to it, such as models.a.stride. A
  // model must have exactly one source: {} has none, horse with a tile has two. A state may not
  // name a missing model, nor the model that has the states. The slice [5, 1, 5, 1] takes 5 + 5 of
  // a rect 10 wide and leaves 0. An entry like size is refused where the model has no use for it,
  // not ignored.
  const Case cases[] = {
      {"[1, 2]", "cat.json: the catalogue must be an object"},
      {"{\"models\": {\"a\": {\"shape\": \"cloud\"}}}", "models.a.shape: unknown shape \"cloud\""},
      {"{\"models\": {\"a\": {\"shape\": \"horse\", \"tile\": 3, \"tileset\": \"t\"}}}", "models.a needs exactly one of layers, tile, shape or theme"},
      {"{\"models\": {\"a\": {}}}", "models.a needs exactly one of layers, tile, shape or theme"},
      {"{\"models\": {\"a\": {\"theme\": \"moon\"}}}", "models.a.theme names the unknown theme \"moon\""},
      {"{\"models\": {\"a\": {\"shape\": \"gate\", \"states\": {\"open\": \"b\"}}}}", "models.a.states.open names \"b\""},
      {"{\"models\": {\"a\": {\"shape\": \"gate\", \"states\": {\"open\": \"a\"}}}}", "which is no model to draw or has states itself"},
      {"{\"models\": {\"a\": {\"layers\": [\"x.txt\"], \"facing\": 9}}}", "models.a.facing must be a direction from 0 to 7"},
      {"{\"models\": {\"a\": {\"layers\": [\"x.txt\"], \"stride\": 0}}}", "models.a.stride must be above zero"},
      {"{\"themes\": {\"snow\": {\"tiles\": 3}}}", "themes.snow.tiles must be a list of tile numbers"},
      {"{\"themes\": {\"snow\": {\"sky\": 3}}}", "themes.snow.sky: unknown entry"},
      {"{\"models\": {\"a\": {\"tile\": 3}}}", "models.a names a tile without its tileset"},
      {"{\"models\": {\"a\": {\"shape\": \"flag\", \"colour\": [1, 0]}}}", "models.a.colour must be [r, g, b] or [r, g, b, a]"},
      {"{\"models\": {\"a\": {\"shape\": \"flag\", \"size\": 2}}}", "models.a.size: unknown entry"},
      {"{\"models\": {\"a\": {\"layers\": [\"x.txt\"], \"rides\": \"b\"}}}", "models.a.rides: unknown entry"},
      {"{\"byTag\": {\"Player\": \"nobody\"}}", "byTag.Player names the unknown model \"nobody\""},
      {"{\"sounds\": {\"click\": 3}}", "sounds.click must be a text"},
      {"{\"ground\": {\"tiles\": [1, \"x\"]}}", "ground.tiles must be a list of tile numbers"},
      {"{\"ground\": {\"zoom\": 0}}", "must be above zero"},
      {"{\"sprites\": {\"s\": {\"rect\": [0, 0, 0, 4]}}}", "sprites.s.rect must be [x, y, w, h]"},
      {"{\"models\": ", "cat.json: "},
      {"{\"sprites\": {\"s\": {\"rect\": [0, 0, 10, 10], \"slice\": [5, 1, 5, 1]}}}", "sprites.s.slice leaves nothing"},
      {"{\"sprites\": {\"s\": {\"slice\": [1, -1, 1, 1]}}}", "sprites.s.slice must be [left, top, right, bottom]"},
      {"{\"sprites\": {\"s\": {\"shape\": \"star\"}}}", "sprites.s.shape: unknown shape \"star\""},
      {"{\"sprites\": {\"s\": {\"shape\": \"disc\", \"image\": \"a.png\"}}}", "sprites.s needs a picture or a shape"},
      {"{\"fonts\": {\"title\": {\"italic\": true}}}", "fonts.title names no file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::parseCatalogue(c.text, "cat.json", error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  // A missing file is reported through the error string like any other fault, not thrown.
  EXPECT_FALSE(app::loadCatalogue("no/such/catalogue.json", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(WindowCatalogue, StatesMapToThePackagesAnimationNames) {
  std::string error;
  // "cat.json" is only the name for messages; the catalogue is the text in the first argument.
  auto c = app::parseCatalogue("{\"states\": {\"idle\": \"stance\"}}", "cat.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->animationFor("idle"), "stance");
  EXPECT_EQ(c->animationFor("run"), "run") << "an unmapped state keeps its name";
}

}  // namespace
