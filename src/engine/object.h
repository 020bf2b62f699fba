// Scene objects, components and behaviours, and the safe references the game holds to them.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace eng {

class Engine;
class Scene;
class GameObject;
struct TypeInfo;
class Collider;
class Behaviour;
class Gui;
class Routine;
class SceneBuilder;
class Log;
struct Time;
struct Input;
struct Screen;
struct PointerState;
class Application;
class QualitySettings;
class Random;
class World;

// Anything a Ref can point at. The life token dies with the target, so a Ref never dangles.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Trackable*>(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

struct Transform {
  Vec3 localPosition;
  Vec3 localRotation;  // Euler degrees
  Vec3 localScale{1, 1, 1};
};

// Where a UI element sits, in reference pixels relative to its parent's rect (1280 x 720 canvas).
// A window of another shape shows more canvas on two sides: the anchor says where in that growth of
// its parent the element stays (0 = the left or top edge, 1 = the right or bottom, 0.5 = centred, as
// without an anchor), and a stretched element grows with its parent.
struct UiRect {
  bool present = false;
  float x = 0, y = 0, w = 0, h = 0;
  float anchorX = 0.5f, anchorY = 0.5f;
  bool stretch = false;
};

class Component : public Trackable {
 public:
  ~Component() override = default;
  GameObject* gameObject() const { return object_; }
  const TypeInfo* typeInfo() const { return type_; }
  Engine& engine() const;
  // What a behaviour asks of its engine (engine/world.h): objects, look-ups, scenes, time scale.
  World world() const;
  // The engine's log, game time (its scale too), input and other per-engine services, for a
  // component whose file needs nothing else of the engine's class (engine/log.h and
  // engine/services.h define them).
  Log& log() const;
  Time& time() const;
  Input& input() const;
  Application& app() const;
  Screen& screen() const;
  PointerState& pointerState() const;
  QualitySettings& quality() const;
  Random& random() const;
  template <class T> T* getComponent() const;
  // Active for look-ups: object active in the hierarchy and, for behaviours, enabled.
  virtual bool isActiveAndEnabled() const;
  // Itself when it is a collider, known from its attachment: cheaper than a cast for the queries
  // that walk every component.
  Collider* collider() const { return collider_; }
  // Itself when it is a behaviour, known from its attachment as well.
  Behaviour* behaviour() const { return behaviour_; }
  // Its concrete type's number (see componentTypeNumber); kNoTypeNumber until attached.
  uint32_t typeNumber() const { return typeNo_; }
  static constexpr uint32_t kNoTypeNumber = UINT32_MAX;

 private:
  friend class GameObject;
  friend class Engine;
  friend class OverlapPass;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Collider* collider_ = nullptr;
  Behaviour* behaviour_ = nullptr;
  uint32_t typeNo_ = kNoTypeNumber;
  unsigned long long id_ = 0;  // unique per engine run; colliders key their overlaps by it
};

// A small number per concrete component type, handed out as types are first attached, so that a
// look-up by type reads a table instead of running a dynamic_cast (and its name compares) on
// every component it passes.
uint32_t componentTypeNumber(const std::type_info& type);

// `c` as a T, or null. Whether a concrete type is a T never changes, so each answer is kept,
// by the concrete type's number; the engine runs on one thread.
template <class T>
T* componentAs(const Component* c) {
  auto* mc = const_cast<Component*>(c);
  if constexpr (std::is_same_v<T, Component>) {
    return mc;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(mc);
  } else {
    static std::vector<int8_t> known;  // by type number: 1 a T, 0 not, -1 not asked yet
    uint32_t n = c->typeNumber();
    if (n < known.size() && known[n] >= 0) return known[n] ? static_cast<T*>(mc) : nullptr;
    T* t = dynamic_cast<T*>(mc);
    if (n != Component::kNoTypeNumber) {
      if (n >= known.size()) known.resize(n + 1, -1);
      known[n] = t != nullptr;
    }
    return t;
  }
}

