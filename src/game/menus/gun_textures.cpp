// Applying the stored skin to models and the texture switcher.
#include "game/menus/gun_textures.h"

#include "engine/log.h"
#include "engine/services.h"
#include "engine/fields.h"
#include "game/profile/prefs_manager.h"

namespace eng {

// A skin record in a scene file: {"mesh": [renderer object ids], "mat": [texture names]}.
template <>
struct FieldCodec<game::GunSkin> {
  static constexpr const char* name = "gun skin";
  static void read(game::GunSkin& out, const json& v, LoadContext& ctx) {
    if (!v.is_object()) fieldError("expected {\"mesh\": [...], \"mat\": [...]}, got " + jsonKind(v));
    for (auto& [key, value] : v.items()) {
      if (key == "mesh") FieldCodec<std::vector<Ref<Renderer>>>::read(out.mesh, value, ctx);
      else if (key == "mat") FieldCodec<std::vector<std::string>>::read(out.mat, value, ctx);
      else fieldError("a gun skin has no field '" + key + "'");
    }
  }
};

}  // namespace eng

namespace game {

void ApplyGunTexture::onEnable() {
  const int s = PrefsManager::GetCurrentlySelectedSkinPref();
  auto* renderer = getComponent<eng::Renderer>();
  if (!renderer) return;
  if (s < 0 || s >= static_cast<int>(mats.size()) || !mats[s]) {
    // A stored skin from another version of the game: the model keeps what it shows.
    log().warning(gameObject()->path() + ": no material for skin " + std::to_string(s));
    return;
  }
  renderer->setMaterial(*mats[s]);
}

void SniperTexture::onUpdate() {
  if (input().keyDown("space")) ChangeTexture();
}

void SniperTexture::ChangeTexture() {
  for (GunSkin& skin : attributes) {
    for (size_t j = 0; j < skin.mesh.size() && j < skin.mat.size(); ++j) {
      if (!skin.mesh[j]) continue;
      for (const eng::MaterialRef& m : skin.mesh[j]->materials()) m->mainTexture = skin.mat[j];
    }
  }
}

void registerGunTextureTypes(eng::TypeRegistry& reg) {
  reg.add<ApplyGunTexture>("ApplyGunTexture").field("mats", &ApplyGunTexture::mats);
  reg.add<SniperTexture>("SniperTexture")
      .field("attributes", &SniperTexture::attributes)
      .method("ChangeTexture", &SniperTexture::ChangeTexture);
}

}  // namespace game
