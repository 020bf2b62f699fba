// Reading the art package's animation and tileset definitions: `key=value` lines, `[name]` sections.
#include "app/window/defs.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// The place in the text being read, shared by readLines, which counts, and the value readers,
// which report. It keeps only a reference to the source name, so it must not outlive that string.
struct LineReader {
  const std::string& source;
  int line = 0;
  // Never returns, so callers need no branch after a failed check.
  [[noreturn]] void fail(const std::string& what) const {
    throw DefsError(source + ":" + std::to_string(line) + ": " + what);
  }
};

// Strips \r too, so files with Windows line ends read the same. The test for npos covers blank
// text, on which substr would throw.
std::string trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

int toInt(const std::string& s, const LineReader& r, const std::string& what) {
  int v = 0;
  std::string t = trim(s);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars stops at the first character that is no digit and still reports success, so the end
  // has to be compared: "12px" stops after 12 and is refused. Numbers too large for an int are
  // refused through `ec`.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) r.fail(what + " is not a whole number: \"" + t + "\"");
  return v;
}

std::vector<int> toInts(const std::string& value, size_t count, const LineReader& r, const std::string& what) {
  std::vector<int> out;
  std::stringstream ss(value);
  std::string part;
  while (std::getline(ss, part, ',')) out.push_back(toInt(part, r, what));
  // Callers index the result without further checks, so the count must be exact here.
  if (out.size() != count)
    r.fail(what + " needs " + std::to_string(count) + " numbers, not " + std::to_string(out.size()));
  return out;
}

// "800ms" or "1s"; a bare number counts as milliseconds.
int toMilliseconds(const std::string& value, const LineReader& r) {
  std::string v = trim(value);
  // "ms" has to be tried before "s": "800ms" ends with both, and the second test would hand "800m"
  // to toInt, which refuses it.
  if (v.size() > 2 && v.ends_with("ms")) return toInt(v.substr(0, v.size() - 2), r, "duration");
  if (v.size() > 1 && v.ends_with("s")) return toInt(v.substr(0, v.size() - 1), r, "duration") * 1000;
  return toInt(v, r, "duration");
}

// Takes six numbers starting at `from`; the caller must have made sure that they are there.
SheetCell toCell(const std::vector<int>& n, size_t from, const LineReader& r) {
  SheetCell c{n[from], n[from + 1], n[from + 2], n[from + 3], n[from + 4], n[from + 5]};
  // The width above zero matters beyond this check: Animation::cell takes a width of 0 as a cell
  // that no line filled.
  if (c.x < 0 || c.y < 0 || c.w <= 0 || c.h <= 0) r.fail("a frame needs a place in the sheet and a size above zero");
  return c;
}

// Calls `entry(key, value)` for each `key=value` line and `section(name)` for each `[name]` line.
template <class Section, class Entry>
void readLines(const std::string& text, LineReader& r, Section section, Entry entry) {
  std::stringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    // Counted before the line is looked at, so the first line is 1 and a fault raised inside a
    // callback names the line being read.
    ++r.line;
    std::string l = trim(raw);
    if (l.empty() || l[0] == '#') continue;
    if (l.front() == '[') {
      if (l.back() != ']' || l.size() < 3) r.fail("a section line needs [name]");
      section(l.substr(1, l.size() - 2));
      continue;
    }
    // Only the first = divides, so a value may contain more of them.
    size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0) r.fail("expected key=value, not \"" + l + "\"");
    entry(trim(l.substr(0, eq)), trim(l.substr(eq + 1)));
  }
}

}  // namespace

int Animation::frameAt(double seconds) const {
  // Also keeps the divisions below from dividing by zero: with one frame the BackForth period
  // would be 0.
  if (frames <= 1 || durationMs <= 0) return 0;
  double step = static_cast<double>(durationMs) / frames;
  // With 4 frames in 800 ms a step is 200 ms, so 1.3 s gives step 6. PlayOnce then stays at frame
  // 3 and Looped shows 6 % 4 = 2. BackForth has a period of 6 (0 1 2 3 2 1) and is back at 0; step
  // 5 shows 6 - 5 = 1. The end frames are not shown twice in a row.
  long long i = static_cast<long long>(std::floor(std::max(0.0, seconds) * 1000 / step));
  switch (playback) {
    case Playback::PlayOnce: return static_cast<int>(std::min<long long>(i, frames - 1));
    case Playback::Looped: return static_cast<int>(i % frames);
    case Playback::BackForth: {
      long long period = 2LL * (frames - 1);
      long long k = i % period;
      return static_cast<int>(k < frames ? k : period - k);
    }
  }
  return 0;
}

