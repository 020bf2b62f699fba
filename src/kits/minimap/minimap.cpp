// What the map would draw: shown icons around its follow target.
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <functional>

#include "engine/gui.h"
#include "engine/ui_pointer.h"
#include "engine/world.h"
#include "kits/character/health.h"
#include "kits/character/yaw.h"

namespace kits {

// Gathers the icons to draw by walking the active objects of the loaded scenes, and draws them
// scaled to the smaller side of the map's own box. onGui asks visibleIcons anew on each draw, and
// offsets stay in metres until it divides them by the radius.
std::vector<MinimapMap::Icon> MinimapMap::visibleIcons() const {
  std::vector<Icon> out;
  eng::GameObject* centre = followTarget.get();
  if (!centre) return out;
  eng::Vec3 c = centre->worldPosition();
  float yaw = view ? view->worldRotation().y : upYaw;
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    // Returning before the children are visited leaves out the whole subtree of an inactive
    // object.
    if (!o.activeSelf()) return;
    auto* item = o.getComponent<MinimapItem>();
    auto* health = o.getComponent<Health>();
    if (item && item->isActiveAndEnabled() && item->iconShown && !(health && health->isDead())) {
      eng::Vec3 d = flat(o.worldPosition() - c);
      if (d.length() <= radius) out.push_back({item, turnByYaw(d, -yaw)});
    }
    for (auto& ch : o.children()) walk(*ch);
  };
  for (eng::Scene* s : world().scenes())
    for (auto& r : s->roots()) walk(*r);
  std::stable_sort(out.begin(), out.end(), [](const Icon& a, const Icon& b) { return a.offset.length() < b.offset.length(); });
  return out;
}

void MinimapMap::onGui(eng::Gui& gui) {
  if (!followTarget || radius <= 0) return;
  for (const eng::UiBox& box : eng::layoutUi(engine())) {
    if (box.object != gameObject()) continue;
    float half = std::min(box.w, box.h) / 2, cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    float icon = std::max(6.0f, half / 8);
    gui.image(cx - icon / 2, cy - icon / 2, icon, icon, "minimap_player", eng::Color{1, 1, 1, 1});
    for (const Icon& i : visibleIcons()) {
      // With radius 60 and half 100, an offset of x 30, z 60 lands 50 right of the centre and 100
      // above it; z is subtracted because screen y grows downwards.
      float x = cx + i.offset.x / radius * half, y = cy - i.offset.z / radius * half;
      gui.image(x - icon / 2, y - icon / 2, icon, icon, i.item->icon, eng::Color{1, 1, 1, 1});
    }
    return;
  }
}

}  // namespace kits
