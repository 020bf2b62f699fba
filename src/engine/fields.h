// Registration of fields and bindable methods: how each field type is read from a scene file.
// Included by the files that register types, not by game headers.
#pragma once
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/registry.h"

namespace eng {

using json = nlohmann::json;

[[noreturn]] void fieldError(const std::string& msg);
std::string jsonKind(const json& v);

template <class T, class Enable = void>
struct FieldCodec;  // specialise for every field type a scene file can set

template <>
struct FieldCodec<int> {
  static constexpr const char* name = "int";
  static void read(int& out, const json& v, LoadContext&) {
    if (!v.is_number_integer()) fieldError("expected an int, got " + jsonKind(v));
    // A whole number past the int range would be cut silently into another value.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                               : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
      fieldError("the whole number " + v.dump() + " is outside the int range");
    out = v.get<int>();
  }
};
template <>
struct FieldCodec<float> {
  static constexpr const char* name = "float";
  static void read(float& out, const json& v, LoadContext&) {
    if (!v.is_number()) fieldError("expected a number, got " + jsonKind(v));
    out = v.get<float>();
  }
};
template <>
struct FieldCodec<bool> {
  static constexpr const char* name = "bool";
  static void read(bool& out, const json& v, LoadContext&) {
    if (!v.is_boolean()) fieldError("expected true or false, got " + jsonKind(v));
    out = v.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static constexpr const char* name = "text";
  static void read(std::string& out, const json& v, LoadContext&) {
    if (!v.is_string()) fieldError("expected a text, got " + jsonKind(v));
    out = v.get<std::string>();
  }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* name = "enum";
  static void read(E& out, const json& v, LoadContext&) {
    if (!v.is_number_integer()) fieldError("expected an enum value (int), got " + jsonKind(v));
    out = static_cast<E>(v.get<int>());
  }
};
template <>
struct FieldCodec<Vec3> {
  static constexpr const char* name = "vector";
  static void read(Vec3& out, const json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fieldError("expected [x, y, z], got " + jsonKind(v));
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
};
template <>
struct FieldCodec<Color> {
  static constexpr const char* name = "colour";
  static void read(Color& out, const json& v, LoadContext&) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fieldError("expected [r, g, b(, a)]");
    for (auto& e : v)
      if (!e.is_number()) fieldError("expected numbers in a colour");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
  }
};

GameObject* readObjectId(const json& v, LoadContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr const char* name = "object";
  static void read(Ref<GameObject>& out, const json& v, LoadContext& ctx) { out = readObjectId(v, ctx); }
  static GameObject* target(const Ref<GameObject>& r) { return r.get(); }
};
// A component reference is written as the id of the object that holds the component.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr const char* name = "component";
  static void read(Ref<C>& out, const json& v, LoadContext& ctx) {
    GameObject* o = readObjectId(v, ctx);
    if (!o) { out = nullptr; return; }
    C* c = o->getComponent<C>();
    if (!c) fieldError("object '" + o->path() + "' has no component of the referenced type");
    out = c;
  }
  static GameObject* target(const Ref<C>& r) { return r ? r->gameObject() : nullptr; }
};
template <>
struct FieldCodec<AudioClip> {
  static constexpr const char* name = "clip";
  static void read(AudioClip& out, const json& v, LoadContext& ctx);
};
template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* name = "template";
  static void read(TemplateRef& out, const json& v, LoadContext& ctx);
};
template <class T>
struct FieldCodec<DataRef<T>, std::enable_if_t<!std::is_same_v<T, Template>>> {
  static constexpr const char* name = "data asset";
  static void read(DataRef<T>& out, const json& v, LoadContext& ctx) {
    if (v.is_null()) { out = nullptr; return; }
    if (!v.is_string()) fieldError("expected a data file path, got " + jsonKind(v));
    out = ctx.engine.assets().template load<T>(v.get<std::string>());
  }
};
class UiEvent;
template <>
struct FieldCodec<UiEvent> {
  static constexpr const char* name = "bindings";
  static void read(UiEvent& out, const json& v, LoadContext& ctx);
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* name = "list";
  static void read(std::vector<T>& out, const json& v, LoadContext& ctx) {
    if (!v.is_array()) fieldError("expected a list, got " + jsonKind(v));
    std::vector<T> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::read(tmp[i], v[i], ctx);
      } catch (const std::runtime_error& e) {
        fieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(tmp);
  }
};

template <class A> struct ArgOf;
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static int get(const Value& v) { return v.i; } };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static float get(const Value& v) { return v.f; } };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Value& v) { return v.b; } };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::Text; static std::string get(const Value& v) { return v.s; } };
template <> struct ArgOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; static GameObject* get(const Value& v) { return v.obj.get(); } };

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::name;
    f.read = [member](void* obj, const json& v, LoadContext& ctx) {
      FieldCodec<M>::read(self(obj)->*member, v, ctx);
    };
    if constexpr (requires(const M& m) { FieldCodec<M>::target(m); }) {
      f.target = [member](void* obj) { return FieldCodec<M>::target(self(obj)->*member); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& method(const std::string& name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    put({name, ArgKind::None, [fn](void* obj, const Value&) { (self(obj)->*fn)(); }});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& method(const std::string& name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Plain = std::remove_cvref_t<A>;
    put({name, ArgOf<Plain>::kind, [fn](void* obj, const Value& v) { (self(obj)->*fn)(ArgOf<Plain>::get(v)); }});
    return *this;
  }

  // Inherit the fields and methods registered for a base type.
  template <class B>
  TypeBuilder& base(const TypeRegistry& reg) {
    const TypeInfo* b = reg.find<B>();
    if (!b) throw std::logic_error("base type registered after " + info_.name);
    info_.base = b;
    info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
    for (auto& [n, list] : b->methods)
      for (auto& m : list)
        if (!info_.method(n, m.arg)) put(m);
    return *this;
  }

  TypeBuilder& validate(std::function<std::string(const T&)> check) {
    info_.validate = [check](const void* obj) { return check(*self(const_cast<void*>(obj))); };
    return *this;
  }

 private:
  // One overload per argument kind; registering a kind again replaces it.
  void put(MethodInfo m) {
    auto& list = info_.methods[m.name];
    std::erase_if(list, [&](const MethodInfo& o) { return o.arg == m.arg; });
    list.push_back(std::move(m));
  }
  // Components travel as Component* in a void*, data types as themselves.
  static T* self(void* p) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(p));
    else return static_cast<T*>(p);
  }
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(const std::string& name) {
  TypeInfo& info = insert(name, std::type_index(typeid(T)));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    if constexpr (std::is_default_constructible_v<T>) info.makeComponent = [] { return std::make_unique<T>(); };
  } else {
    info.makeData = [] { return std::make_shared<T>(); };
  }
  return TypeBuilder<T>(info);
}

}  // namespace eng
