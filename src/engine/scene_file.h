// Scene and template files (JSON): objects with ids, names, tags, transforms, UI rects,
// components with field values, and children. A file with any fault is rejected whole.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/object.h"

namespace eng {

class Engine;

namespace SceneFile {
// Builds the objects of a scene file without running any hook; throws LoadError.
std::vector<std::unique_ptr<GameObject>> buildScene(Engine& engine, const std::string& file, const nlohmann::json& doc);
// Builds one instance of a template.
std::unique_ptr<GameObject> buildTemplate(Engine& engine, const Template& tpl);
}  // namespace SceneFile

}  // namespace eng
