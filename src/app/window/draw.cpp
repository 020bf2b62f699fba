// Drawing of a frame: the world, the UI of the loaded scenes and the GUI labels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/window/parts.h"
#include "engine/physics.h"

namespace app {

namespace {

// The standard place of the Debian font package the game draws its texts with.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color sdl(const eng::Color& c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

const eng::Color kGround{0.13f, 0.16f, 0.14f, 1};
const eng::Color kControl{0.82f, 0.84f, 0.88f, 1};
const eng::Color kControlDark{0.25f, 0.27f, 0.32f, 1};
const eng::Color kAccent{0.25f, 0.55f, 0.95f, 1};
const eng::Color kInk{0.1f, 0.1f, 0.12f, 1};

}  // namespace

Painter::Painter(SDL_Renderer* renderer, eng::Log& log, const Catalogue& catalogue)
    : renderer_(renderer), log_(log), catalogue_(catalogue), world_(renderer, log, catalogue) {
  if (std::filesystem::exists(kFontFile)) fontPath_ = kFontFile;
  else log_.warning(std::string("font not found: ") + kFontFile + " (package fonts-dejavu-core); texts are not drawn");
}

Painter::~Painter() {
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

bool Painter::playing(eng::Engine& engine) const {
  return engine.timeScale() > 0.01f && !engine.tagged(catalogue_.followTag).empty();
}

void Painter::drawFrame(eng::Engine& engine, const eng::UiPointer& pointer, const View& view, const Stick& stick) {
  view_ = view;
  ++frame_;
  fill({0, 0, static_cast<float>(view.width), static_cast<float>(view.height)}, kGround);
  world_.draw(engine, view);
  if (stick.shown) drawStick(stick);
  drawUi(engine, pointer);
  engine.drawGui(*this);
  dropUnusedTexts();
}

// ---------------------------------------------------------------- UI

void Painter::drawUi(const eng::Engine& engine, const eng::UiPointer& pointer) {
  auto boxes = eng::layoutUi(engine);
  // An input's placeholder shows only while the input is empty.
  std::set<const eng::Text*> hidden;
  for (auto& b : boxes)
    if (auto* f = b.object->getComponent<eng::InputField>(); f && !f->text.empty() && f->placeholder)
      hidden.insert(f->placeholder.get());
  for (auto& b : boxes) drawElement(b, pointer, hidden);
}

void Painter::drawElement(const eng::UiBox& box, const eng::UiPointer& pointer, const std::set<const eng::Text*>& hidden) {
  SDL_FRect r = view_.toScreen(box.x, box.y, box.w, box.h);
  const eng::GameObject& o = *box.object;
  auto shown = [](const eng::Component* c) { return c && c->isActiveAndEnabled(); };
  auto* img = o.getComponent<eng::Image>();
  bool hasImage = shown(img);
  if (hasImage) drawImage(*img, r);
  if (auto* s = o.getComponent<eng::Selectable>(); shown(s)) drawSelectable(*s, r, hasImage, pointer);
  for (auto& c : o.components()) {
    auto* t = dynamic_cast<const eng::Text*>(c.get());
    if (!shown(t) || hidden.count(t) || t->text.empty()) continue;
    drawText(t->text, t->fontSize * view_.scale, t->color, r, t->alignCenter ? Align::Center : Align::Left);
  }
}

void Painter::drawImage(const eng::Image& img, const SDL_FRect& r) {
  float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (!img.sprite.empty() && img.fillMethod != eng::FillMethod::Radial &&
      drawSprite(img.sprite, r, img.color, img.fillMethod == eng::FillMethod::Horizontal ? amount : 1))
    return;
  // A sprite that the catalogue gives only a colour tints the image's own colour (a highlight).
  eng::Color c = img.color;
  if (const SpriteArt* art = img.sprite.empty() ? nullptr : catalogue_.sprite(img.sprite); art && art->image.empty())
    c = {c.r * art->colour.r, c.g * art->colour.g, c.b * art->colour.b, c.a * art->colour.a};
  switch (img.fillMethod) {
    case eng::FillMethod::Simple: fill(r, c); break;
    case eng::FillMethod::Horizontal: fill({r.x, r.y, r.w * amount, r.h}, c); break;
    case eng::FillMethod::Radial: fillPie(r, amount, c); break;
  }
}

void Painter::drawSelectable(const eng::Selectable& s, const SDL_FRect& r, bool hasImage, const eng::UiPointer& pointer) {
  float pad = 4 * view_.scale;
  if (auto* t = dynamic_cast<const eng::Toggle*>(&s)) {
    // A switch: its knob slides right and the track lights up when on.
    float side = std::min(r.h, 28 * view_.scale), radius = side / 2;
    float x0 = r.x + pad + radius, cy = r.y + r.h / 2, x1 = x0 + side;
    const eng::Color& track = t->isOn ? kAccent : kControlDark;
    fillCircle(x0, cy, radius, track);
    fillCircle(x1, cy, radius, track);
    fill({x0, cy - radius, side, side}, track);
    fillCircle(t->isOn ? x1 : x0, cy, radius * 0.8f, kControl);
  } else if (auto* sl = dynamic_cast<const eng::Slider*>(&s)) {
    float range = sl->maxValue - sl->minValue;
    float t = range > 0 ? std::clamp((sl->value - sl->minValue) / range, 0.0f, 1.0f) : 0;
    SDL_FRect track{r.x, r.y + r.h * 0.4f, r.w, r.h * 0.2f};
    fill(track, kControlDark);
    fill({track.x, track.y, track.w * t, track.h}, kAccent);
    float handle = std::max(8 * view_.scale, r.h * 0.5f);
    fillCircle(r.x + r.w * t, r.y + r.h / 2, handle / 2 + 1, kControlDark);
    fillCircle(r.x + r.w * t, r.y + r.h / 2, handle / 2, kControl);
  } else if (auto* f = dynamic_cast<const eng::InputField*>(&s)) {
    if (!hasImage) fill(r, {0.95f, 0.95f, 0.96f, 1});
    bool focused = pointer.focused() == f;
    outline(r, focused ? kAccent : kControlDark);
    float size = (f->placeholder ? f->placeholder->fontSize : 24) * view_.scale;
    SDL_FRect inner{r.x + 2 * pad, r.y, r.w - 4 * pad, r.h};
    // A long entry stays inside its box.
    SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
    float w = f->text.empty() ? 0 : drawText(f->text, size, kInk, inner, Align::Left, false, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (focused && (frame_ / 30) % 2 == 0) fill({std::min(inner.x + w + 1, inner.x + inner.w), r.y + r.h * 0.2f, std::max(1.0f, view_.scale * 2), r.h * 0.6f}, kInk);
  } else if (!hasImage) {
    fill(r, kControl);  // a button without an image still has to be seen
    outline(r, kControlDark);
  }
  // A button stands out of the screen: lit above, shaded below; pressed, the other way round.
  if (dynamic_cast<const eng::Button*>(&s)) {
    float edge = std::max(1.0f, 3 * view_.scale);
    bool down = pointer.held() == &s;
    fill({r.x, r.y, r.w, edge}, down ? eng::Color{0, 0, 0, 0.3f} : eng::Color{1, 1, 1, 0.25f});
    fill({r.x, r.y + r.h - edge, r.w, edge}, down ? eng::Color{1, 1, 1, 0.25f} : eng::Color{0, 0, 0, 0.3f});
  }
  // Feedback: pressed darker, hovered lighter, not interactable greyed out.
  if (!s.interactable) fill(r, {0.5f, 0.5f, 0.5f, 0.5f});
  else if (pointer.held() == &s) fill(r, {0, 0, 0, 0.25f});
  else if (pointer.hovered() == &s) fill(r, {1, 1, 1, 0.2f});
}

// GUI labels come in window pixels (the engine's screen size is the window's), so no scaling.
void Painter::drawStick(const Stick& stick) {
  SDL_FRect base = view_.toScreen(stick.x, stick.y, 0, 0);
  float r = stick.radius * view_.scale;
  fillCircle(base.x, base.y, r, {0, 0, 0, 0.22f});
  fillCircle(base.x, base.y, r * 0.96f, {1, 1, 1, stick.held ? 0.16f : 0.1f});
  float kx = base.x + stick.knobX * r * 0.6f, ky = base.y + stick.knobY * r * 0.6f;
  fillCircle(kx, ky, r * 0.42f, {0, 0, 0, 0.3f});
  fillCircle(kx, ky, r * 0.38f, {0.92f, 0.92f, 0.95f, stick.held ? 0.85f : 0.6f});
}

void Painter::label(float x, float y, float w, float h, const std::string& text, const eng::GuiStyle& style) {
  if (text.empty()) return;
  int column = static_cast<int>(style.alignment) % 3;
  Align align = column == 0 ? Align::Left : column == 1 ? Align::Center : Align::Right;
  drawText(text, static_cast<float>(style.fontSize), style.color, {x, y, w, h}, align,
           static_cast<int>(style.alignment) < 3);
}

bool Painter::drawSprite(const std::string& sprite, const SDL_FRect& r, const eng::Color& tint, float amount) {
  const SpriteArt* art = catalogue_.sprite(sprite);
  if (!art || art->image.empty()) return false;
  SDL_Texture* t = world_.sprites().texture(art->image);
  if (!t) return false;
  SDL_Rect src{art->x, art->y, art->w, art->h};
  if (src.w == 0) SDL_QueryTexture(t, nullptr, nullptr, &src.w, &src.h);
  src.w = std::max(1, static_cast<int>(src.w * amount));
  SDL_FRect dst{r.x, r.y, r.w * amount, r.h};
  SDL_Color c = sdl({tint.r * art->colour.r, tint.g * art->colour.g, tint.b * art->colour.b, tint.a * art->colour.a});
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  SDL_RenderCopyF(renderer_, t, &src, &dst);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  return true;
}

// The GUI pass's sprites (the minimap's icons): the picture, or a round mark of the sprite's colour.
void Painter::image(float x, float y, float w, float h, const std::string& sprite, const eng::Color& tint) {
  SDL_FRect r = view_.toScreen(x, y, w, h);
  if (drawSprite(sprite, r, tint)) return;
  const SpriteArt* art = catalogue_.sprite(sprite);
  eng::Color c = art ? art->colour : eng::Color{1, 1, 1, 1};
  float radius = std::min(r.w, r.h) / 2;
  fillCircle(r.x + r.w / 2, r.y + r.h / 2, radius + 1, {0, 0, 0, 0.6f * c.a});
  fillCircle(r.x + r.w / 2, r.y + r.h / 2, radius, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

// ---------------------------------------------------------------- text

TTF_Font* Painter::font(int sizePx) {
  if (fontPath_.empty()) return nullptr;
  auto it = fonts_.find(sizePx);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), sizePx);
  if (!f) log_.warning(std::string("font cannot be opened at size ") + std::to_string(sizePx) + ": " + TTF_GetError());
  fonts_[sizePx] = f;
  return f;
}

const Painter::Cached* Painter::textTexture(const std::string& text, int sizePx, const eng::Color& c, int wrapPx) {
  SDL_Color col = sdl(c);
  std::string key = std::to_string(sizePx) + '|' + std::to_string(wrapPx) + '|' + std::to_string(col.r) + ',' +
                    std::to_string(col.g) + ',' + std::to_string(col.b) + ',' + std::to_string(col.a) + '|' + text;
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(sizePx);
  if (!f) return nullptr;
  SDL_Color opaque{col.r, col.g, col.b, 255};  // the texture's alpha mod carries the transparency
  SDL_Surface* surf = wrapPx > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), opaque, static_cast<Uint32>(wrapPx))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), opaque);
  if (!surf) return nullptr;
  Cached entry{SDL_CreateTextureFromSurface(renderer_, surf), surf->w, surf->h, frame_};
  SDL_FreeSurface(surf);
  if (!entry.texture) return nullptr;
  SDL_SetTextureAlphaMod(entry.texture, col.a);
  return &(texts_[key] = entry);
}

