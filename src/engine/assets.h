// Content the engine loads by name: sound clips, templates (prefab files) and data assets.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

#include "engine/math.h"

namespace eng {

class Engine;
struct TypeInfo;

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  bool valid() const { return !name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

// A template file, checked once when first loaded, instantiated any number of times.
struct Template {
  std::string path;
  std::shared_ptr<const nlohmann::json> root;
};
using TemplateRef = std::shared_ptr<const Template>;

// A material of a renderer. Renderers that name the same material file hold the same one.
struct Material {
  std::string name;
  std::string mainTexture;  // a texture name of the art catalogue; empty = the model's own
  Color color;
};
using MaterialRef = std::shared_ptr<Material>;

template <class T>
using DataRef = std::shared_ptr<const T>;

class Assets {
 public:
  Assets(Engine& engine, std::filesystem::path contentDir);
  const std::filesystem::path& contentDir() const { return dir_; }

  // Clips come from sounds/clips.json (name -> length in seconds), read on first use.
  const AudioClip* clip(const std::string& name);
  void addClip(const std::string& name, float length);

  // Each throws LoadError with the file and what is wrong; results are cached by path.
  TemplateRef loadTemplate(const std::string& path);
  // A material file ({"name", "mainTexture", "color"}, each optional; the name defaults to the
  // file's stem), shared by everyone who names it.
  MaterialRef material(const std::string& path);
  std::shared_ptr<const void> loadData(const std::string& path, const TypeInfo& expected);
  // The same for the registered data type `type`; throws LoadError when it is not registered.
  std::shared_ptr<const void> loadData(const std::string& path, std::type_index type);
  template <class T>
  std::shared_ptr<const T> load(const std::string& path) {
    return std::static_pointer_cast<const T>(loadData(path, std::type_index(typeid(T))));
  }

  // Reads a JSON file under the content folder; throws LoadError naming the file.
  nlohmann::json readJson(const std::string& path) const;

 private:
  void loadClips();
  Engine& engine_;
  std::filesystem::path dir_;
  bool clipsLoaded_ = false;
  std::map<std::string, AudioClip> clips_;
  std::map<std::string, TemplateRef> templates_;
  std::map<std::string, std::shared_ptr<const void>> data_;
  std::map<std::string, MaterialRef> materials_;
};

}  // namespace eng
