// Loading of clips, templates and data assets from the content folder, cached by path.
#include "engine/assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/scene_file.h"

namespace eng {

using json = nlohmann::json;

Assets::Assets(Engine& engine, std::filesystem::path contentDir) : engine_(engine), dir_(std::move(contentDir)) {}

json Assets::readJson(const std::string& path) const {
  // Content paths are relative and stay inside the content folder.
  std::filesystem::path rel(path);
  if (rel.is_absolute() || path.find("..") != std::string::npos)
    throw LoadError(path + ": content paths are relative to the content folder");
  std::ifstream in(dir_ / rel);
  if (!in) throw LoadError(path + ": file not found in the content folder");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    throw LoadError(path + ": not valid JSON: " + e.what());
  }
}

void Assets::loadClips() {
  clipsLoaded_ = true;
  if (!std::filesystem::exists(dir_ / "sounds/clips.json")) return;
  try {
    json j = readJson("sounds/clips.json");
    if (!j.is_object()) throw LoadError("sounds/clips.json: expected an object of clip name -> length");
    for (auto& [name, len] : j.items()) {
      if (!len.is_number() || len.get<float>() < 0)
        throw LoadError("sounds/clips.json: clip '" + name + "': length must be a number of seconds");
      clips_.emplace(name, AudioClip{name, len.get<float>()});
    }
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

}  // namespace eng
