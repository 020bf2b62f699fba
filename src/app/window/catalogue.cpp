// Reading the art and sound catalogue: a JSON file checked whole, so a mistake names its entry.
#include "app/window/catalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app {

namespace {

using nlohmann::json;

// Carries the message of a refused entry out of the nested readers. They all sit beneath
// parseCatalogue, which catches it as a std::exception and turns it into the `error` text, so it
// does not leave parseCatalogue.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Null means that the key is absent, which leaves a default standing. A key written as JSON null
// still yields a pointer, and the type check of its reader then refuses it. The pointer leads into
// `obj` and must not outlive it.
const json* member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

std::string text(const json& v, const std::string& where) {
  if (!v.is_string()) throw Fault(where + " must be a text");
  return v.get<std::string>();
}

// An absent key gives an empty map, so each of these tables is optional. `at` is the path of the
// enclosing entry and serves the messages only: with at "models.gate" and key "states", a bad
// value under "open" is reported as "models.gate.states.open must be a text".
std::map<std::string, std::string> textMap(const json& obj, const char* key, const std::string& at = "") {
  std::map<std::string, std::string> out;
  const json* m = member(obj, key);
  if (!m) return out;
  std::string where = at.empty() ? key : at + "." + key;
  if (!m->is_object()) throw Fault(where + " must be an object");
  for (auto& [k, v] : m->items()) out[k] = text(v, where + "." + k);
  return out;
}

// Takes a list of any length, an empty one too. Callers that give each position a meaning (banks,
// rect, slice) must check the size themselves before they index it.
std::vector<int> intList(const json& v, const std::string& where) {
  if (!v.is_array()) throw Fault(where + " must be a list of tile numbers");
  std::vector<int> out;
  for (auto& n : v) {
    if (!n.is_number_integer()) throw Fault(where + " must be a list of tile numbers");
    out.push_back(n.get<int>());
  }
  return out;
}

// Whole numbers pass as well, so "scale": 2 is as good as 2.0. Ranges are the caller's business.
float number(const json& v, const std::string& where) {
  if (!v.is_number()) throw Fault(where + " must be a number");
  return v.get<float>();
}

// Declared ahead because readModel needs it before its definition below.
eng::Color colourOf(const json& v, const std::string& where);

// The shape names a model may use. A name not listed here is refused while reading, so a new shape
// has to be added here before a catalogue can name it.
const std::vector<std::string> kShapes = {"horse", "flag", "gate", "door", "chest", "glow", "hazard", "water", "wall", "arrow", "wheel", "marker"};

// Starts from the defaults of ModelArt and overwrites what the entry names. An unknown key is a
// fault, so a misspelt one cannot pass silently as a default. Names of other models and themes are
// not looked up here, since those may not have been read yet; parseCatalogue does that at its end.
ModelArt readModel(const std::string& name, const json& m) {
  std::string at = "models." + name;
  if (!m.is_object()) throw Fault(at + " must be an object");
  ModelArt art;
  for (auto& [key, v] : m.items()) {
    std::string where = at + "." + key;
    if (key == "layers") {
      if (!v.is_array()) throw Fault(where + " must be a list of animation files");
      for (auto& l : v) art.layers.push_back(text(l, where));
    } else if (key == "held") {
      if (!v.is_object()) throw Fault(where + " must map item names to animation files");
      for (auto& [item, file] : v.items()) art.held[item] = text(file, where + "." + item);
    } else if (key == "animation") art.animation = text(v, where);
    else if (key == "facing") {
      if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 7) throw Fault(where + " must be a direction from 0 to 7");
      art.facing = v.get<int>();
    } else if (key == "theme") art.theme = text(v, where);
    else if (key == "states") art.looks = textMap(m, "states", at);
    else if (key == "sounds") art.sounds = textMap(m, "sounds", at);
    else if (key == "steps") {
      if (!v.is_array()) throw Fault(where + " must be a list of sound files");
      for (auto& f : v) art.steps.push_back(text(f, where));
    } else if (key == "stride") {
      art.stride = number(v, where);
      if (art.stride <= 0) throw Fault(where + " must be above zero");
    } else if (key == "tileset") art.tileset = text(v, where);
    else if (key == "tile") {
      if (!v.is_number_integer()) throw Fault(where + " must be a tile number");
      art.tile = v.get<int>();
    } else if (key == "shape") {
      art.shape = text(v, where);
      if (std::find(kShapes.begin(), kShapes.end(), art.shape) == kShapes.end()) throw Fault(where + ": unknown shape \"" + art.shape + "\"");
    } else if (key == "colour") {
      art.colour = colourOf(v, where);
    } else if (key == "scale") art.scale = number(v, where);
    else if (key == "turn") art.turn = number(v, where);
    else if (key == "healthBar" || key == "flat" || key == "mark") {
      // The three switches share one type check; the conditional below picks the field that takes
      // the value.
      if (!v.is_boolean()) throw Fault(where + " must be true or false");
      (key == "flat" ? art.flat : key == "mark" ? art.mark : art.healthBar) = v.get<bool>();
    } else throw Fault(where + ": unknown entry");
  }
  // Each bracket adds 1 for a way of drawing that is present, and the sum must be 1. Layers
  // together with a shape make 2 and are refused; an entry with nothing but a scale makes 0 and is
  // refused too. `held` and `animation` do not count, so they cannot stand in for layers.
  int kinds = (!art.layers.empty()) + (art.tile >= 0) + (!art.shape.empty()) + (!art.theme.empty());
  if (kinds != 1) throw Fault(at + " needs exactly one of layers, tile, shape or theme");
  // A tile number means something only within its tileset. The reverse, a tileset without a tile,
  // is caught by the count above unless another kind is given.
  if (art.tile >= 0 && art.tileset.empty()) throw Fault(at + " names a tile without its tileset");
  return art;
}

