// Registration of fields and bindable methods: how each field type is read from a scene file.
// Included by the files that register types, not by game headers.
#pragma once
#include <charconv>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/registry.h"

namespace eng {

using json = nlohmann::json;

// Never returns, so the code after a failed check in a read function may rely on the value's kind
// without an else.
[[noreturn]] void fieldError(const std::string& msg);
// The shortest text that reads back as v.
inline std::string showNumber(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built up to r.ptr. 0.1f comes out as
  // 0.1.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string jsonKind(const json& v);

// Left undefined, so registering a member of an unsupported type stops the build. The Enable slot
// lets whole families, such as enums or component references, share one codec.
template <class T, class Enable = void>
struct FieldCodec;  // specialise for every field type a scene file can set

// A whole number in the int range, and any number in the float range: a value past either would
// be cut silently into another one (or become infinite).
int readInt(const json& v);
float readFloat(const json& v);

template <>
struct FieldCodec<int> {
  static constexpr const char* name = "int";
  static void read(int& out, const json& v, LoadContext&) { out = readInt(v); }
  static std::string show(int v) { return std::to_string(v); }
};
template <>
struct FieldCodec<float> {
  static constexpr const char* name = "float";
  static void read(float& out, const json& v, LoadContext&) { out = readFloat(v); }
  static std::string show(float v) { return showNumber(v); }
};
template <>
struct FieldCodec<bool> {
  static constexpr const char* name = "bool";
  static void read(bool& out, const json& v, LoadContext&) {
    if (!v.is_boolean()) fieldError("expected true or false, got " + jsonKind(v));
    out = v.get<bool>();
  }
  static std::string show(bool v) { return v ? "true" : "false"; }
};
template <>
struct FieldCodec<std::string> {
  static constexpr const char* name = "text";
  static void read(std::string& out, const json& v, LoadContext&) {
    if (!v.is_string()) fieldError("expected a text, got " + jsonKind(v));
    out = v.get<std::string>();
  }
  static std::string show(const std::string& v) { return "\"" + v + "\""; }
};
// The enumerator names of E with values in a small window, taken from the compiler's own spelling
// of each value (an unnamed value prints as a cast), so that a scene file can hold only a value the
// game declares, without a list of values kept beside every enum.
namespace enum_detail {
// The window runs from -8 to 63. An enumerator outside it gets no table entry, so a scene file
// cannot set it.
constexpr int kLowest = -8, kCount = 72;
template <auto V>
std::string_view nameOf() {
  // The compiler puts the template argument into this text, as in "V = eng::Mode::Fast]".
  std::string_view f = __PRETTY_FUNCTION__;
  size_t at = f.rfind("V = ");
  if (at == std::string_view::npos) return {};
  f = f.substr(at + 4);
  // The name ends at ";" where the compiler lists more after it, else at "]".
  f = f.substr(0, f.find_first_of(";]"));
  // A value without an enumerator is spelled as a cast or a number; it gives an empty name, which
  // named() drops.
  if (f.empty() || f[0] == '(' || f[0] == '-' || (f[0] >= '0' && f[0] <= '9')) return {};
  // Cuts the qualifiers: eng::Mode::Fast becomes Fast.
  size_t colon = f.rfind("::");
  return colon == std::string_view::npos ? f : f.substr(colon + 2);
}
// Builds the table for E once, on first use. The views point into the functions' own static texts,
// so they stay valid.
template <class E, int... I>
const std::vector<std::pair<int, std::string_view>>& named(std::integer_sequence<int, I...>) {
  static const auto table = [] {
    std::vector<std::pair<int, std::string_view>> out;
    // Instantiates nameOf for each value of the window at compile time; index 8 stands for value
    // 0.
    std::string_view names[] = {nameOf<static_cast<E>(I + kLowest)>()...};
    for (int i = 0; i < kCount; ++i)
      if (!names[i].empty()) out.emplace_back(i + kLowest, names[i]);
    return out;
  }();
  return table;
}
}  // namespace enum_detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* name = "enum";
  static void read(E& out, const json& v, LoadContext&) {
    // The list of choices grows while searching and is used only if nothing matches. For an enum
    // with Off = 0 and On = 1, a 3 gives "expected one of 0 (Off), 1 (On), got 3". The value must
    // be an integer: 1.0 and the name as text are refused.
    const auto& values = enum_detail::named<E>(std::make_integer_sequence<int, enum_detail::kCount>{});
    std::string choices;
    for (auto& [value, label] : values) {
      if (v.is_number_integer() && v.get<std::int64_t>() == value) {
        out = static_cast<E>(value);
        return;
      }
      choices += (choices.empty() ? "" : ", ") + std::to_string(value) + " (" + std::string(label) + ")";
    }
    fieldError("expected one of " + choices + ", got " + (v.is_number_integer() ? v.dump() : jsonKind(v)));
  }
  static std::string show(E v) { return std::to_string(static_cast<long long>(v)); }
};
template <>
struct FieldCodec<Vec3> {
  static constexpr const char* name = "vector";
  static void read(Vec3& out, const json& v, LoadContext&) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fieldError("expected [x, y, z], got " + jsonKind(v));
    // All three are read before the assignment, so an error in one leaves out unchanged.
    out = {readFloat(v[0]), readFloat(v[1]), readFloat(v[2])};
  }
  static std::string show(const Vec3& v) { return "(" + showNumber(v.x) + ", " + showNumber(v.y) + ", " + showNumber(v.z) + ")"; }
};
template <>
struct FieldCodec<Color> {
  static constexpr const char* name = "colour";
  static void read(Color& out, const json& v, LoadContext&) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fieldError("expected [r, g, b(, a)]");
    for (auto& e : v)
      if (!e.is_number()) fieldError("expected numbers in a colour");
    // Without a fourth number the alpha is 1, so [1, 0, 0] becomes (1, 0, 0, 1).
    out = {readFloat(v[0]), readFloat(v[1]), readFloat(v[2]), v.size() == 4 ? readFloat(v[3]) : 1.0f};
  }
  static std::string show(const Color& c) {
    return "(" + showNumber(c.r) + ", " + showNumber(c.g) + ", " + showNumber(c.b) + ", " + showNumber(c.a) + ")";
  }
};