// The per-frame hooks the engine keeps a list of behaviours for. A behaviour sits in a hook's
// list only when its type overrides that hook, so a pass touches only what takes part in it.
enum class Hook : unsigned { Start, Update, LateUpdate, FixedStep, Gui, Focus };
constexpr unsigned kHookKinds = 6;
constexpr unsigned hookBit(Hook h) { return 1u << static_cast<unsigned>(h); }
// A behaviour whose concrete type is unknown (attached through a base pointer) takes every hook.
// Not a pass of its own: the type hears contacts (trigger enter or exit, collision enter), so the
// overlap pass keeps the pairs its colliders touch.
constexpr unsigned kContactBit = 1u << kHookKinds;
constexpr unsigned kAllHooks = ((1u << kHookKinds) - 1) | kContactBit;

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const override;
  bool created() const { return created_; }
  // Whether its type overrides a contact hook (trigger enter or exit, collision enter).
  bool hearsContacts() const { return hooks_ & kContactBit; }

  // Hooks, named after the moment the engine calls them.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFixedStep() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onGui(Gui&) {}
  // The application lost (false) or regained (true) the player's attention: window focus, phone
  // sent to the background.
  virtual void onApplicationFocus(bool /*hasFocus*/) {}
  virtual void onDestroy() {}
  // Asked once, when the behaviour is attached (see Component::collider).
  virtual Collider* asCollider() { return nullptr; }

  // Shorthands for the engine's delayed calls and timed routines owned by this behaviour.
  void invoke(const std::string& method, float delay);
  void cancelInvoke(const std::string& method);
  bool isInvoking(const std::string& method) const;
  void startRoutine(Routine r);
  void stopAllRoutines();

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneBuilder;
  // The enable and disable hooks always come in pairs, even when a hook changes the hierarchy
  // (a creation hook that hides its own object gets neither).
  void runEnable() {
    if (enableRan_) return;
    enableRan_ = true;
    onEnable();
  }
  void runDisable() {
    if (!enableRan_) return;
    enableRan_ = false;
    onDisable();
  }
  uint32_t slots_[kHookKinds] = {};  // index in each of the engine's hook lists
  unsigned hooks_ = kAllHooks;       // which hooks its type overrides
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableRan_ = false;
};

// Whether T's hook `fn` is another than Behaviour's own no-op (a hook T overrides out of reach, as
// a private member, counts as overridden).
#define ENG_OVERRIDES(T, fn, Sig)                                                    \
  ([]<class U>() {                                                                    \
    if constexpr (requires { &U::fn; }) return !std::is_same_v<decltype(&U::fn), Sig>; \
    else return true;                                                                 \
  }.template operator()<T>())

// The hooks a behaviour type overrides, read from the type itself at compile time.
template <class T>
constexpr unsigned hookMaskOf() {
  static_assert(std::is_base_of_v<Behaviour, T>);
  unsigned m = 0;
  if (ENG_OVERRIDES(T, onStart, void (Behaviour::*)())) m |= hookBit(Hook::Start);
  if (ENG_OVERRIDES(T, onUpdate, void (Behaviour::*)())) m |= hookBit(Hook::Update);
  if (ENG_OVERRIDES(T, onLateUpdate, void (Behaviour::*)())) m |= hookBit(Hook::LateUpdate);
  if (ENG_OVERRIDES(T, onFixedStep, void (Behaviour::*)())) m |= hookBit(Hook::FixedStep);
  if (ENG_OVERRIDES(T, onGui, void (Behaviour::*)(Gui&))) m |= hookBit(Hook::Gui);
  if (ENG_OVERRIDES(T, onTriggerEnter, void (Behaviour::*)(Collider&)) ||
      ENG_OVERRIDES(T, onTriggerExit, void (Behaviour::*)(Collider&)) ||
      ENG_OVERRIDES(T, onCollisionEnter, void (Behaviour::*)(Collider&)))
    m |= kContactBit;
  if (ENG_OVERRIDES(T, onApplicationFocus, void (Behaviour::*)(bool))) m |= hookBit(Hook::Focus);
  return m;
}
#undef ENG_OVERRIDES