eng::Color colourOf(const json& v, const std::string& where) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw Fault(where + " must be [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so a list of three is opaque: [0.5, 0, 0] becomes 0.5, 0, 0, 1.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) c[i] = number(v[i], where);
  return {c[0], c[1], c[2], c[3]};
}

// `t` comes by value, filled with what the entry inherits: nothing for the ground, a copy of the
// ground for a named theme. Keys that are present replace whole fields, so a theme's `tiles` list
// takes the place of the ground's and is not added to it.
Theme readTheme(const json& g, const std::string& at, Theme t) {
  if (!g.is_object()) throw Fault(at + " must be an object");
  // Water and bank tiles are numbers of a tileset: another tileset does not take the ground's.
  if (g.contains("tileset")) t.water.clear(), t.banks.clear();
  // The inherited water and banks have to be cleared before this loop, not at the `tileset` key
  // inside it: the library hands out keys in alphabetical order, so `banks` is read before
  // `tileset` and would be wiped again. `metres` and `zoom` are let through because parseCatalogue
  // reads them from the ground itself; they belong to the whole catalogue, not to one theme.
  for (auto& [key, v] : g.items()) {
    std::string where = at + "." + key;
    if (key == "tileset") t.tileset = text(v, where);
    else if (key == "tiles") t.tiles = intList(v, where);
    else if (key == "edges") t.edges = intList(v, where);
    else if (key == "water") t.water = intList(v, where);
    else if (key == "banks") {
      t.banks = intList(v, where);
      // The four are told apart by position alone, so a shorter or longer list has no meaning.
      if (t.banks.size() != 4) throw Fault(where + " must name four tiles: down-right, down-left, both, down");
    }
    else if (key == "music") t.music = text(v, where);
    else if (key == "ambient") t.ambient = text(v, where);
    else if (key == "shade") t.shade = colourOf(v, where);
    else if (key != "metres" && key != "zoom") throw Fault(where + ": unknown entry");
  }
  return t;
}

