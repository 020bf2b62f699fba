// The window's art and sound catalogue (content/art/catalogue.json): which pictures a model name
// stands for and which sound file a clip name plays. Pure data, read without SDL.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace app {

// How a model is drawn: layered animation sets (a body, then what it wears and holds), one tile of
// a tileset, or, where the package has no art, a shape of our own.
struct ModelArt {
  std::vector<std::string> layers;          // animation definition files, drawn in this order
  std::map<std::string, std::string> held;  // equipped item name -> its animation file, drawn last
  std::string tileset;                      // tile definition file, with `tile`
  int tile = -1;
  std::string shape;  // "horse", "flag", "gate", "door", "chest", "glow", "hazard", "water", "wall", "arrow"
  eng::Color colour{0.6f, 0.5f, 0.35f, 1};
  std::string rides;  // a model drawn under this one, the rider raised onto it (the mounted warrior)
  float scale = 1;  // on top of the world's zoom
  bool healthBar = false;
};

// A UI sprite or minimap icon: a rectangle of a package picture, or a round mark of a colour.
struct SpriteArt {
  std::string image;
  int x = 0, y = 0, w = 0, h = 0;  // w == 0: the whole picture
  eng::Color colour;
};

struct Catalogue {
  std::string artDir;  // the package's data folder; definition and sound paths are relative to it
  std::string groundTileset;
  std::vector<int> groundTiles;
  std::vector<int> edgeTiles;  // sprinkled among the ground tiles for variety
  float tileMetres = 1.5f;
  float zoom = 1.5f;
  std::string followTag = "Player";
  std::map<std::string, std::string> states;  // animation state -> the package's animation name
  std::map<std::string, ModelArt> models;
  // Until every scene object carries its renderer, objects with these tags take this model.
  std::map<std::string, std::string> byTag;
  std::map<std::string, SpriteArt> sprites;
  std::map<std::string, std::string> sounds;  // clip -> sound file
  std::map<std::string, std::string> music;   // clip -> music file, looped while its source plays

  const ModelArt* model(const std::string& name) const;
  const SpriteArt* sprite(const std::string& name) const;
  // The package's animation for a state; the state itself when the catalogue does not map it.
  std::string animationFor(const std::string& state) const;
};

// Reads the catalogue; on a fault returns nothing and says why in `error` (file and entry).
std::optional<Catalogue> parseCatalogue(const std::string& text, const std::string& source, std::string& error);
std::optional<Catalogue> loadCatalogue(const std::string& file, std::string& error);

}  // namespace app
