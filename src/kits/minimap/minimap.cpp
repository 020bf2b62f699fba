// What the map would draw: shown icons around its follow target.
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "kits/character/yaw.h"

namespace kits {

std::vector<MinimapMap::Icon> MinimapMap::visibleIcons() const {
  std::vector<Icon> out;
  eng::GameObject* centre = followTarget.get();
  if (!centre) return out;
  eng::Vec3 c = centre->worldPosition();
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (!o.activeSelf()) return;
    if (auto* item = o.getComponent<MinimapItem>(); item && item->isActiveAndEnabled() && item->iconShown) {
      eng::Vec3 d = flat(o.worldPosition() - c);
      if (d.length() <= radius) out.push_back({item, d});
    }
    for (auto& ch : o.children()) walk(*ch);
  };
  for (eng::Scene* s : engine().scenes())
    for (auto& r : s->roots()) walk(*r);
  std::stable_sort(out.begin(), out.end(), [](const Icon& a, const Icon& b) { return a.offset.length() < b.offset.length(); });
  return out;
}

}  // namespace kits