// Works like readModel: defaults first, then key by key, then the checks that need several fields
// at once. Those must wait until after the loop, because `slice` and `rect` may come in either
// order.
SpriteArt readSprite(const std::string& name, const json& m) {
  std::string at = "sprites." + name;
  if (!m.is_object()) throw Fault(at + " must be an object");
  SpriteArt art;
  for (auto& [key, v] : m.items()) {
    std::string where = at + "." + key;
    if (key == "image") art.image = text(v, where);
    else if (key == "colour") art.colour = colourOf(v, where);
    else if (key == "rect") {
      auto n = intList(v, where);
      // The size test stands first so that n[2] and n[3] are looked at only when they exist. A
      // width of 0 is refused because SpriteArt uses it to mean the whole picture, which is asked
      // for by leaving `rect` out.
      if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) throw Fault(where + " must be [x, y, w, h] with a size above zero");
      art.x = n[0], art.y = n[1], art.w = n[2], art.h = n[3];
    } else if (key == "slice") {
      auto n = intList(v, where);
      if (n.size() != 4 || *std::min_element(n.begin(), n.end()) < 0)
        throw Fault(where + " must be [left, top, right, bottom], none below zero");
      art.sliceLeft = n[0], art.sliceTop = n[1], art.sliceRight = n[2], art.sliceBottom = n[3];
    } else if (key == "sliceScale") {
      art.sliceScale = number(v, where);
      if (!(art.sliceScale > 0 && art.sliceScale <= 16)) throw Fault(where + " must be above 0 and at most 16");
    } else if (key == "cover") {
      if (!v.is_boolean()) throw Fault(where + " must be true or false");
      art.cover = v.get<bool>();
    } else if (key == "shape") {
      art.shape = text(v, where);
      if (art.shape != "disc") throw Fault(where + ": unknown shape \"" + art.shape + "\"");
    } else if (key == "parts") {
      if (!v.is_array()) throw Fault(where + " must be a list of polygons");
      for (size_t i = 0; i < v.size(); ++i) {
        std::string at2 = where + "[" + std::to_string(i) + "]";
        const json& p = v[i];
        if (!p.is_object() || !member(p, "points")) throw Fault(at2 + " needs points");
        VectorPart part;
        for (auto& [k, e] : p.items()) {
          if (k == "points") {
            // Six numbers are three points, the fewest that enclose an area. Eight make four
            // points; seven would leave an x without its y.
            if (!e.is_array() || e.size() < 6 || e.size() % 2 != 0) throw Fault(at2 + ".points must be three or more x, y pairs");
            for (auto& n : e) part.points.push_back(number(n, at2 + ".points"));
          } else if (k == "colour") part.colour = colourOf(e, at2 + ".colour");
          else if (k == "tinted" && e.is_boolean()) part.tinted = e.get<bool>();
          else throw Fault(at2 + "." + k + ": unknown entry, or not true or false");
        }
        art.parts.push_back(std::move(part));
      }
    } else throw Fault(where + ": unknown entry");
  }
  // The borders must leave at least one pixel of middle in each direction: with w = 32, borders of
  // 16 and 16 are refused, while 16 and 15 pass. Without a rect the picture's size is not known
  // here, so the check is left out.
  if (art.sliced() && art.w > 0 && (art.sliceLeft + art.sliceRight >= art.w || art.sliceTop + art.sliceBottom >= art.h))
    throw Fault(at + ".slice leaves nothing of the picture between its borders");
  // At most one source of the drawing. None at all is allowed, which leaves a sprite of just its
  // colour.
  if ((!art.shape.empty()) + (!art.image.empty()) + (!art.parts.empty()) > 1)
    throw Fault(at + " needs a picture or a shape, not both");
  return art;
}

}  // namespace

// Null when the catalogue has no such name. The pointer leads into the map, so it must not outlive
// the catalogue; the same holds for theme() and model() below.
const SpriteArt* Catalogue::sprite(const std::string& name) const {
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : &it->second;
}

const Theme* Catalogue::theme(const std::string& name) const {
  auto it = themes.find(name);
  return it == themes.end() ? nullptr : &it->second;
}

const ModelArt* Catalogue::model(const std::string& name) const {
  auto it = models.find(name);
  return it == models.end() ? nullptr : &it->second;
}

std::string Catalogue::animationFor(const std::string& state) const {
  auto it = states.find(state);
  return it == states.end() ? state : it->second;
}

