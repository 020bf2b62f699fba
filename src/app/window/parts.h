// Pieces of the window client: how the canvas fits the window, drawing, and the tones of played clips.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window/world.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/ui_pointer.h"

namespace app {

class PlayRecorder;

// The window's renderer, drawing in blended mode: the accelerated one (with `flags`, such as vertical
// sync) where GL draws on a graphics device, else SDL's software renderer, which draws these sprites
// faster than a GL rasteriser in software and holds far less memory; SDL_RENDER_DRIVER overrides.
SDL_Renderer* createRenderer(SDL_Window* window, Uint32 flags = 0);

// The UI canvas scaled to fit the window whole and centred; the world view fills the window.
struct View {
  float scale = 1, offX = 0, offY = 0;
  int width = 0, height = 0;  // the window's drawable size
  static View fit(int w, int h) {
    View v;
    v.width = w;
    v.height = h;
    eng::CanvasArea a = eng::visibleCanvas(w, h);
    v.scale = std::max(0.01f, a.scale);
    v.offX = -a.x * v.scale;
    v.offY = -a.y * v.scale;
    return v;
  }
  SDL_FRect toScreen(float x, float y, float w, float h) const {
    return {offX + x * scale, offY + y * scale, w * scale, h * scale};
  }
  float canvasX(float sx) const { return (sx - offX) / scale; }
  float canvasY(float sy) const { return (sy - offY) / scale; }
};

// The on-screen movement stick, in canvas pixels; the knob's offset is -1..1 of the radius. It keeps
// to the lower left corner of the window, over the HUD's pad there.
struct Stick {
  static constexpr float kFromLeft = 150, kFromBottom = 150;
  bool shown = false, held = false;
  float x = kFromLeft, y = eng::kCanvasHeight - kFromBottom, radius = 90;
  float knobX = 0, knobY = 0;
};

// Whether a button, toggle, slider or text input lies under a canvas point.
bool uiUnder(const eng::Engine& engine, float x, float y);

// SDL's events become the engine's input: keys, the mouse and touch fingers, the focus.
class WindowInput {
 public:
  WindowInput(eng::Engine& engine, eng::UiPointer& pointer) : engine_(engine), pointer_(pointer) {}
  // Keeps the event for the next frame; returns false when the player closed the window.
  bool handle(const SDL_Event& e, const View& view);
  // Hands the events kept since the last frame to the engine's next frame, which handles them at
  // its input stage (so that what a click's handler writes commits with that frame), and then
  // sets the movement axes; the stick takes fingers only while it is shown.
  void deliver(bool stickShown);
  // Sets the movement axes for the next frame from the keys and the stick as they are.
  void updateAxes(bool stickShown);
  // The pointer as the game asks for it: shown or hidden, free or locked (relative mouse mode);
  // `free` shows it unlocked whatever the game asks (the inspector is open).
  void applyPointerState(bool free = false);
  const Stick& stick() const { return stick_; }
  // Tells the recorder what the player does, while recording (null: not recording).
  void record(PlayRecorder* recorder) { recorder_ = recorder; }
  // The game's camera, found by this tag: the game turns the axes by its yaw, the window undoes that.
  void steerFrom(std::string viewTag) { viewTag_ = std::move(viewTag); }

 private:
  static constexpr SDL_FingerID kNone = -2;
  void process(const SDL_Event& e, const View& view);
  void keyDown(const SDL_KeyboardEvent& k);
  void fingerDown(SDL_FingerID id, float x, float y);
  void fingerMove(SDL_FingerID id, float x, float y, float dx, float dy);
  void fingerUp(SDL_FingerID id, float x, float y);
  void moveStick(float x, float y);
  void loseFocus();
  void gainFocus();
  // A locked pointer acts at the centre of the canvas, as the engine samples it.
  bool locked() const { return engine_.pointerState().lock == eng::PointerLock::Locked; }
  float canvasX(const View& view, float x) const { return locked() ? eng::kCanvasWidth / 2 : view.canvasX(x); }
  float canvasY(const View& view, float y) const { return locked() ? eng::kCanvasHeight / 2 : view.canvasY(y); }

