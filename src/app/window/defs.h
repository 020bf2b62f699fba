// The art package's plain-text definitions: animation sets (a sprite sheet cut into frames for eight
// directions) and tilesets (a sheet cut into numbered tiles). Pure parsing, no SDL, so tests read them.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A definition file that cannot be read; the message names the file, the line and what is wrong.
struct DefsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A rectangle of the sheet and the point in it that stands on the object's ground position.
struct SheetCell {
  int x = 0, y = 0, w = 0, h = 0;
  int offsetX = 0, offsetY = 0;
};

enum class Playback { Looped, PlayOnce, BackForth };

constexpr int kDirections = 8;

struct Animation {
  int frames = 0;
  int durationMs = 0;  // of one pass through the frames
  Playback playback = Playback::Looped;
  std::vector<SheetCell> cells;  // frames x kDirections, frame-major; w == 0 where the file gave none

  // The frame shown `seconds` after the animation started.
  int frameAt(double seconds) const;
  const SheetCell* cell(int frame, int direction) const;
  // True once a play-once animation has shown its last frame for its share of time.
  bool finishedAt(double seconds) const { return playback == Playback::PlayOnce && seconds * 1000 >= durationMs; }
};

struct AnimationSet {
  std::string image;  // the sheet, relative to the package's data folder
  std::map<std::string, Animation> animations;
  const Animation* find(const std::string& name) const;
};

struct Tileset {
  std::string image;
  std::map<int, SheetCell> tiles;
};

// `source` names the text in messages (usually its file).
AnimationSet parseAnimationSet(const std::string& text, const std::string& source);
Tileset parseTileset(const std::string& text, const std::string& source);
// Reads a whole file; throws DefsError when it cannot be read.
std::string readDefsFile(const std::string& path);

}  // namespace app