GameObject* readObjectId(const json& v, LoadContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr const char* name = "object";
  static void read(Ref<GameObject>& out, const json& v, LoadContext& ctx) { out = readObjectId(v, ctx); }
  // Having a target() is what marks a codec as a reference; TypeBuilder::field detects it and
  // fills FieldInfo::target.
  static GameObject* target(const Ref<GameObject>& r) { return r.get(); }
  static std::string show(const Ref<GameObject>& r) { return r ? r->path() : "none"; }
};
// A component reference is written as the id of the object that holds the component.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr const char* name = "component";
  static void read(Ref<C>& out, const json& v, LoadContext& ctx) {
    GameObject* o = readObjectId(v, ctx);
    // No object means an empty reference, whereas an object lacking the component is an error.
    if (!o) { out = nullptr; return; }
    C* c = o->getComponent<C>();
    if (!c) fieldError("object '" + o->path() + "' has no component of the referenced type");
    out = c;
  }
  static GameObject* target(const Ref<C>& r) { return r ? r->gameObject() : nullptr; }
  static std::string show(const Ref<C>& r) { return r ? r->gameObject()->path() : "none"; }
};
template <>
struct FieldCodec<AudioClip> {
  static constexpr const char* name = "clip";
  static void read(AudioClip& out, const json& v, LoadContext& ctx);
  static std::string show(const AudioClip& c) { return c.valid() ? c.name : "none"; }
};
template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* name = "template";
  static void read(TemplateRef& out, const json& v, LoadContext& ctx);
  static std::string show(const TemplateRef& t) { return t ? t->path : "none"; }
};
// A material is a material file's path (shared) or an object of its own fields (this field's alone).
template <>
struct FieldCodec<MaterialRef> {
  static constexpr const char* name = "material";
  static void read(MaterialRef& out, const json& v, LoadContext& ctx);
  static std::string show(const MaterialRef& m) {
    if (!m) return "none";
    // A nameless material with texture a.png and white colour shows as "own a.png (1, 1, 1, 1)".
    return (m->name.empty() ? std::string("own") : m->name) + (m->mainTexture.empty() ? "" : " " + m->mainTexture) + " " +
           FieldCodec<Color>::show(m->color);
  }
};
// DataRef<Template> is kept out, as templates have their own codec. There is no show() here, so
// such fields get no printer.
template <class T>
struct FieldCodec<DataRef<T>, std::enable_if_t<!std::is_same_v<T, Template>>> {
  static constexpr const char* name = "data asset";
  static void read(DataRef<T>& out, const json& v, LoadContext& ctx) {
    // An explicit null clears the reference.
    if (v.is_null()) { out = nullptr; return; }
    if (!v.is_string()) fieldError("expected a data file path, got " + jsonKind(v));
    out = ctx.assets().template load<T>(v.get<std::string>());
  }
};
// A declaration is enough here, as the codec's read is only declared and takes a reference.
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
    // Filled on the side and moved in at the end, so a bad entry leaves the old list whole. T must
    // be default constructible.
    std::vector<T> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::read(tmp[i], v[i], ctx);
      } catch (const std::runtime_error& e) {
        // Puts the index in front; in nested lists these add up, as in "entry 1: entry 0: ...".
        fieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(tmp);
  }
  // Exists only if the entries can be shown, so the check in TypeBuilder::field stays right for
  // lists as well.
  static std::string show(const std::vector<T>& list)
    requires requires(const T& t) { FieldCodec<T>::show(t); }
  {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + FieldCodec<T>::show(list[i]);
    return out + "]";
  }
};

