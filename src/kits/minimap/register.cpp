// The minimap kit's types for scene and template files.
#include "engine/fields.h"
#include "kits/minimap/minimap.h"
#include "kits/register.h"

namespace kits {

// Makes the map and its icon items known to the type registry by name, with their settings as
// fields. The registered methods are plain setters of those fields, so calling one or setting its
// field has the same effect.
void registerMinimapKit(eng::TypeRegistry& reg) {
  reg.add<MinimapMap>("MinimapMap")
      .field("followTarget", &MinimapMap::followTarget)
      .field("view", &MinimapMap::view)
      .field("upYaw", &MinimapMap::upYaw)
      .field("radius", &MinimapMap::radius)
      .method("SetFollowTarget", &MinimapMap::SetFollowTarget)
      .method("SetView", &MinimapMap::SetView);
  reg.add<MinimapItem>("MinimapItem")
      .field("icon", &MinimapItem::icon)
      .field("iconShown", &MinimapItem::iconShown)
      .method("ShowItem", &MinimapItem::ShowItem)
      .method("HideItem", &MinimapItem::HideItem);
}

}  // namespace kits
