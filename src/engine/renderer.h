// What the window draws of a world object: a model of the art catalogue, its materials and the
// animation state the kits set.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/object.h"

namespace eng {

class TypeRegistry;

class Renderer : public Behaviour {
 public:
  std::string model;           // the art catalogue's name for what this object looks like
  std::string animationState;  // "idle", "run", "attack", ...; the kits set it
  float health = -1;           // 0 to 1 for a bar over the object, kept by the kits; below 0: none
  float opacity = 1;           // 1 solid, 0 gone: how the window draws it (a body fading away)
  bool pointedAt = false;      // a goal: while it is off screen the window points at it from the edge
  std::vector<std::string> held;  // names of the items in hand, kept by the kits

  // The materials as assigned; changing one changes every renderer that shares it.
  const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<MaterialRef> mats) { materials_ = std::move(mats); }
  MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void setSharedMaterial(MaterialRef m) { materials_ = {std::move(m)}; }

  // This renderer's own materials: asking copies every shared one first (once per material), so
  // changes reach this renderer only.
  const std::vector<MaterialRef>& materials();
  Material* material();  // the first own material; null when the renderer has none
  // Puts a copy of `m` in as the renderer's only material.
  void setMaterial(const Material& m);

 private:
  friend void registerRenderer(TypeRegistry& reg);
  std::vector<MaterialRef> materials_;
  std::vector<const Material*> own_;  // the copies this renderer made
};

void registerRenderer(TypeRegistry& reg);

}  // namespace eng
