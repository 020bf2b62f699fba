// The text-typing effect's type for scene files.
#include "engine/fields.h"
#include "kits/register.h"
#include "kits/typing/type_text.h"

namespace kits {

void registerTypingKit(eng::TypeRegistry& reg) {
  reg.add<TypeText>("TypeText")
      .field("startDelay", &TypeText::startDelay)
      .field("letterInterval", &TypeText::letterInterval)
      .method("Begin", static_cast<void (TypeText::*)(std::string)>(&TypeText::Begin))
      .method("Stop", &TypeText::Stop);
}

}  // namespace kits
