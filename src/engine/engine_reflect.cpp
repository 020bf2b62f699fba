// Reflection: bindable methods called by name through the type registry.
#include "engine/engine.h"

namespace eng {

// Picks the overload by the argument's kind and calls it. On failure nothing is called, and why,
// if given, receives the reason.
bool Engine::callMethod(Component& c, const std::string& method, const Value& arg, std::string* why) {
  const TypeInfo* t = c.typeInfo();
  auto fail = [&](std::string msg) {
    if (why) *why = std::move(msg);
    return false;
  };
  if (!t) return fail("component type is not registered");
  const MethodInfo* m = t->method(method, arg.kind);
  if (!m) {
    const MethodInfo* any = t->method(method);
    if (!any) return fail("type " + t->name + " has no bindable method " + method);
    return fail(t->name + "." + method + " takes " + argKindName(any->arg) + ", given " + argKindName(arg.kind));
  }
  Value v = arg;
  // Widens an Int for a Float method, so 3 arrives as 3.0; the bound call reads only the float
  // member.
  if (m->arg == ArgKind::Float && v.kind == ArgKind::Int) v = Value::ofFloat(static_cast<float>(v.i));
  // Passed as Component* in the void*, the form TypeBuilder::self casts back from.
  m->call(static_cast<void*>(&c), v);
  return true;
}

}  // namespace eng