float Painter::drawText(const std::string& text, float sizePx, const eng::Color& c, const SDL_FRect& r, Align align,
                        bool top, bool wrap) {
  int size = std::clamp(static_cast<int>(std::lround(sizePx)), 6, 300);  // scene files may say anything
  int wrapPx = wrap ? std::max(1, static_cast<int>(r.w)) : 0;
  const Cached* t = textTexture(text, size, c, wrapPx);
  if (!t) return 0;
  float x = align == Align::Center ? r.x + (r.w - t->w) / 2 : align == Align::Right ? r.x + r.w - t->w : r.x;
  float y = top ? r.y : r.y + (r.h - t->h) / 2;
  SDL_FRect dst{x, y, static_cast<float>(t->w), static_cast<float>(t->h)};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  return static_cast<float>(t->w);
}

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
  if (r.w <= 0 || r.h <= 0) return;
  SDL_Color col = sdl(c);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::outline(const SDL_FRect& r, const eng::Color& c) {
  SDL_Color col = sdl(c);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderDrawRectF(renderer_, &r);
}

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
  int n = std::max(1, static_cast<int>(std::ceil(kSegments * amount)));
  std::vector<SDL_Vertex> v;
  for (int i = 0; i < n; ++i) {
    float a0 = kTau * amount * i / n, a1 = kTau * amount * (i + 1) / n;
    v.push_back({centre, col, {0, 0}});
    v.push_back({{centre.x + std::sin(a0) * r.w / 2, centre.y - std::cos(a0) * r.h / 2}, col, {0, 0}});
    v.push_back({{centre.x + std::sin(a1) * r.w / 2, centre.y - std::cos(a1) * r.h / 2}, col, {0, 0}});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace app
