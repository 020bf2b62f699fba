// Names of the engine's types, for a header that only passes them around (a reference, a pointer,
// a Ref field), so that it need not include what defines them. Include the defining header where a
// type is used: engine/object.h (objects, components, behaviours, Ref), engine/ui.h, engine/audio.h,
// engine/services.h (time, input, application), engine/log.h, engine/assets.h, engine/engine.h.
#pragma once

namespace eng {

class Engine;
struct EngineConfig;
class World;  // engine/world.h

// engine/object.h
class GameObject;
class Component;
class Behaviour;
template <class T>
class Ref;
struct Transform;
struct UiRect;

// engine/math.h
struct Vec3;
struct Color;

// engine/scene.h, engine/registry.h, engine/assets.h
class Scene;
class AsyncLoad;
class TypeRegistry;
struct TypeInfo;
struct LoadContext;
class Assets;
struct AudioClip;
struct Template;
struct Material;

// engine/services.h, engine/log.h, engine/prefs_store.h
struct Time;
struct Input;
struct Screen;
struct PointerState;
class Application;
class QualitySettings;
class Random;
class Log;
class PrefsStore;

// engine/ui.h, engine/audio.h, engine/gui.h, engine/routine.h, engine/physics.h
class Text;
class Image;
class Button;
class Toggle;
class Slider;
class InputField;
class AudioRecord;
class AudioSource;
class Animator;
class Gui;
class Routine;
class Collider;

}  // namespace eng
