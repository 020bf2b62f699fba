// Loading of clips, templates and data assets from the content folder, cached by path.
#include "engine/assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene_file.h"

namespace eng {

using json = nlohmann::json;

Assets::Assets(Engine& engine, std::filesystem::path contentDir) : engine_(engine), dir_(std::move(contentDir)) {}

namespace {

// Nothing the game reads nests this deep; the bound keeps every walk over a document short.
constexpr int kMaxJsonDepth = 512;

// Watches the parse for what the JSON reader lets through: a key given twice in one object (the
// reader keeps the last silently) and nesting past the bound. Knows where it is, for the message.
class ParseGuard {
 public:
  explicit ParseGuard(const std::string& file) : file_(file) {}
  // The reader copies its callback; the copy calls back into this one.
  json::parser_callback_t callback() {
    return [this](int depth, json::parse_event_t event, json& parsed) { return (*this)(depth, event, parsed); };
  }

  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        element();
        if (depth >= kMaxJsonDepth)
          throw LoadError(file_ + ": " + where() + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        frames_.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case json::parse_event_t::key: {
        Frame& f = frames_.back();
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second) throw LoadError(file_ + ": " + where() + ": duplicate key '" + f.key + "'");
        break;
      }
      case json::parse_event_t::value:
        element();
        break;
    }
    return true;
  }

  // A JSON pointer to the value being read, cut short when it runs long.
  std::string where() const {
    std::string out;
    for (const Frame& f : frames_) {
      if (out.size() > 200) return out + "/...";
      out += "/" + (f.array ? std::to_string(f.count == 0 ? 0 : f.count - 1) : f.key);
    }
    return out.empty() ? "<file>" : out;
  }

 private:
  struct Frame {
    bool array;
    size_t count;  // elements seen so far, for an array
    std::set<std::string> keys;
    std::string key;  // the key being read, for an object
  };
  void element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
  }
  const std::string& file_;
  std::vector<Frame> frames_;
};

}  // namespace

json Assets::readJson(const std::string& path) const {
  // Content paths are relative and stay inside the content folder.
  std::filesystem::path rel(path);
  if (rel.is_absolute() || path.find("..") != std::string::npos)
    throw LoadError(path + ": content paths are relative to the content folder");
  std::ifstream in(dir_ / rel);
  if (!in) throw LoadError(path + ": file not found in the content folder");
  std::stringstream ss;
  ss << in.rdbuf();
  ParseGuard guard(path);
  try {
    return json::parse(ss.str(), guard.callback());
  } catch (const json::exception& e) {
    // Syntax, and numbers past the range of a double (1e999).
    throw LoadError(path + ": " + guard.where() + ": not valid JSON: " + e.what());
  }
}

void Assets::loadClips() {
  clipsLoaded_ = true;
  const std::string file = "sounds/clips.json";
  if (!std::filesystem::exists(dir_ / file)) return;
  try {
    json j = readJson(file);
    if (!j.is_object()) throw LoadError(file + ": expected an object of clip name -> length");
    // All or nothing, as for every other content file.
    std::map<std::string, AudioClip> clips;
    for (auto& [name, len] : j.items()) {
      float seconds = 0;
      try {
        seconds = readFloat(len);
      } catch (const std::exception& e) {
        throw LoadError(file + ": clip '" + name + "': " + e.what());
      }
      if (seconds < 0) throw LoadError(file + ": clip '" + name + "': a length is a number of seconds, not below 0");
      clips.emplace(name, AudioClip{name, seconds});
    }
    clips_.merge(clips);
  } catch (const LoadError& e) {
    engine_.log().error(e.what());
  }
}

const AudioClip* Assets::clip(const std::string& name) {
  if (!clipsLoaded_) loadClips();
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

void Assets::addClip(const std::string& name, float length) {
  if (!clipsLoaded_) loadClips();
  clips_[name] = AudioClip{name, length};
}

TemplateRef Assets::loadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  auto tpl = std::make_shared<Template>();
  tpl->path = path;
  tpl->root = std::make_shared<const json>(readJson(path));
  // Cache before checking, so that a template that names itself does not recurse forever.
  templates_[path] = tpl;
  try {
    SceneFile::buildTemplate(engine_, *tpl);  // a dry build checks every type, field and id once
  } catch (...) {
    templates_.erase(path);
    throw;
  }
  return tpl;
}

std::shared_ptr<const void> Assets::loadData(const std::string& path, const TypeInfo& expected) {
  if (auto it = data_.find(path); it != data_.end()) return it->second;
  json doc = readJson(path);
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
    throw LoadError(path + ": a data file needs a text 'type'");
  if (doc["type"].get<std::string>() != expected.name)
    throw LoadError(path + ": holds a " + doc["type"].get<std::string>() + ", expected a " + expected.name);
  std::shared_ptr<void> obj = expected.makeData();
  LoadContext ctx{engine_, path, nullptr};
  for (auto& [key, v] : doc.items()) {
    if (key == "type") continue;
    const FieldInfo* f = expected.field(key);
    if (!f) throw LoadError(path + ": " + expected.name + ": unknown field '" + key + "'");
    try {
      f->read(obj.get(), v, ctx);
    } catch (const std::exception& e) {
      // Also a template or data file the field names: say which file and field named it.
      throw LoadError(path + ": " + expected.name + ": field '" + key + "': " + e.what());
    }
  }
  if (expected.validate) {
    std::string problem = expected.validate(obj.get());
    if (!problem.empty()) throw LoadError(path + ": " + expected.name + ": " + problem);
  }
  data_[path] = obj;
  return obj;
}

std::shared_ptr<const void> Assets::loadData(const std::string& path, std::type_index type) {
  const TypeInfo* t = engine_.types().find(type);
  if (!t) throw LoadError(path + ": data type is not registered");
  return loadData(path, *t);
}

Assets& LoadContext::assets() const { return engine.assets(); }

}  // namespace eng
