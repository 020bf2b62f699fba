// The ground a player must step on to take something (a banner, a chest): its trigger's footprint,
// drawn on the ground under everything that stands, so that where it is taken reads in the slanted
// view however tall its picture stands over the warrior.
#include <algorithm>
#include <cmath>

#include "app/window/world.h"
#include "engine/physics.h"

namespace app {

namespace {
const eng::Color kMarkShade{0, 0, 0, 0.22f};
const eng::Color kMarkEdge{1, 0.9f, 0.55f, 0.8f};
constexpr float kEdgeMetres = 0.07f;

// The object's own trigger, else the nearest of its parents' (a banner's picture is a child of the
// object that is taken); none once it can no longer be taken.
const eng::Collider* triggerOf(const eng::GameObject& o) {
  for (const eng::GameObject* p = &o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* col = dynamic_cast<const eng::Collider*>(c.get()); col && col->isTrigger && col->isActiveAndEnabled())
        return col;
  return nullptr;
}
}  // namespace

void WorldPainter::drawReachMark(const Drawable& d) {
  const eng::Collider* trigger = triggerOf(*d.object);
  if (!trigger) return;
  const eng::GameObject& o = *trigger->gameObject();
  eng::Vec3 s = o.worldScale(), c = o.worldPosition() + eng::Vec3{trigger->center.get().x * s.x, 0, trigger->center.get().z * s.z};
  SDL_FPoint at = toScreen({c.x, camera_.y, c.z});
  alpha_ = 255;
  float k = pixelsPerMetre(), e = kEdgeMetres;
  auto ground = [&](float x, float z) { return SDL_FPoint{at.x + (x + z) * k, at.y + (x - z) * k * 0.5f}; };
  if (auto* sphere = dynamic_cast<const eng::SphereCollider*>(trigger)) {
    float r = sphere->radius.get() * std::max(std::fabs(s.x), std::fabs(s.z));
    isoEllipse(at, r, kMarkShade);
    for (int i = 0; i < 24; ++i) {
      float a0 = 6.2831853f * i / 24, a1 = 6.2831853f * (i + 1) / 24;
      auto p = [&](float a, float rr) { return SDL_FPoint{at.x + std::cos(a) * rr * k, at.y + std::sin(a) * rr * k * 0.5f}; };
      polygon({p(a0, r - e), p(a0, r + e), p(a1, r + e), p(a1, r - e)}, kMarkEdge);
    }
    return;
  }
  auto* box = dynamic_cast<const eng::BoxCollider*>(trigger);
  if (!box) return;
  float hx = std::fabs(box->size.get().x * s.x) / 2, hz = std::fabs(box->size.get().z * s.z) / 2;
  isoQuad(at, hx, hz, kMarkShade);
  // The edge as four strips, so that the shade inside keeps its own depth.
  auto corner = ground;
  polygon({corner(-hx - e, -hz - e), corner(hx + e, -hz - e), corner(hx + e, -hz + e), corner(-hx - e, -hz + e)}, kMarkEdge);
  polygon({corner(-hx - e, hz - e), corner(hx + e, hz - e), corner(hx + e, hz + e), corner(-hx - e, hz + e)}, kMarkEdge);
  polygon({corner(-hx - e, -hz + e), corner(-hx + e, -hz + e), corner(-hx + e, hz - e), corner(-hx - e, hz - e)}, kMarkEdge);
  polygon({corner(hx - e, -hz + e), corner(hx + e, -hz + e), corner(hx + e, hz - e), corner(hx - e, hz - e)}, kMarkEdge);
}

}  // namespace app
