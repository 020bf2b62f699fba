// The tween library's type for scene files.
#include "engine/fields.h"
#include "kits/register.h"
#include "kits/tween/tween.h"

namespace kits {

void registerTweenKit(eng::TypeRegistry& reg) {
  reg.add<Tween>("Tween")
      .field("id", &Tween::id)
      .field("kind", &Tween::kind)
      .field("to", &Tween::to)
      .field("duration", &Tween::duration)
      .field("playOnStart", &Tween::playOnStart)
      .method("Play", &Tween::Play);
}

}  // namespace kits
