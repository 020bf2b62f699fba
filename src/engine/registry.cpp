// Type registry look-ups.
#include "engine/registry.h"

namespace eng {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object";
  }
  // Each listed kind has returned by now, so this serves only a value outside the enumerators,
  // such as one cast from an int.
  return "?";
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
  auto it = methods.find(n);
  return it == methods.end() || it->second.empty() ? nullptr : &it->second.front();
}

// An exact match wins whatever the order of registration; only then may an int fall back to a
// float overload. The reverse is not tried, so a float never reaches an overload that takes an
// int.
const MethodInfo* TypeInfo::method(const std::string& n, ArgKind arg) const {
  auto it = methods.find(n);
  if (it == methods.end()) return nullptr;
  for (auto& m : it->second)
    if (m.arg == arg) return &m;
  if (arg == ArgKind::Int)
    for (auto& m : it->second)
      if (m.arg == ArgKind::Float) return &m;
  return nullptr;
}

bool TypeInfo::isA(const std::string& typeName) const {
  // Starts at this type itself, so a type counts as its own kind. The base chain must end in null
  // for an unknown name to return.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

TypeInfo& TypeRegistry::insert(const std::string& name, std::type_index t) {
  // Checked before anything is stored, so a throw leaves both maps as they were.
  if (byName_.count(name)) throw std::logic_error("type registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = t;
  TypeInfo& ref = *info;
  // The plain pointer must be taken before the move below empties `info`. byName_ owns the
  // TypeInfo, whose heap address stays fixed as the maps grow.
  byType_[t] = info.get();
  byName_[name] = std::move(info);
  return ref;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

}  // namespace eng
