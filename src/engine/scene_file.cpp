// Builds objects from scene and template files in two passes: first every object and component
// (so that ids resolve in any order), then every field. Nothing is kept if any step fails.
#include "engine/scene_file.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"

namespace eng {

// The message holds no place. Callers catch it and add what they know, such as the binding key,
// the object path or the file.
void fieldError(const std::string& msg) { throw std::runtime_error(msg); }

std::string jsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    // The JSON library keeps signed and unsigned integers as separate types; to the author of a
    // file both are ints.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an int";
    case json::value_t::number_float: return "a float";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

int readInt(const json& v) {
  if (!v.is_number_integer()) fieldError("expected an int, got " + jsonKind(v));
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would become -1 and pass. Both limits are included, so 2147483647 is accepted and 2147483648
  // refused.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                             : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
    fieldError("the whole number " + v.dump() + " is outside the int range");
  return v.get<int>();
}

float readFloat(const json& v) {
  if (!v.is_number()) fieldError("expected a number, got " + jsonKind(v));
  double d = v.get<double>();
  // Tested before the cast because converting an out-of-range double to float is undefined: 1e39
  // is a fine double but is refused here. The negated form also refuses NaN, for which every
  // comparison is false.
  if (!(std::abs(d) <= FLT_MAX)) fieldError("the number " + v.dump() + " is outside the float range");
  return static_cast<float>(d);
}

// A JSON null gives a null pointer without an error, while an id that is not found throws. A
// context without objectById therefore refuses every id.
GameObject* readObjectId(const json& v, LoadContext& ctx) {
  if (v.is_null()) return nullptr;
  if (!v.is_number_integer()) fieldError("expected an object id, got " + jsonKind(v));
  GameObject* o = ctx.objectById ? ctx.objectById(v.get<long long>()) : nullptr;
  if (!o) fieldError("unknown object id " + std::to_string(v.get<long long>()));
  return o;
}

void FieldCodec<AudioClip>::read(AudioClip& out, const json& v, LoadContext& ctx) {
  if (v.is_null()) { out = {}; return; }
  if (!v.is_string()) fieldError("expected a clip name, got " + jsonKind(v));
  // The clip is copied into `out` only after the lookup has succeeded, so an unknown name leaves
  // the field unchanged.
  const AudioClip* c = ctx.engine.assets().clip(v.get<std::string>());
  if (!c) fieldError("unknown clip '" + v.get<std::string>() + "' (not in sounds/clips.json)");
  out = *c;
}

void FieldCodec<TemplateRef>::read(TemplateRef& out, const json& v, LoadContext& ctx) {
  if (v.is_null()) { out = nullptr; return; }
  if (!v.is_string()) fieldError("expected a template path, got " + jsonKind(v));
  out = ctx.engine.assets().loadTemplate(v.get<std::string>());
}

void FieldCodec<UiEvent>::read(UiEvent& out, const json& v, LoadContext& ctx) {
  if (!v.is_array()) fieldError("expected a list of bindings, got " + jsonKind(v));
  // Bindings are gathered here and moved to `out` after the last one has passed, so a fault in any
  // binding leaves the event as it was.
  UiEvent ev;
  for (size_t i = 0; i < v.size(); ++i) {
    const json& b = v[i];
    std::string where = "binding " + std::to_string(i) + ": ";
    if (!b.is_object()) fieldError(where + "expected an object");
    for (auto& [k, _] : b.items())
      if (k != "target" && k != "type" && k != "method" && k != "arg") fieldError(where + "unknown key '" + k + "'");
    // Presence is tested before the values are read, because operator[] on a const JSON object
    // must not be given a missing key.
    if (!b.contains("target") || !b.contains("type") || !b.contains("method") || !b["type"].is_string() ||
        !b["method"].is_string())
      fieldError(where + "needs target, type and method");
    Binding bind;
    bind.target = readObjectId(b["target"], ctx);
    bind.type = b["type"].get<std::string>();
    bind.method = b["method"].get<std::string>();
    const TypeInfo* t = ctx.engine.types().find(bind.type);
    if (!t) fieldError(where + "unknown type '" + bind.type + "'");
    if (!t->method(bind.method)) fieldError(where + "unknown method '" + bind.type + "." + bind.method + "'");
    if (!bind.target->componentOfType(bind.type))
      fieldError(where + "object '" + bind.target->path() + "' has no " + bind.type);
    if (b.contains("arg")) {
      const json& a = b["arg"];
      bool takesFloat = t->method(bind.method, ArgKind::Float) && !t->method(bind.method, ArgKind::Int);
      if (a.is_boolean()) bind.arg = Value::ofBool(a.get<bool>());
      else if (a.is_number_integer() && !takesFloat) bind.arg = Value::ofInt(readInt(a));
      else if (a.is_number()) bind.arg = Value::ofFloat(readFloat(a));
      else if (a.is_string()) bind.arg = Value::ofText(a.get<std::string>());
      else if (a.is_object() && a.contains("object")) bind.arg = Value::ofObject(readObjectId(a["object"], ctx));
      else fieldError(where + "an argument is an int, float, bool, text or {\"object\": id}");
    }
    // Runs whether or not "arg" was given, so a method that needs an argument is refused at load
    // when the binding has none. The message names the kind of the first overload, even when the
    // method has several; that overload exists, as the name was looked up above.
    if (!t->method(bind.method, bind.arg.kind))
      fieldError(where + bind.type + "." + bind.method + " takes " + argKindName(t->method(bind.method)->arg) +
                 ", given " + argKindName(bind.arg.kind));
    ev.bindings.push_back(std::move(bind));
  }
  out.bindings = std::move(ev.bindings);
}

// A component that exists but still waits for its field values. `fields` points into the parsed
// document and `component` into an object the caller owns, so both must outlive resolveFields().
struct Pending {
  Component* component;
  const TypeInfo* type;
  const json* fields;
  std::string where;
};

// Holds the state of one file across both passes: call object() for each root, then
// resolveFields() once. Ids are shared by all roots, so a field under one root can point at an
// object under another. The caller owns the returned objects and must keep them alive until the
// second pass is over.
class SceneBuilder {
 public:
  static constexpr int kMaxDepth = 100;

  SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  // Builds one object with its components and, by recursion, its children, but leaves component
  // fields for later. Unfinished objects are held by unique_ptr, so a throw at any level frees
  // what was built.
  std::unique_ptr<GameObject> object(const json& j, const std::string& parentPath, int depth = 0) {
    if (!j.is_object()) fail(parentPath.empty() ? "<root>" : parentPath, "an object must be a JSON object");
    // The builder recurses once per level, and no screen or level needs more than a few dozen.
    if (depth >= kMaxDepth)
      fail(parentPath, "'children' nest deeper than " + std::to_string(kMaxDepth) + " levels");
    // The name is read ahead of the loop because every message, component and child path needs it,
    // wherever the key stands. A child "Score" of "Canvas" gets the path "Canvas/Score".
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (name.empty()) fail(path.empty() ? parentPath + "/?" : path, "every object needs a text 'name'");
    auto obj = std::make_unique<GameObject>(engine_, name);
    std::optional<std::pair<float, float>> anchor;
    bool stretch = false;
    for (auto& [key, v] : j.items()) {
      if (key == "name") continue;
      if (key == "id") {
        if (!v.is_number_integer()) fail(path, "'id' must be an int");
        // emplace does not replace an existing entry; it reports false when the id is taken. The
        // map spans the whole file, so ids must differ between roots too.
        if (!ids_.emplace(v.get<long long>(), obj.get()).second)
          fail(path, "duplicate id " + std::to_string(v.get<long long>()));
      } else if (key == "tag") {
        if (!v.is_string()) fail(path, "'tag' must be a text");
        obj->setTag(v.get<std::string>());
      } else if (key == "active") {
        if (!v.is_boolean()) fail(path, "'active' must be true or false");
        obj->setActive(v.get<bool>());  // not live yet: no hook runs
      } else if (key == "transform") {
        transform(*obj, v, path);
      } else if (key == "rect") {
        if (!v.is_array() || v.size() != 4) fail(path, "'rect' must be [x, y, w, h]");
        for (auto& e : v)
          if (!e.is_number()) fail(path, "'rect' must be [x, y, w, h]");
        try {
          // readFloat adds a range check to the type check above, so a number too large for a
          // float is reported with this object's path.
          obj->rect = {true, readFloat(v[0]), readFloat(v[1]), readFloat(v[2]), readFloat(v[3])};
        } catch (const std::exception& e) {
          fail(path + " rect", e.what());
        }
      } else if (key == "anchor") {
        // Read after the loop: the rect may come later in the object.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          fail(path, "'anchor' must be [x, y], each from 0 to 1");
        float ax = v[0].get<float>(), ay = v[1].get<float>();
        if (!(ax >= 0 && ax <= 1 && ay >= 0 && ay <= 1)) fail(path, "'anchor' must be [x, y], each from 0 to 1");
        anchor = {ax, ay};
      } else if (key == "stretch") {
        if (!v.is_boolean()) fail(path, "'stretch' must be true or false");
        stretch = v.get<bool>();
      } else if (key == "components") {
        if (!v.is_array()) fail(path, "'components' must be a list");
        // Components are attached at once, but their fields may name objects not built yet, so
        // component() only queues those.
        for (auto& c : v) component(*obj, c, path);
      } else if (key == "children") {
        if (!v.is_array()) fail(path, "'children' must be a list");
        for (auto& c : v) {
          // The child comes back complete with its own descendants before it is linked, and the
          // parent path handed down is this object's.
          GameObject::link(object(c, path, depth + 1), obj.get(), nullptr);
        }
      } else {
        fail(path, "unknown key '" + key + "'");
      }
    }
    // Only a true 'stretch' counts here: "stretch": false without a rect is accepted, while any
    // 'anchor' without one is refused.
    if ((anchor || stretch) && !obj->rect.present) fail(path, "'anchor' and 'stretch' need a 'rect'");
    if (anchor) std::tie(obj->rect.anchorX, obj->rect.anchorY) = *anchor;
    obj->rect.stretch = stretch;
    return obj;
  }

