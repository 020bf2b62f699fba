// Audio in the window: clips have no sound files, so each played clip sounds as a short tone of its own pitch.
#include <cmath>
#include <functional>

#include "app/window_parts.h"

namespace app {

namespace {
constexpr float kToneSeconds = 0.12f;
constexpr float kLoudness = 0.2f;
constexpr int kMaxTonesPerFrame = 4;  // a burst of one-shots stays a sound, not a roar
}  // namespace

TonePlayer::TonePlayer(eng::Log& log) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
    log_.warning(std::string("no audio device (") + Mix_GetError() + "); playing silent");
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  Mix_AllocateChannels(16);
  open_ = rate_ > 0 && channels_ > 0 && format == AUDIO_S16SYS;  // the tones are made as 16-bit samples
  if (!open_) {
    Mix_CloseAudio();
    log_.warning("the audio device took no 16-bit samples; playing silent");
    return;
  }
  log_.info("audio: " + std::to_string(rate_) + " Hz, a tone per played clip");
}

TonePlayer::~TonePlayer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, tone] : tones_) Mix_FreeChunk(tone->chunk);
  Mix_CloseAudio();
}

Mix_Chunk* TonePlayer::toneFor(const std::string& clip) {
  if (auto it = tones_.find(clip); it != tones_.end()) return it->second->chunk;
  auto tone = std::make_unique<Tone>();
  float pitch = 330.0f + static_cast<float>(std::hash<std::string>{}(clip) % 600);
  int frames = static_cast<int>(kToneSeconds * rate_);
  tone->samples.reserve(static_cast<size_t>(frames * channels_));
  for (int i = 0; i < frames; ++i) {
    float fade = 1.0f - static_cast<float>(i) / frames;  // no click at the end
    float v = std::sin(6.2831853f * pitch * i / rate_) * fade * kLoudness;
    for (int c = 0; c < channels_; ++c) tone->samples.push_back(static_cast<Sint16>(v * 32767));
  }
  tone->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(tone->samples.data()),
                                  static_cast<Uint32>(tone->samples.size() * sizeof(Sint16)));
  Mix_Chunk* chunk = tone->chunk;
  tones_[clip] = std::move(tone);
  return chunk;
}

void TonePlayer::playNew(const eng::AudioRecord& record) {
  const auto& played = record.played();
  size_t from = cursor_;
  cursor_ = played.size();
  if (!open_) return;
  int count = 0;
  for (size_t i = from; i < played.size() && count < kMaxTonesPerFrame; ++i, ++count)
    if (Mix_Chunk* chunk = toneFor(played[i].clip)) Mix_PlayChannel(-1, chunk, 0);
}

}  // namespace app