class GameObject : public Trackable {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  UiRect rect;

  Engine& engine() const { return *engine_; }
  Scene* scene() const;
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* child(const std::string& childName) const;
  std::string path() const;  // names from the root, joined by "/"
  const std::string& tag() const { return tag_; }
  // Through the engine's tag index, so that look-ups by tag see the change at once.
  void setTag(std::string tag);

  bool activeSelf() const { return active_; }
  // Kept current by every change of an own switch or of a parent, so reading it is free.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool destroyed() const { return destroyPending_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) attach(std::move(c), hookMaskOf<T>());
    else attach(std::move(c));
    return raw;
  }
  // `hooks`: the hooks the component's type overrides, when it is a behaviour.
  Component* attach(std::unique_ptr<Component> c, unsigned hooks = kAllHooks);
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  Component* componentOfType(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The transform relative to the parent. It changes only through these setters, which mark the
  // object and its children moved, so that the world transforms and collider shapes cached from
  // it are recomposed once, on the next read, and an unmoved world costs nothing to check.
  const Transform& transform() const { return transform_; }
  const Vec3& localPosition() const { return transform_.localPosition; }
  const Vec3& localRotation() const { return transform_.localRotation; }
  const Vec3& localScale() const { return transform_.localScale; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Vec3& eulerDegrees);
  void setLocalScale(const Vec3& s);
  void setTransform(const Transform& t);

  // World transform, composed through the parents.
  Vec3 worldPosition() const { return world().position; }
  Mat3 worldMatrix() const { return world().rotation; }
  Vec3 worldRotation() const { return worldMatrix().toEuler(); }
  Vec3 worldScale() const { return world().scale; }
  Vec3 forward() const { return worldMatrix() * Vec3{0, 0, 1}; }
  void setWorldPosition(const Vec3& p);
  void setWorldRotation(const Vec3& eulerDegrees);
  // Turns the object about its own axes by these Euler angles (degrees).
  void rotate(const Vec3& eulerDegrees);
  // Turns the object so that its forward axis points at `target`, the world's up as up.
  void lookAt(const Vec3& target);

  void setParent(GameObject* newParent);  // keeps the local transform
  // Reparents and keeps the world position, rotation and scale (null: becomes a root of its scene).
  void setParentKeepingWorld(GameObject* newParent);

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneBuilder;
  friend class Behaviour;
  friend class Collider;
  friend class ColliderCache;
  void propagateActivation(bool nowActive);
  void runActivationHooks();
  // Recomputes the cached active state of this object and, where it changed, of its children.
  void refreshActive();
  // The one way an object joins the hierarchy: under `parent`, or with none among `scene`'s roots.
  static GameObject* link(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene);
  // Takes the object out of its parent's children or its scene's roots (null when in neither).
  std::unique_ptr<GameObject> unlink();

  // The world transform as last composed; good while `worldStale_` is false. A stale object's
  // children are all stale too, so marking a subtree stops where it meets one.
  struct WorldCache {
    Mat3 rotation;
    Vec3 position;
    Vec3 scale{1, 1, 1};
  };
  void markMoved();
  // Its colliders' shapes changed: the collider cache hears of it once until its next refresh.
  void collidersMoved() {
    if (!hasColliders_ || colliderMoved_) return;
    colliderMoved_ = true;
    noteCollidersMoved();
  }
  void noteCollidersMoved();
  const WorldCache& world() const;

  Engine* engine_;
  std::string tag_ = "Untagged";
  size_t tagSlot_ = 0;  // index in the engine's list of objects with this tag
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool live_ = false;  // hooks run only once the object has joined a scene
  bool hasColliders_ = false;   // the collider cache hears of its moves
  bool colliderMoved_ = false;  // in the collider cache's list of moved objects
  mutable bool worldStale_ = true;
  Transform transform_;
  mutable WorldCache world_;
};

template <class T>
T* Component::getComponent() const {
  return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace eng