  // Second pass: gives each queued component its values through the readers in the type registry.
  // It must follow the last object() call, or ids of objects not yet built would be reported as
  // unknown.
  void resolveFields() {
    // An unknown id yields null here, and readObjectId turns that into the error.
    LoadContext ctx{engine_, file_, [this](long long id) -> GameObject* {
                      auto it = ids_.find(id);
                      return it == ids_.end() ? nullptr : it->second;
                    }};
    for (auto& p : pending_) {
      for (auto& [key, v] : p.fields->items()) {
        // Already used in component() to choose the factory.
        if (key == "type") continue;
        // Handled apart from the registered fields, as it belongs to Behaviour itself. The cast
        // gives null for a component that is not a behaviour, which is refused even when the value
        // is a bool.
        if (key == "enabled") {
          auto* b = dynamic_cast<Behaviour*>(p.component);
          if (!v.is_boolean() || !b) fail(p.where, "'enabled' must be true or false on a behaviour");
          b->enabled_ = v.get<bool>();
          continue;
        }
        const FieldInfo* f = p.type->field(key);
        // An unknown key stops the load, so a misspelt field cannot quietly keep its default.
        if (!f) fail(p.where, "unknown field '" + key + "'");
        try {
          // The void pointer is made from a Component*, so a reader has to turn it back into a
          // Component* before casting down to the concrete type; the two addresses may differ when
          // a type has several bases.
          f->read(static_cast<void*>(p.component), v, ctx);
        } catch (const std::exception& e) {
          // A template or data file that fails names itself; this says which field named it.
          fail(p.where + " field '" + key + "'", e.what());
        }
      }
    }
  }

  // Gives messages of the form "file: Canvas/Score: 'tag' must be a text". LoadError is itself a
  // std::exception, so a call inside one of the try blocks would be caught and given its place
  // twice; keep calls outside them or in the catch.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw LoadError(file_ + ": " + where + ": " + what);
  }

 private:
  // Each key selects the setter to call, and the value is read in full before that setter runs.
  // Keys left out keep what the new object started with.
  void transform(GameObject& o, const json& v, const std::string& path) {
    if (!v.is_object()) fail(path, "'transform' must be an object");
    // No id lookup is needed, since a transform holds only vectors.
    LoadContext ctx{engine_, file_, nullptr};
    for (auto& [key, e] : v.items()) {
      auto set = key == "position"   ? &GameObject::setLocalPosition
                 : key == "rotation" ? &GameObject::setLocalRotation
                 : key == "scale"    ? &GameObject::setLocalScale
                                     : nullptr;
      if (!set) fail(path, "unknown transform key '" + key + "'");
      Vec3 value;
      try {
        FieldCodec<Vec3>::read(value, e, ctx);
      } catch (const std::exception& ex) {
        fail(path + " transform " + key, ex.what());
      }
      (o.*set)(value);
    }
  }

  void component(GameObject& o, const json& c, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(path, "a component needs a text 'type'");
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* t = engine_.types().find(typeName);
    // The registry also holds data types, which have a name but cannot be attached, so being found
    // is not enough.
    if (!t || !t->isComponent || !t->makeComponent) fail(path, "unknown component type '" + typeName + "'");
    Component* comp = o.attach(t->makeComponent(), t->hooks);  // the object is not live: no hook runs
    // Keeps the address of the JSON, not a copy, along with a place text ready for messages.
    pending_.push_back({comp, t, &c, path + " component '" + typeName + "'"});
  }

  Engine& engine_;
  std::string file_;
  std::map<long long, GameObject*> ids_;
  std::vector<Pending> pending_;
};

namespace SceneFile {

// Checks the outer form, builds every root, then fills the fields. If any step throws, `roots`
// frees all objects built so far and the caller receives none.
std::vector<std::unique_ptr<GameObject>> buildScene(Engine& engine, const std::string& file, const json& doc) {
  SceneBuilder b(engine, file);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    b.fail("<file>", "a scene file is an object with a list 'objects'");
  for (auto& [key, _] : doc.items())
    if (key != "objects") b.fail("<file>", "unknown key '" + key + "'");
  std::vector<std::unique_ptr<GameObject>> roots;
  for (auto& o : doc["objects"]) roots.push_back(b.object(o, ""));
  // Must stay after the loop, so that a component in the first root can refer to an id in the
  // last.
  b.resolveFields();
  return roots;
}

// Each call builds new objects from the parsed JSON with a builder of its own, so the ids of one
// instance cannot clash with those of another.
std::unique_ptr<GameObject> buildTemplate(Engine& engine, const Template& tpl) {
  SceneBuilder b(engine, tpl.path);
  const json& doc = *tpl.root;
  // With 'object' present, a size of 1 rules out any other key.
  if (!doc.is_object() || !doc.contains("object") || doc.size() != 1)
    b.fail("<file>", "a template file is an object with one key 'object'");
  auto root = b.object(doc["object"], "");
  b.resolveFields();
  return root;
}

}  // namespace SceneFile
}  // namespace eng