// Maps a bound method's parameter type to its ArgKind and to the Value member that carries it.
// Left undefined for other types, so a method taking one cannot be registered.
template <class A> struct ArgOf;
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static int get(const Value& v) { return v.i; } };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static float get(const Value& v) { return v.f; } };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Value& v) { return v.b; } };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::Text; static std::string get(const Value& v) { return v.s; } };
template <> struct ArgOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; static GameObject* get(const Value& v) { return v.obj.get(); } };

// A collider's shape field reads and shows as its value; the write goes through it.
template <class T>
struct FieldCodec<ShapeField<T>> {
  static constexpr const char* name = FieldCodec<T>::name;
  static void read(ShapeField<T>& out, const json& v, LoadContext& ctx) {
    // The inner codec needs a plain T to write to. Assigning it back goes through the ShapeField,
    // and only once the read has succeeded.
    T value = out;
    FieldCodec<T>::read(value, v, ctx);
    out = value;
  }
  static std::string show(const ShapeField<T>& v) { return FieldCodec<T>::show(v.get()); }
};

// Fills a TypeInfo with type-erased readers, printers and calls. Each lambda keeps only a member
// pointer and gets the object as void*, which self() turns back into T.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& field(const std::string& name, M C::*member) {
    // C may be a base of T, because a pointer to an inherited member carries the class that
    // declares it.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::name;
    f.read = [member](void* obj, const json& v, LoadContext& ctx) {
      FieldCodec<M>::read(self(obj)->*member, v, ctx);
    };
    // Codecs without target() or show() leave the matching function in FieldInfo empty, so its
    // users must test it before calling.
    if constexpr (requires(const M& m) { FieldCodec<M>::target(m); }) {
      f.target = [member](void* obj) { return FieldCodec<M>::target(self(obj)->*member); };
    }
    if constexpr (requires(const M& m) { FieldCodec<M>::show(m); }) {
      // self() takes a non-const pointer; show() only reads through it.
      f.show = [member](const void* obj) { return FieldCodec<M>::show(self(const_cast<void*>(obj))->*member); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Any return value of the method is dropped.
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
    // Plain strips const and reference, so a const std::string& parameter counts as Text.
    put({name, ArgOf<Plain>::kind, [fn](void* obj, const Value& v) { (self(obj)->*fn)(ArgOf<Plain>::get(v)); }});
    return *this;
  }

  // Inherit the fields and methods registered for a base type.
  template <class B>
  TypeBuilder& base(const TypeRegistry& reg) {
    // The base's entries are copied as they are now, so the base must be fully registered first;
    // fields added to it later do not arrive here.
    const TypeInfo* b = reg.find<B>();
    if (!b) throw std::logic_error("base type registered after " + info_.name);
    info_.base = b;
    info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
    for (auto& [n, list] : b->methods)
      for (auto& m : list)
        if (!info_.method(n, m.arg)) put(m);
    return *this;
  }

  // Keeps one check per type: a second call replaces the first.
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
    // The cast goes by way of Component because the void* was made from a Component*. Where that
    // base is not at the start of T, a direct cast to T* would give a wrong address.
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(p));
    else return static_cast<T*>(p);
  }
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(const std::string& name) {
  // Stored under the C++ type as well as the name, which is what lets base() find it by type.
  TypeInfo& info = insert(name, std::type_index(typeid(T)));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    if constexpr (std::is_base_of_v<Behaviour, T>) info.hooks = hookMaskOf<T>();
    // A component that cannot be default constructed is still registered, but with an empty
    // makeComponent.
    if constexpr (std::is_default_constructible_v<T>) info.makeComponent = [] { return std::make_unique<T>(); };
  } else {
    // Data types have no such test: they must be default constructible to compile.
    info.makeData = [] { return std::make_shared<T>(); };
  }
  return TypeBuilder<T>(info);
}

}  // namespace eng