  eng::Engine& engine_;
  eng::UiPointer& pointer_;
  Stick stick_;
  SDL_FingerID stickFinger_ = kNone, pointerFinger_ = kNone;
  PlayRecorder* recorder_ = nullptr;
  std::string viewTag_;
  std::vector<std::pair<SDL_Event, View>> events_;  // since the last delivery
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // a delivery outliving the window does nothing
};

// How a selectable shows: its image takes the catalogue's sprite NAME.pressed (.hover, .disabled).
enum class UiState { Normal, Pressed, Hover, Disabled };
const char* stateName(UiState s);

// Draws one frame: the world, then the UI of every loaded scene, then the GUI labels.
class Painter : public eng::Gui {
 public:
  Painter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue);
  ~Painter() override;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void drawFrame(eng::Engine& engine, const eng::UiPointer& pointer, const View& view, const Stick& stick = {});
  // Whether the world shows the object the camera follows, in play (not paused): the stick's time.
  bool playing(eng::Engine& engine) const;
  const WorldPainter& world() const { return world_; }
  WorldPainter& world() { return world_; }
  void label(float x, float y, float w, float h, const std::string& text, const eng::GuiStyle& style) override;
  void image(float x, float y, float w, float h, const std::string& sprite, const eng::Color& tint) override;

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    long long lastUsed = 0;
  };
  enum class Align { Left, Center, Right };

  void drawUi(const eng::Engine& engine, const eng::UiPointer& pointer);
  void drawElement(const eng::UiBox& box, const eng::UiPointer& pointer, const std::set<const eng::Text*>& hidden);
  void drawImage(const eng::Image& img, const SDL_FRect& r, UiState state, float turn = 1);
  // The catalogue's art for a sprite in a state (its own art when it has none for the state).
  const SpriteArt* artFor(const std::string& sprite, UiState state) const;
  // Art in r, tinted, its left `amount` shown; false when it has nothing to draw with.
  bool drawArt(const SpriteArt& art, const SDL_FRect& r, const eng::Color& tint, float amount = 1, float turn = 1);
  void drawParts(const SpriteArt& art, const SDL_FRect& r, const eng::Color& tint, float turn);
  void drawSliced(SDL_Texture* t, const SDL_Rect& src, const SpriteArt& art, const SDL_FRect& r);
  SDL_Texture* discTexture();
  void drawToggle(const eng::Toggle& t, const SDL_FRect& r);
  void drawSlider(const eng::Slider& s, const SDL_FRect& r);
  void drawStick(const Stick& stick);
  // A catalogue sprite in r, tinted, its left `amount` shown; false when the sprite has no picture.
  bool drawSprite(const std::string& sprite, const SDL_FRect& r, const eng::Color& tint, float amount = 1);
  void drawSelectable(const eng::Selectable& s, const SDL_FRect& r, bool hasImage, bool stateArt,
                      const eng::UiPointer& pointer);
  // Draws text inside r; vertically centred unless `top`; returns the drawn width in pixels.
  float drawText(const std::string& text, float sizePx, const eng::Color& c, const SDL_FRect& r, Align align,
                 bool top = false, bool wrap = true, const std::string& fontName = "");
  void drawShadowedText(const std::string& text, float sizePx, const eng::Color& c, const SDL_FRect& r, Align align,
                        bool top, const std::string& fontName = "");
  const Cached* textTexture(const std::string& text, int sizePx, const eng::Color& c, int wrapPx, const std::string& fontName);
  TTF_Font* font(const std::string& name, int sizePx);
  void fill(const SDL_FRect& r, const eng::Color& c);
  void outline(const SDL_FRect& r, const eng::Color& c);
  void fillCircle(float cx, float cy, float radius, const eng::Color& c);
  void fillPie(const SDL_FRect& r, float amount, const eng::Color& c);
  void dropUnusedTexts();

  SDL_Renderer* renderer_;
  eng::Log& log_;
  std::string fontPath_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, Cached> texts_;
  const Catalogue& catalogue_;
  WorldPainter world_;
  SDL_Texture* disc_ = nullptr;
  View view_;
  long long frame_ = 0;
};

// Plays the sound file of every played clip and the music of the playing music source, when an
// audio device opens; silent otherwise.
class SoundPlayer {
 public:
  SoundPlayer(eng::Log& log, const Catalogue& catalogue);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  void playNew(const eng::AudioRecord& record);
  // The music of the playing music source, as the place and the moment the world shows it say;
  // and, while the scene's world-sound source is on, the world's sounds and its ambient loop.
  void followMusic(const eng::Engine& engine, const WorldPainter& world);

 private:
  struct Sound {
    std::vector<Sint16> samples;  // a generated tone's, which the chunk points into
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* soundFor(const std::string& clip);
  Mix_Chunk* fileSound(const std::string& file);  // a file of the package, loaded once
  void followAmbient(const std::string& file);
  std::string fileOf(const std::map<std::string, std::string>& table, const std::string& clip) const;

  eng::Log& log_;
  const Catalogue& catalogue_;
  bool open_ = false;
  int rate_ = 0, channels_ = 0;
  size_t cursor_ = 0;
  std::map<std::string, std::unique_ptr<Sound>> sounds_;
  Mix_Music* music_ = nullptr;
  std::string musicFile_;
  std::map<std::string, Mix_Chunk*> files_;  // null: could not be loaded
  std::string ambient_;
};

}  // namespace app
