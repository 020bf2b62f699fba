// The art and sound catalogue: the shipped one names only files the package has; faults name their entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/catalogue.h"
#include "app/window/defs.h"

namespace {

TEST(WindowCatalogue, TheShippedCatalogueNamesOnlyArtAndSoundsThePackageHas) {
  std::string error;
  auto c = app::loadCatalogue(std::string(WARRIOR_CONTENT_DIR) + "/art/catalogue.json", error);
  ASSERT_TRUE(c) << error;
  std::filesystem::path art = c->artDir;
  auto exists = [&](const std::string& f) { return std::filesystem::exists(art / f); };
  app::Tileset ground = app::parseTileset(app::readDefsFile((art / c->groundTileset).string()), c->groundTileset);
  for (int t : c->groundTiles) EXPECT_TRUE(ground.tiles.count(t)) << "ground tile " << t;
  for (int t : c->edgeTiles) EXPECT_TRUE(ground.tiles.count(t)) << "edge tile " << t;
  for (auto& [name, m] : c->models) {
    SCOPED_TRACE("model " + name);
    for (auto& layer : m.layers) {
      app::AnimationSet set = app::parseAnimationSet(app::readDefsFile((art / layer).string()), layer);
      EXPECT_TRUE(exists(set.image)) << set.image;
      // Every other state falls back on the idle one, which each layer must have.
      EXPECT_TRUE(set.find(c->animationFor("idle"))) << layer << " has no idle animation";
    }
    for (auto& [item, file] : m.held) EXPECT_TRUE(exists(file)) << item << ": " << file;
    if (m.tile >= 0) {
      EXPECT_TRUE(app::parseTileset(app::readDefsFile((art / m.tileset).string()), m.tileset).tiles.count(m.tile)) << m.tile;
    }
  }
  for (auto& [name, s] : c->sprites)
    if (!s.image.empty()) {
      EXPECT_TRUE(exists(s.image)) << "sprite " << name;
    }
  for (auto* table : {&c->sounds, &c->music})
    for (auto& [clip, file] : *table) EXPECT_TRUE(exists(file)) << "clip " << clip << ": " << file;
}

TEST(WindowCatalogue, FaultsNameTheEntry) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"[1, 2]", "cat.json: the catalogue must be an object"},
      {"{\"models\": {\"a\": {\"shape\": \"cloud\"}}}", "models.a.shape: unknown shape \"cloud\""},
      {"{\"models\": {\"a\": {\"shape\": \"horse\", \"tile\": 3, \"tileset\": \"t\"}}}", "models.a needs exactly one of layers, tile or shape"},
      {"{\"models\": {\"a\": {}}}", "models.a needs exactly one of layers, tile or shape"},
      {"{\"models\": {\"a\": {\"tile\": 3}}}", "models.a names a tile without its tileset"},
      {"{\"models\": {\"a\": {\"shape\": \"flag\", \"colour\": [1, 0]}}}", "models.a.colour must be [r, g, b] or [r, g, b, a]"},
      {"{\"models\": {\"a\": {\"shape\": \"flag\", \"size\": 2}}}", "models.a.size: unknown entry"},
      {"{\"models\": {\"a\": {\"layers\": [\"x.txt\"], \"rides\": \"b\"}}}", "models.a.rides names \"b\", which is no model"},
      {"{\"byTag\": {\"Player\": \"nobody\"}}", "byTag.Player names the unknown model \"nobody\""},
      {"{\"sounds\": {\"click\": 3}}", "sounds.click must be a text"},
      {"{\"ground\": {\"tiles\": [1, \"x\"]}}", "ground.tiles must be a list of tile numbers"},
      {"{\"ground\": {\"zoom\": 0}}", "must be above zero"},
      {"{\"sprites\": {\"s\": {\"rect\": [0, 0, 0, 4]}}}", "sprites.s.rect must be [x, y, w, h]"},
      {"{\"models\": ", "cat.json: "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::parseCatalogue(c.text, "cat.json", error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(app::loadCatalogue("no/such/catalogue.json", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(WindowCatalogue, StatesMapToThePackagesAnimationNames) {
  std::string error;
  auto c = app::parseCatalogue("{\"states\": {\"idle\": \"stance\"}}", "cat.json", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->animationFor("idle"), "stance");
  EXPECT_EQ(c->animationFor("run"), "run") << "an unmapped state keeps its name";
}

}  // namespace