// Reads in two passes: first each section on its own, then the names that entries use for one
// another. Everything goes into a local catalogue that is returned only at the end, so a fault
// never hands out a half-read one.
std::optional<Catalogue> parseCatalogue(const std::string& textIn, const std::string& source, std::string& error) {
  try {
    json doc = json::parse(textIn);
    if (!doc.is_object()) throw Fault("the catalogue must be an object");
    Catalogue c;
    if (auto* v = member(doc, "art")) c.artDir = text(*v, "art");
    if (auto* g = member(doc, "ground")) {
      // The ground must be read before the themes, since each theme starts as a copy of it.
      c.ground = readTheme(*g, "ground", {});
      if (auto* v = member(*g, "metres")) c.tileMetres = number(*v, "ground.metres");
      if (auto* v = member(*g, "zoom")) c.zoom = number(*v, "ground.zoom");
      if (c.tileMetres <= 0 || c.zoom <= 0) throw Fault("ground.metres and ground.zoom must be above zero");
    }
    if (auto* t = member(doc, "themes")) {
      if (!t->is_object()) throw Fault("themes must be an object");
      // A theme says what differs from the default ground; the rest is the ground's.
      for (auto& [name, v] : t->items()) c.themes[name] = readTheme(v, "themes." + name, c.ground);
    }
    // Absent keys keep the defaults of Catalogue, such as "Player" for the followed tag. A key
    // given as an empty text replaces the default.
    if (auto* v = member(doc, "follow")) c.followTag = text(*v, "follow");
    if (auto* v = member(doc, "view")) c.viewTag = text(*v, "view");
    if (auto* v = member(doc, "fightMusic")) c.fightMusic = text(*v, "fightMusic");
    if (auto* v = member(doc, "worldSounds")) c.worldClip = text(*v, "worldSounds");
    if (auto* s = member(doc, "seat")) {
      if (!s->is_object()) throw Fault("seat must be an object");
      if (auto* v = member(*s, "state")) c.seatState = text(*v, "seat.state");
      if (auto* v = member(*s, "drop")) c.seatDrop = number(*v, "seat.drop");
    }
    c.states = textMap(doc, "states");
    c.byTag = textMap(doc, "byTag");
    c.sounds = textMap(doc, "sounds");
    c.music = textMap(doc, "music");
    if (auto* m = member(doc, "fonts")) {
      if (!m->is_object()) throw Fault("fonts must be an object");
      for (auto& [name, v] : m->items()) {
        std::string at = "fonts." + name;
        if (!v.is_object()) throw Fault(at + " must be an object");
        FontArt f;
        for (auto& [key, e] : v.items()) {
          if (key == "file") f.file = text(e, at + ".file");
          else if (key == "italic" && e.is_boolean()) f.italic = e.get<bool>();
          else throw Fault(at + "." + key + ": unknown entry, or not true or false");
        }
        if (f.file.empty()) throw Fault(at + " names no file");
        c.fonts[name] = f;
      }
    }
    if (auto* m = member(doc, "sprites")) {
      if (!m->is_object()) throw Fault("sprites must be an object");
      for (auto& [name, v] : m->items()) c.sprites[name] = readSprite(name, v);
    }
    if (auto* m = member(doc, "models")) {
      if (!m->is_object()) throw Fault("models must be an object");
      for (auto& [name, v] : m->items()) c.models[name] = readModel(name, v);
    }
    // Runs once all models and themes are in, so that an entry may name one that stands later in
    // the file. In the check of looks, count() comes before the lookup by [], which would
    // otherwise insert an empty model into the map being walked.
    for (auto& [name, m] : c.models) {
      for (auto& [item, file] : m.held) c.heldLayers.insert(file);
      if (!m.theme.empty() && !c.themes.count(m.theme))
        throw Fault("models." + name + ".theme names the unknown theme \"" + m.theme + "\"");
      // A state's look is drawn as it is: it has no states of its own to follow.
      for (auto& [state, look] : m.looks)
        if (!c.models.count(look) || !c.models[look].looks.empty() || !c.models[look].theme.empty())
          throw Fault("models." + name + ".states." + state + " names \"" + look + "\", which is no model to draw or has states itself");
    }
    // Checked here so that a wrong name in the table is reported on loading, with its tag.
    for (auto& [tag, model] : c.byTag)
      if (!c.models.count(model)) throw Fault("byTag." + tag + " names the unknown model \"" + model + "\"");
    // Also catches what the JSON library throws on broken syntax, so a bad file and a bad entry
    // reach the caller in the same form.
    return c;
  } catch (const std::exception& e) {
    error = source + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<Catalogue> loadCatalogue(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseCatalogue(ss.str(), file, error);
}

}  // namespace app
