// Skins on models outside the sniper screen: a model that takes the stored skin's material when it
// is shown, and a key-driven texture switcher.
#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/registry.h"
#include "engine/renderer.h"

namespace game {

// Puts entry "CurrentlySelectedSkin" of `mats` on its object's renderer each time it is shown.
class ApplyGunTexture : public eng::Behaviour {
 public:
  std::vector<eng::MaterialRef> mats;

  void onEnable() override;
};

// Entry j of `mat` (a texture name) belongs to entry j of `mesh`.
struct GunSkin {
  std::vector<eng::Ref<eng::Renderer>> mesh;
  std::vector<std::string> mat;
};

// The Space key puts each record's textures onto its renderers' own materials.
class SniperTexture : public eng::Behaviour {
 public:
  std::vector<GunSkin> attributes;

  void onUpdate() override;
  void ChangeTexture();
};

void registerGunTextureTypes(eng::TypeRegistry& reg);

}  // namespace game
