// Drawing of a frame: the world, the UI of the loaded scenes and the GUI labels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/window/goal_arrow.h"
#include "app/window/parts.h"
#include "engine/physics.h"

namespace app {

namespace {

// The standard place of the Debian font package the game draws its texts with.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SDL_Color sdl(const eng::Color& c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// These colours stand in for controls that have no art in the catalogue. The slider's filled part
// uses kAccent even over a track picture.
const eng::Color kControl{0.82f, 0.84f, 0.88f, 1};
const eng::Color kControlDark{0.25f, 0.27f, 0.32f, 1};
const eng::Color kAccent{0.25f, 0.55f, 0.95f, 1};
const eng::Color kInk{0.1f, 0.1f, 0.12f, 1};

}  // namespace

// Without the default font fontPath_ stays empty, and font() then gives null for every text whose
// named font the catalogue cannot supply either. The rest of the frame draws as usual.
Painter::Painter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue)
    : renderer_(renderer), log_(log), catalogue_(catalogue), world_(renderer, log, catalogue) {
  if (std::filesystem::exists(kFontFile)) fontPath_ = kFontFile;
  else log_.warning(std::string("font not found: ") + kFontFile + " (package fonts-dejavu-core); texts are not drawn");
}

// The renderer is borrowed, so it must outlive the painter: SDL textures belong to their renderer
// and die with it. TTF_Quit must also come later than this.
Painter::~Painter() {
  if (disc_) SDL_DestroyTexture(disc_);
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  // A font that failed to open is kept in the map as null, hence the check.
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

// True while time runs, meaning a time scale above 0.01, and at least one object carries the
// follow tag.
bool Painter::playing(eng::Engine& engine) const {
  return engine.timeScale() > 0.01f && !engine.tagged(catalogue_.followTag).empty();
}

// The order is the layering: each step paints over the ones before it. view_ and frame_ are set
// first because the stick, the UI and the text cache read them, and unused texts are dropped last,
// when this frame's texts have been marked as used.
void Painter::drawFrame(eng::Engine& engine, const eng::UiPointer& pointer, const View& view, const Stick& stick) {
  view_ = view;
  ++frame_;
  fill({0, 0, static_cast<float>(view.width), static_cast<float>(view.height)}, WorldPainter::kBackdrop);
  world_.draw(engine, view);
  drawGoalArrows(renderer_, engine, world_, view.width, view.height);
  if (stick.shown) drawStick(stick);
  drawUi(engine, pointer);
  engine.drawGui(*this);
  dropUnusedTexts();
}

// ---------------------------------------------------------------- UI

void Painter::drawUi(const eng::Engine& engine, const eng::UiPointer& pointer) {
  // Two passes over the boxes: a placeholder may be laid out before or after its field, so the
  // hidden set must be complete before anything is drawn. Boxes are drawn in layout order, later
  // ones on top.
  auto boxes = eng::layoutUi(engine);
  // An input's placeholder shows only while the input is empty.
  std::set<const eng::Text*> hidden;
  for (auto& b : boxes)
    if (auto* f = b.object->getComponent<eng::InputField>(); f && !f->text.empty() && f->placeholder)
      hidden.insert(f->placeholder.get());
  for (auto& b : boxes) drawElement(b, pointer, hidden);
}

// Draws one object from back to front: its image, then its control with the state feedback, then
// its texts, so that an overlay never dims a label of the same object.
void Painter::drawElement(const eng::UiBox& box, const eng::UiPointer& pointer, const std::set<const eng::Text*>& hidden) {
  SDL_FRect r = view_.toScreen(box.x, box.y, box.w, box.h);
  const eng::GameObject& o = *box.object;
  auto shown = [](const eng::Component* c) { return c && c->isActiveAndEnabled(); };
  auto* img = o.getComponent<eng::Image>();
  auto* sel = o.getComponent<eng::Selectable>();
  // A disabled component counts as absent: no state, no control and no overlay, though the
  // object's image and texts still show.
  if (!shown(sel)) sel = nullptr;
  // The first match wins, so a control that is not interactable looks disabled even under the
  // pointer, and a held one looks pressed rather than hovered.
  UiState state = !sel ? UiState::Normal
                  : !sel->interactable ? UiState::Disabled
                  : pointer.held() == sel ? UiState::Pressed
                  : pointer.hovered() == sel ? UiState::Hover : UiState::Normal;
  bool hasImage = shown(img);
  // The normal art is the yardstick: if the current state yields other art, the picture already
  // shows the state. The yaw becomes a width factor below, so 60 degrees gives 0.5 and 90 degrees
  // about 0.
  const SpriteArt* art = hasImage ? artFor(img->sprite, UiState::Normal) : nullptr;
  // A drawing of ours turned about the vertical (its object's yaw) narrows, as a flat card would.
  float turn = art && !art->parts.empty() ? std::cos(o.worldRotation().y * 3.14159265f / 180.0f) : 1;
  if (hasImage) drawImage(*img, r, state, turn);
  // Art with a picture per state shows the state itself; plain colours get the overlays.
  bool stateArt = art && (art->shape == "disc" || artFor(img->sprite, state) != art);
  if (sel) drawSelectable(*sel, r, hasImage, stateArt, pointer);
  // An object may carry several texts, so all its components are walked instead of taking the
  // first.
  for (auto& c : o.components()) {
    auto* t = dynamic_cast<const eng::Text*>(c.get());
    if (!shown(t) || hidden.count(t) || t->text.empty()) continue;
    drawShadowedText(t->text, t->fontSize * view_.scale, t->color, r, t->alignCenter ? Align::Center : Align::Left, false, t->font);
  }
}

// Tries the catalogue's art first and falls back to a plain coloured shape when there is none or
// drawArt reports that it drew nothing.
void Painter::drawImage(const eng::Image& img, const SDL_FRect& r, UiState state, float turn) {
  float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
  const SpriteArt* art = artFor(img.sprite, state);
  eng::Color tint = img.color;
  if (art && art->shape == "disc") {  // a thumb button shows its state in its colour
    float k = state == UiState::Pressed ? 0.6f : state == UiState::Hover ? 1.15f : 1;
    // A red of 0.5 becomes 0.3 when pressed and 0.575 when hovered. Disabled keeps the colour but
    // cuts the alpha to 0.45 of itself.
    tint = {tint.r * k, tint.g * k, tint.b * k, tint.a * (state == UiState::Disabled ? 0.45f : 1)};
  }
  // Radial fills skip the art and end up as a pie. The fill amount cuts the art only for
  // horizontal fills; a simple image passes 1 and shows whole whatever its amount says.
  if (art && img.fillMethod != eng::FillMethod::Radial &&
      drawArt(*art, r, tint, img.fillMethod == eng::FillMethod::Horizontal ? amount : 1, turn))
    return;
  // A sprite that the catalogue gives only a colour tints the image's own colour (a highlight).
  eng::Color c = img.color;
  // The two colours multiply per channel, so an image red of 0.5 under a sprite red of 0.8 gives
  // 0.4.
  if (art && art->image.empty())
    c = {c.r * art->colour.r, c.g * art->colour.g, c.b * art->colour.b, c.a * art->colour.a};
  switch (img.fillMethod) {
    case eng::FillMethod::Simple: fill(r, c); break;
    case eng::FillMethod::Horizontal: fill({r.x, r.y, r.w * amount, r.h}, c); break;
    case eng::FillMethod::Radial: fillPie(r, amount, c); break;
  }
}

// A check box at the left of its rect (its label sits to the right of it).
void Painter::drawToggle(const eng::Toggle& t, const SDL_FRect& r) {
  // The box is at most 32 canvas units high. In a rect 100 pixels high at scale 2 it is 64 pixels,
  // placed 18 below the top.
  float side = std::min(r.h, 32 * view_.scale);
  SDL_FRect box{r.x + 4 * view_.scale, r.y + (r.h - side) / 2, side, side};
  if (const SpriteArt* art = catalogue_.sprite(t.isOn ? "toggle_on" : "toggle_off"); art && drawArt(*art, box, {1, 1, 1, 1}))
    return;
  fill(box, kControlDark);
  outline(box, kControl);
  if (t.isOn) fill({box.x + side * 0.25f, box.y + side * 0.25f, side * 0.5f, side * 0.5f}, kAccent);
}

void Painter::drawSlider(const eng::Slider& sl, const SDL_FRect& r) {
  float range = sl.maxValue - sl.minValue;
  // An empty or reversed range would divide by zero or flip the slider, so the knob rests at the
  // left end instead.
  float t = range > 0 ? std::clamp((sl.value - sl.minValue) / range, 0.0f, 1.0f) : 0;
  const SpriteArt* trackArt = catalogue_.sprite("slider_track");
  const SpriteArt* knobArt = catalogue_.sprite("slider_knob");
  // The knob fills the rect's height and keeps its art's proportions: art of 30 by 40 in a 20
  // pixel rect is 15 wide. On a 200 pixel track with a 20 pixel knob the centre runs from 10 to
  // 190, so a value a quarter of the way sits at 55.
  float knobH = r.h, knobW = knobArt && knobArt->h > 0 ? knobH * knobArt->w / knobArt->h : knobH * 0.6f;
  // The knob's centre runs from end to end of the track, which it never leaves.
  float x0 = r.x + knobW / 2, x1 = r.x + r.w - knobW / 2, kx = x0 + (x1 - x0) * t;
  SDL_FRect track{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
  if (!trackArt || !drawArt(*trackArt, track, {1, 1, 1, 1})) fill(track, kControlDark);
  // The filled part starts half a track height in and ends under the knob's centre. With a very
  // narrow knob the width can reach zero or less at the low end, which fill() ignores.
  fill({track.x + track.h / 2, track.y + track.h * 0.3f, kx - track.x - track.h / 2, track.h * 0.4f}, kAccent);
  SDL_FRect knob{kx - knobW / 2, r.y, knobW, knobH};
  if (!knobArt || !drawArt(*knobArt, knob, {1, 1, 1, 1})) {
    fillCircle(kx, r.y + r.h / 2, knobH / 4 + 1, kControlDark);
    fillCircle(kx, r.y + r.h / 2, knobH / 4, kControl);
  }
}

// Draws the control by its concrete type, then the state feedback. A button matches none of the
// typed branches, so it gets a body here only if it has no image.
void Painter::drawSelectable(const eng::Selectable& s, const SDL_FRect& r, bool hasImage, bool stateArt,
                             const eng::UiPointer& pointer) {
  float pad = 4 * view_.scale;
  if (auto* t = dynamic_cast<const eng::Toggle*>(&s)) {
    drawToggle(*t, r);
  } else if (auto* sl = dynamic_cast<const eng::Slider*>(&s)) {
    drawSlider(*sl, r);
  } else if (auto* f = dynamic_cast<const eng::InputField*>(&s)) {
    bool focused = pointer.focused() == f;
    // There is no separate focused state in the art, so a focused field borrows the hover picture.
    const SpriteArt* art = artFor("input", focused ? UiState::Hover : UiState::Normal);
    // When the object has an image, drawElement has already painted it as the field's background,
    // and a box here would cover it.
    if (!hasImage && !(art && drawArt(*art, r, {1, 1, 1, 1}))) {
      fill(r, {0.95f, 0.95f, 0.96f, 1});
      outline(r, focused ? kAccent : kControlDark);
    }
    // The typed text takes the placeholder's size, so the field does not change its look when the
    // first letter replaces the hint.
    float size = (f->placeholder ? f->placeholder->fontSize : 24) * view_.scale;
    SDL_FRect inner{r.x + 2 * pad, r.y, r.w - 4 * pad, r.h};
    const eng::Color ink = art ? eng::Color{0.96f, 0.93f, 0.85f, 1} : kInk;
    // A long entry stays inside its box.
    SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    // The clip applies to everything the renderer draws, so it must be lifted right after the text
    // or the rest of the frame would be cut to this box.
    SDL_RenderSetClipRect(renderer_, &clip);
    // Without wrapping the text stays on one line however wide it gets. The returned width places
    // the caret.
    float w = f->text.empty() ? 0 : drawText(f->text, size, ink, inner, Align::Left, false, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The caret shows for 30 frames and hides for 30. It stands one pixel after the text and stops
    // at the inner right edge once the entry is longer than the box.
    if (focused && (frame_ / 30) % 2 == 0) fill({std::min(inner.x + w + 1, inner.x + inner.w), r.y + r.h * 0.2f, std::max(1.0f, view_.scale * 2), r.h * 0.6f}, ink);
  } else if (!hasImage) {
    fill(r, kControl);  // a button without an image still has to be seen
    outline(r, kControlDark);
  }
  if (stateArt) return;
  // Toggles and sliders get no pressed or hover overlay, only the grey one when they are not
  // interactable.
  if (dynamic_cast<const eng::Slider*>(&s) || dynamic_cast<const eng::Toggle*>(&s)) {
    if (!s.interactable) fill(r, {0.3f, 0.3f, 0.3f, 0.5f});
    return;
  }
  // Feedback: pressed darker, hovered lighter, not interactable greyed out.
  if (!s.interactable) fill(r, {0.5f, 0.5f, 0.5f, 0.5f});
  else if (pointer.held() == &s) fill(r, {0, 0, 0, 0.25f});
  else if (pointer.hovered() == &s) fill(r, {1, 1, 1, 0.2f});
}

// GUI labels come in window pixels (the engine's screen size is the window's), so no scaling.
void Painter::drawStick(const Stick& stick) {
  // The stick is kept in canvas units; a rect of zero size serves to convert just its centre to
  // pixels.
  SDL_FRect base = view_.toScreen(stick.x, stick.y, 0, 0);
  float r = stick.radius * view_.scale;
  fillCircle(base.x, base.y, r, {0, 0, 0, 0.22f});
  fillCircle(base.x, base.y, r * 0.96f, {1, 1, 1, stick.held ? 0.16f : 0.1f});
  // The input code keeps the knob's offset within length 1. At a radius of 100 its centre moves at
  // most 60 out, so its 42 pixel disc reaches barely past the base.
  float kx = base.x + stick.knobX * r * 0.6f, ky = base.y + stick.knobY * r * 0.6f;
  fillCircle(kx, ky, r * 0.42f, {0, 0, 0, 0.3f});
  fillCircle(kx, ky, r * 0.38f, {0.92f, 0.92f, 0.95f, stick.held ? 0.85f : 0.6f});
}

void Painter::label(float x, float y, float w, float h, const std::string& text, const eng::GuiStyle& style) {
  if (text.empty()) return;
  // The alignment counts row by row, three to a row: the remainder gives the column, and values
  // below 3 are the top row. So 5 is right-aligned, and the middle and bottom rows are both
  // centred vertically.
  int column = static_cast<int>(style.alignment) % 3;
  Align align = column == 0 ? Align::Left : column == 1 ? Align::Center : Align::Right;
  drawShadowedText(text, static_cast<float>(style.fontSize), style.color, {x, y, w, h}, align,
                   static_cast<int>(style.alignment) < 3);
}

// A light text over snow or a dark one over a cave stays readable on its own shadow.
void Painter::drawShadowedText(const std::string& text, float sizePx, const eng::Color& c, const SDL_FRect& r, Align align,
                               bool top, const std::string& fontName) {
  // Weights the channels by how bright the eye sees them: pure red comes to 0.3 and gets a light
  // shadow, pure green to 0.59 and gets a dark one.
  float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  // The shadow's alpha follows the text's, so a fading text takes its shadow along.
  eng::Color shadow = lum > 0.5f ? eng::Color{0, 0, 0, 0.7f * c.a} : eng::Color{1, 1, 1, 0.5f * c.a};
  // A 24 pixel text gets an offset of 2, and small ones never less than 1.
  float off = std::max(1.0f, std::round(sizePx / 16.0f));
  // The shadow must go first or it would cover the text. Each pass has its own cached texture,
  // since the colour is part of the cache key.
  drawText(text, sizePx, shadow, {r.x + off, r.y + off, r.w, r.h}, align, top, true, fontName);
  drawText(text, sizePx, c, r, align, top, true, fontName);
}

// False means the sprite is unknown or its art drew nothing, which leaves the caller to draw a
// substitute, as image() does.
bool Painter::drawSprite(const std::string& sprite, const SDL_FRect& r, const eng::Color& tint, float amount) {
  const SpriteArt* art = catalogue_.sprite(sprite);
  return art && drawArt(*art, r, tint, amount);
}

// The GUI pass's sprites (the minimap's icons): the picture, or a round mark of the sprite's colour.
void Painter::image(float x, float y, float w, float h, const std::string& sprite, const eng::Color& tint) {
  // Unlike label(), which takes window pixels, this takes canvas units and converts them through
  // the current view.
  SDL_FRect r = view_.toScreen(x, y, w, h);
  if (drawSprite(sprite, r, tint)) return;
  const SpriteArt* art = catalogue_.sprite(sprite);
  eng::Color c = art ? art->colour : eng::Color{1, 1, 1, 1};
  float radius = std::min(r.w, r.h) / 2;
  fillCircle(r.x + r.w / 2, r.y + r.h / 2, radius + 1, {0, 0, 0, 0.6f * c.a});
  fillCircle(r.x + r.w / 2, r.y + r.h / 2, radius, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

// ---------------------------------------------------------------- text

// A font the catalogue names (the title's, a hint's), else the default one.
TTF_Font* Painter::font(const std::string& name, int sizePx) {
  // An unknown name, or one whose file is not on this machine, falls through to the default font.
  auto named = name.empty() ? catalogue_.fonts.end() : catalogue_.fonts.find(name);
  FontArt art{fontPath_};
  if (named != catalogue_.fonts.end() && std::filesystem::exists(named->second.file)) art = named->second;
  if (art.file.empty()) return nullptr;
  // The italic style is set on the opened font itself, so the upright and the italic use of one
  // file need separate entries.
  auto key = std::make_pair(art.file + (art.italic ? "|italic" : ""), sizePx);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(art.file.c_str(), sizePx);
  if (!f) log_.warning("font " + art.file + " cannot be opened at size " + std::to_string(sizePx) + ": " + TTF_GetError());
  else if (art.italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
  // A failure is stored as null too, so a broken font is tried and logged once per size and not on
  // every frame.
  fonts_[key] = f;
  return f;
}

// Gives the cached picture of a text, rendering it on first use, or null on failure. The cache
// owns the texture, so callers use the pointer at once and do not keep it past the frame.
const Painter::Cached* Painter::textTexture(const std::string& text, int sizePx, const eng::Color& c, int wrapPx,
                                            const std::string& fontName) {
  SDL_Color col = sdl(c);
  // The key holds everything that shapes the texture. Alpha belongs in it because the alpha mod is
  // set only once, at creation; a fading text therefore makes a new entry for each alpha step.
  std::string key = fontName + '|' + std::to_string(sizePx) + '|' + std::to_string(wrapPx) + '|' + std::to_string(col.r) + ',' +
                    std::to_string(col.g) + ',' + std::to_string(col.b) + ',' + std::to_string(col.a) + '|' + text;
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(fontName, sizePx);
  if (!f) return nullptr;
  SDL_Color opaque{col.r, col.g, col.b, 255};  // the texture's alpha mod carries the transparency
  SDL_Surface* surf = wrapPx > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), opaque, static_cast<Uint32>(wrapPx))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), opaque);
  if (!surf) return nullptr;
  // The size is read before the surface is freed; the texture holds its own copy of the pixels.
  Cached entry{SDL_CreateTextureFromSurface(renderer_, surf), surf->w, surf->h, frame_};
  SDL_FreeSurface(surf);
  // Nothing is cached on failure, so the next draw tries again.
  if (!entry.texture) return nullptr;
  SDL_SetTextureAlphaMod(entry.texture, col.a);
  return &(texts_[key] = entry);
}

float Painter::drawText(const std::string& text, float sizePx, const eng::Color& c, const SDL_FRect& r, Align align,
                        bool top, bool wrap, const std::string& fontName) {
  int size = std::clamp(static_cast<int>(std::lround(sizePx)), 6, 300);  // scene files may say anything
  // Zero means no wrapping to textTexture, so a wrapped text in a rect without width asks for 1
  // pixel instead.
  int wrapPx = wrap ? std::max(1, static_cast<int>(r.w)) : 0;
  const Cached* t = textTexture(text, size, c, wrapPx, fontName);
  if (!t) return 0;
  // A text wider than its rect overhangs: centred, 140 pixels in a rect of 100 start 20 to the
  // left of it.
  float x = align == Align::Center ? r.x + (r.w - t->w) / 2 : align == Align::Right ? r.x + r.w - t->w : r.x;
  float y = top ? r.y : r.y + (r.h - t->h) / 2;
  SDL_FRect dst{x, y, static_cast<float>(t->w), static_cast<float>(t->h)};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  return static_cast<float>(t->w);
}

// Sweeps on every 60th frame, so an entry lives between 60 and 119 frames after its last use. The
// texture has to be destroyed by hand before its entry goes, because erasing the entry does not
// free it.
void Painter::dropUnusedTexts() {
  if (frame_ % 60 != 0) return;
  std::erase_if(texts_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed < 60) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

// ---------------------------------------------------------------- shapes

void Painter::fill(const SDL_FRect& r, const eng::Color& c) {
  // Callers rely on this for bars that have shrunk to nothing.
  if (r.w <= 0 || r.h <= 0) return;
  SDL_Color col = sdl(c);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  // Opaque, it is a plain fill, which a software renderer does many times faster than a blend.
  if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &r);
  // Blending is switched back on because outline() and fillCircle() set no mode of their own and
  // draw translucent colours.
  if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::outline(const SDL_FRect& r, const eng::Color& c) {
  SDL_Color col = sdl(c);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderDrawRectF(renderer_, &r);
}

// Fills the disc with one horizontal line per pixel row; at radius 5, the row 3 from the centre
// reaches 4 to each side. The max keeps rounding from handing the root a negative number.
void Painter::fillCircle(float cx, float cy, float radius, const eng::Color& c) {
  SDL_Color col = sdl(c);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  for (float dy = -radius; dy <= radius; dy += 1) {
    float dx = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
    SDL_RenderDrawLineF(renderer_, cx - dx, cy + dy, cx + dx, cy + dy);
  }
}

// A radial fill: a pie clockwise from the top, as loading rings and cooldowns show it.
void Painter::fillPie(const SDL_FRect& r, float amount, const eng::Color& c) {
  if (amount <= 0) return;
  constexpr int kSegments = 48;
  constexpr float kTau = 6.2831853f;
  SDL_Color col = sdl(c);
  SDL_FPoint centre{r.x + r.w / 2, r.y + r.h / 2};
  // The number of wedges grows with the amount: a quarter takes 12, each 7.5 degrees wide, so the
  // curve is equally smooth at any fill.
  int n = std::max(1, static_cast<int>(std::ceil(kSegments * amount)));
  std::vector<SDL_Vertex> v;
  for (int i = 0; i < n; ++i) {
    // Angles start at the top. Sine goes to x and minus cosine to y, which grows downward, so a
    // quarter turn points right and the pie runs clockwise. Width and height scale separately,
    // which makes an ellipse in a rect that is not square.
    float a0 = kTau * amount * i / n, a1 = kTau * amount * (i + 1) / n;
    v.push_back({centre, col, {0, 0}});
    v.push_back({{centre.x + std::sin(a0) * r.w / 2, centre.y - std::cos(a0) * r.h / 2}, col, {0, 0}});
    v.push_back({{centre.x + std::sin(a1) * r.w / 2, centre.y - std::cos(a1) * r.h / 2}, col, {0, 0}});
  }
  // No index list is passed, so each three vertices form a triangle, and the centre is repeated
  // for every wedge.
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace app
