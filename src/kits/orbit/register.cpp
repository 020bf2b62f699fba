// The drag-to-orbit camera's type for scene and template files.
#include "engine/fields.h"
#include "kits/orbit/orbit_camera.h"
#include "kits/register.h"

namespace kits {

// Makes the orbit camera known to the type registry by name. The yaw and pitch fields are also its
// live state, which dragging changes, so a registered value is only the angle the camera starts
// from.
void registerOrbitKit(eng::TypeRegistry& reg) {
  reg.add<OrbitCamera>("OrbitCamera")
      .field("lookTarget", &OrbitCamera::lookTarget)
      .field("distance", &OrbitCamera::distance)
      .field("degreesPerPixel", &OrbitCamera::degreesPerPixel)
      .field("minPitch", &OrbitCamera::minPitch)
      .field("maxPitch", &OrbitCamera::maxPitch)
      .field("yaw", &OrbitCamera::yaw)
      .field("pitch", &OrbitCamera::pitch)
      .field("turnTarget", &OrbitCamera::turnTarget)
      .method("SetLookTarget", &OrbitCamera::SetLookTarget);
}

}  // namespace kits
