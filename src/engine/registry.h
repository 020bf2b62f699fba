// The type registry: every component and data type the scene files, bindings and delayed calls
// can name, with its factory, serialisable fields and bindable methods.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object.h"

namespace eng {

class Engine;
class Assets;

// A scene or template file that cannot be loaded; the message names file, object path and name.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class ArgKind { None, Int, Float, Bool, Text, Object };
const char* argKindName(ArgKind k);

// The one argument a binding or a scripted call passes to a bindable method.
struct Value {
  ArgKind kind = ArgKind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Ref<GameObject> obj;

  static Value none() { return {}; }
  static Value ofInt(int v) { Value x; x.kind = ArgKind::Int; x.i = v; return x; }
  static Value ofFloat(float v) { Value x; x.kind = ArgKind::Float; x.f = v; return x; }
  static Value ofBool(bool v) { Value x; x.kind = ArgKind::Bool; x.b = v; return x; }
  static Value ofText(std::string v) { Value x; x.kind = ArgKind::Text; x.s = std::move(v); return x; }
  static Value ofObject(GameObject* o) { Value x; x.kind = ArgKind::Object; x.obj = o; return x; }
};

// What a field reader needs: the engine (assets, clips, templates) and the ids of the file.
struct LoadContext {
  Engine& engine;
  Assets& assets() const;  // the engine's, for field readers that need no more of it
  std::string file;
  std::function<GameObject*(long long id)> objectById;  // null when the id is unknown
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Throws LoadError-free std::runtime_error text on a wrong value; the loader adds the place.
  std::function<void(void* obj, const nlohmann::json& value, LoadContext& ctx)> read;
  // For reference fields: the object the field points at (scenario paths use it).
  std::function<GameObject*(void* obj)> target;
  // The value as text: a number, true/false, a quoted text, an object's path or "none" (as a
  // scenario compares it), "(x, y, z)", "[a, b]"; empty for field types that have no such form.
  std::function<std::string(const void* obj)> show;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* obj, const Value& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> makeComponent;
  unsigned hooks = kAllHooks;  // for behaviour types: the hooks the type overrides
  std::function<std::shared_ptr<void>()> makeData;
  // Data types may check a whole loaded value; an empty result means it is sound.
  std::function<std::string(const void* obj)> validate;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::vector<MethodInfo>> methods;  // overloads differ by argument kind
  const TypeInfo* base = nullptr;

  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;  // the first overload
  // The overload taking this kind of argument (an int may stand for a float).
  const MethodInfo* method(const std::string& n, ArgKind arg) const;
  bool isA(const std::string& typeName) const;
};

template <class T> class TypeBuilder;

class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(const std::string& name);

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index t) const;
  template <class T> const TypeInfo* find() const { return find(std::type_index(typeid(T))); }
  std::vector<std::string> names() const;

 private:
  TypeInfo& insert(const std::string& name, std::type_index t);
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// The engine's own types, which every Engine registers when it is created (a scratch registry
// can take them too, to tell them from the types other layers add).
void registerEngineTypes(TypeRegistry& reg);

}  // namespace eng
