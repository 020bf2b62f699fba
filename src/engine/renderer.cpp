// Renderers, their materials, and how scene files name materials.
#include "engine/renderer.h"

#include <algorithm>

#include "engine/fields.h"

namespace eng {

const std::vector<MaterialRef>& Renderer::materials() {
  for (auto& m : materials_) {
    // Empty slots stay empty, and a material already in own_ is skipped, so a second call copies
    // nothing new.
    if (!m || std::find(own_.begin(), own_.end(), m.get()) != own_.end()) continue;
    m = std::make_shared<Material>(*m);
    own_.push_back(m.get());
  }
  // Copies no longer held are forgotten, so a new material at the same address is copied too.
  std::erase_if(own_, [&](const Material* p) {
    return std::none_of(materials_.begin(), materials_.end(), [p](auto& m) { return m.get() == p; });
  });
  return materials_;
}

// Goes through materials(), so even a caller that only wants to look triggers the copying. The
// renderer keeps ownership of the result.
Material* Renderer::material() {
  auto& mats = materials();
  return mats.empty() ? nullptr : mats.front().get();
}

void Renderer::setMaterial(const Material& m) {
  // The copy is finished before the old list is dropped, so `m` may be one of this renderer's
  // current materials.
  materials_ = {std::make_shared<Material>(m)};
  own_ = {materials_.front().get()};
}

namespace {
// Keys that are absent leave `out` as it was. Values are written as they are read, so a throw can
// leave some already set; both callers pass a fresh material that is then dropped.
void readMaterialBody(Material& out, const json& v, LoadContext& ctx) {
  for (auto& [key, value] : v.items()) {
    if (key == "name" || key == "mainTexture") {
      if (!value.is_string()) fieldError("material " + key + ": expected a text, got " + jsonKind(value));
      (key == "name" ? out.name : out.mainTexture) = value.get<std::string>();
    } else if (key == "color") {
      try {
        FieldCodec<Color>::read(out.color, value, ctx);
      } catch (const std::runtime_error& e) {
        fieldError(std::string("material color: ") + e.what());
      }
    } else {
      fieldError("material: unknown field '" + key + "'");
    }
  }
}
}  // namespace

MaterialRef Assets::material(const std::string& path) {
  // One path gives one shared Material, so renderers that name the same file share it, and the
  // file is read only until it has loaded once.
  if (auto it = materials_.find(path); it != materials_.end()) return it->second;
  json doc = readJson(path);
  if (!doc.is_object()) throw LoadError(path + ": a material file holds an object");
  auto m = std::make_shared<Material>();
  // The default name is the file name without folder and extension: "art/stone.json" gives
  // "stone". It is set before the body is read so that a "name" key can replace it.
  m->name = std::filesystem::path(path).stem().string();
  LoadContext ctx{engine_, path, nullptr};
  try {
    readMaterialBody(*m, doc, ctx);
  } catch (const std::runtime_error& e) {
    throw LoadError(path + ": " + e.what());
  }
  // Stored only once reading has succeeded, so a file that failed is read again on the next
  // request.
  materials_[path] = m;
  return m;
}

void FieldCodec<MaterialRef>::read(MaterialRef& out, const json& v, LoadContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
  } else if (v.is_string()) {
    out = ctx.assets().material(v.get<std::string>());
  } else if (v.is_object()) {
    // A material written inline is not cached: each read makes a new one, while a path yields the
    // shared one.
    auto m = std::make_shared<Material>();
    readMaterialBody(*m, v, ctx);
    out = m;
  } else {
    fieldError("expected a material file path or a material object, got " + jsonKind(v));
  }
}

void registerRenderer(TypeRegistry& reg) {
  reg.add<Renderer>("Renderer").field("model", &Renderer::model)
      .field("animationState", &Renderer::animationState)
      .field("health", &Renderer::health).field("opacity", &Renderer::opacity)
      .field("pointedAt", &Renderer::pointedAt).field("materials", &Renderer::materials_);
}

}  // namespace eng