// Cells lie frame by frame, all directions of one frame together. Null means out of range or no
// picture for that pair, so callers must test for it.
const SheetCell* Animation::cell(int frame, int direction) const {
  if (frame < 0 || frame >= frames || direction < 0 || direction >= kDirections) return nullptr;
  const SheetCell& c = cells[static_cast<size_t>(frame * kDirections + direction)];
  return c.w > 0 ? &c : nullptr;
}

const Animation* AnimationSet::find(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

AnimationSet parseAnimationSet(const std::string& text, const std::string& source) {
  AnimationSet set;
  LineReader r{source};
  Animation* current = nullptr;
  std::string currentName;
  std::vector<std::pair<std::vector<int>, int>> pending;  // frame lines, with their line numbers
  // Frame lines may come before the frame count; a section is checked once it is complete.
  auto finish = [&]() {
    // The first section header has no section before it to complete.
    if (!current) return;
    if (current->frames <= 0) r.fail("[" + currentName + "] has no frame count above zero");
    if (pending.empty()) r.fail("[" + currentName + "] has no frame lines");
    current->cells.assign(static_cast<size_t>(current->frames * kDirections), SheetCell{});
    // The reader's line is borrowed so that a fault in a stored frame line names that line and not
    // the one where the section ended. It is put back because readLines goes on counting from it.
    int endLine = r.line;
    for (auto& [n, line] : pending) {
      r.line = line;
      if (n[0] < 0 || n[0] >= current->frames) r.fail("frame " + std::to_string(n[0]) + " is past the frame count");
      if (n[1] < 0 || n[1] >= kDirections) r.fail("direction " + std::to_string(n[1]) + " is not 0 to 7");
      current->cells[static_cast<size_t>(n[0] * kDirections + n[1])] = toCell(n, 2, r);
    }
    r.line = endLine;
    pending.clear();
  };
  readLines(text, r,
            [&](const std::string& name) {
              // Must come before the name and pointer move on, as it checks the section that just
              // ended.
              finish();
              currentName = name;
              current = &set.animations[name];
            },
            [&](const std::string& key, const std::string& value) {
              if (key == "image") {
                if (value.empty()) r.fail("image names no file");
                set.image = value;
                return;
              }
              if (!current) return;  // other settings before the first section are not ours
              if (key == "frames") current->frames = toInt(value, r, "frames");
              else if (key == "duration") current->durationMs = toMilliseconds(value, r);
              else if (key == "type") {
                if (value == "looped") current->playback = Playback::Looped;
                else if (value == "play_once") current->playback = Playback::PlayOnce;
                else if (value == "back_forth") current->playback = Playback::BackForth;
                else r.fail("unknown animation type \"" + value + "\"");
              } else if (key == "frame") pending.emplace_back(toInts(value, 8, r, "frame"), r.line);
              // Blending, colour and the active frame do not change what is drawn here.
            });
  // No header follows the last section, so it is completed here.
  finish();
  if (set.image.empty()) r.fail("no image= line names the sprite sheet");
  if (set.animations.empty()) r.fail("no [animation] section");
  return set;
}

// Sections mean nothing here, and keys other than img and tile are passed over.
Tileset parseTileset(const std::string& text, const std::string& source) {
  Tileset t;
  LineReader r{source};
  readLines(text, r, [&](const std::string&) {},
            [&](const std::string& key, const std::string& value) {
              if (key == "img") {
                if (value.empty()) r.fail("img names no file");
                t.image = value;
              } else if (key == "tile") {
                auto n = toInts(value, 7, r, "tile");
                // emplace leaves an existing tile alone and says so, which is how a repeated
                // number shows.
                if (!t.tiles.emplace(n[0], toCell(n, 1, r)).second) r.fail("tile " + std::to_string(n[0]) + " is defined twice");
              }
              // Animated tiles show their first picture.
            });
  if (t.image.empty()) r.fail("no img= line names the tile sheet");
  if (t.tiles.empty()) r.fail("no tile= lines");
  return t;
}

// Reports failure by throwing DefsError, like the parsers above, so a caller can handle reading
// and parsing in one place.
std::string readDefsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DefsError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace app
