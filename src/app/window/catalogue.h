// The window's art and sound catalogue (content/art/catalogue.json): which pictures a model name
// stands for and which sound file a clip name plays. Pure data, read without SDL.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace app {

// How a model is drawn: layered animation sets (a body, then what it wears and holds), one tile of
// a tileset, or, where the package has no art, a shape of our own; or a place (`theme`), which is
// not drawn itself but sets the ground, music and ambient sound while its object is shown.
struct ModelArt {
  std::vector<std::string> layers;          // animation definition files, drawn in this order
  std::map<std::string, std::string> held;  // equipped item name -> its animation file, drawn last
  std::string animation;                    // one animation whatever the state (an effect's)
  int facing = -1;                          // a fixed direction of the layers, 0..7; -1: as it moves
  std::string tileset;                      // tile definition file, with `tile`
  int tile = -1;
  std::string shape;  // "horse", "flag", "gate", "door", "chest", "glow", "hazard", "water", "wall", "arrow", "wheel"
  eng::Color colour{0.6f, 0.5f, 0.35f, 1};
  std::string theme;  // the place this model stands for: a key of the catalogue's themes
  float scale = 1;  // on top of the world's zoom
  float turn = 0;   // degrees a gate or door is drawn turned from its object (a door swung open)
  bool healthBar = false;
  bool flat = false;  // lies on the ground, under whatever stands on it (a bridge's planks)
  bool mark = false;  // taken by stepping on it: its trigger's footprint shows on the ground
  std::map<std::string, std::string> looks;   // animation state -> the model drawn instead (a gate open)
  std::map<std::string, std::string> sounds;  // animation state -> sound file heard as it begins
  std::vector<std::string> steps;             // sound files heard in turn while it runs
  float stride = 0.35f;                       // seconds between two steps
};

// A place's ground tiles and what is heard there.
struct Theme {
  std::string tileset;
  std::vector<int> tiles;
  std::vector<int> edges;  // sprinkled among the tiles for variety
  // Water from the tileset where a water shape lies (none: the shape of our own), and the lips of
  // its banks: the land's edge over water down-right of it, down-left, both, and straight down only.
  std::vector<int> water;
  std::vector<int> banks;
  std::string music;       // the place's music, played while a music clip plays; empty: the clip's
  std::string ambient;     // a sound looped while world sounds are on (wind, cave drips)
  eng::Color shade{0, 0, 0, 0};  // laid over the world (the dark of a night); alpha 0: none
};

// One filled polygon of a picture of our own: points as fractions of the rect (x, y, x, y, ...), in
// its own colour, or in the image's colour where `tinted` (the part a skin paints).
struct VectorPart {
  std::vector<float> points;
  eng::Color colour;
  bool tinted = false;
};

// A UI sprite or minimap icon: a rectangle of a package picture, or a round mark of a colour.
// A framed picture (buttons, dialogs) is cut in nine by `slice` (its border widths in the picture's
// pixels, drawn `sliceScale` times as large on the canvas), so that its corners keep their shape
// however the rect is scaled. A sprite named NAME.pressed, NAME.hover or NAME.disabled beside NAME
// is how a selectable with that image looks in that state.
struct SpriteArt {
  std::string image;
  int x = 0, y = 0, w = 0, h = 0;  // w == 0: the whole picture
  eng::Color colour;
  int sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
  float sliceScale = 1;
  bool cover = false;  // fills its rect keeping the picture's shape, cut at the sides (backgrounds)
  std::string shape;   // without a picture: "disc", a round thumb button of the colour
  std::vector<VectorPart> parts;  // without a picture: a drawing of our own (the snipers' rifles)
  bool sliced() const { return sliceLeft + sliceTop + sliceRight + sliceBottom > 0; }
};

// A font of the system's font packages, drawn slanted where asked.
struct FontArt {
  std::string file;
  bool italic = false;
};

struct Catalogue {
  std::string artDir;  // the package's data folder; definition and sound paths are relative to it
  Theme ground;  // the place where no object names one
  std::map<std::string, Theme> themes;
  float tileMetres = 1.5f;
  float zoom = 1.5f;
  std::string followTag = "Player";
  // The game's camera: the stick steers relative to its yaw, which the drawn view does not show.
  std::string viewTag = "MainCamera";
  std::map<std::string, std::string> states;  // animation state -> the package's animation name
  std::map<std::string, ModelArt> models;
  // The animation files some model holds in hand: weapons, drawn rimmed wherever they show (also as
  // a model's own layer, the rider's sword), since the package draws them too thin to see.
  std::set<std::string> heldLayers;
  // Until every scene object carries its renderer, objects with these tags take this model.
  std::map<std::string, std::string> byTag;
  std::map<std::string, SpriteArt> sprites;
  std::map<std::string, std::string> sounds;  // clip -> sound file
  std::map<std::string, std::string> music;   // clip -> music file, looped while its source plays
  std::string fightMusic;  // played instead while a fighter near the followed object strikes
  // The world's own sounds (steps, hits, ambient loops) are heard while an active source holds
  // this clip, so that the scene's sound switch governs them as it does its other sources.
  std::string worldClip = "world";
  // A character in this animation state sits: drawn `seatDrop` metres lower, cut off below the
  // point it stands on (a rider in the saddle, his legs behind the horse).
  std::string seatState = "ride";
  float seatDrop = 0.6f;
  std::map<std::string, FontArt> fonts;       // a text's font name -> how it is drawn

  const ModelArt* model(const std::string& name) const;
  const SpriteArt* sprite(const std::string& name) const;
  const Theme* theme(const std::string& name) const;
  // The package's animation for a state; the state itself when the catalogue does not map it.
  std::string animationFor(const std::string& state) const;
};

// Reads the catalogue; on a fault returns nothing and says why in `error` (file and entry).
std::optional<Catalogue> parseCatalogue(const std::string& text, const std::string& source, std::string& error);
std::optional<Catalogue> loadCatalogue(const std::string& file, std::string& error);

}  // namespace app
