// Audio in the window: each played clip sounds as the file the catalogue gives it (a short tone of
// its own pitch where it gives none); music clips loop for as long as a source plays them.
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/window/parts.h"

namespace app {

namespace {
constexpr float kToneSeconds = 0.12f;
constexpr float kLoudness = 0.2f;
constexpr int kMaxSoundsPerFrame = 4;  // a burst of one-shots stays a sound, not a roar
constexpr int kAmbientChannel = 0;     // kept for the place's loop
constexpr float kAmbientLoudness = 0.35f;
}  // namespace

SoundPlayer::SoundPlayer(eng::Log& log, const Catalogue& catalogue) : log_(log), catalogue_(catalogue) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log_.warning(std::string("no audio device (") + Mix_GetError() + "); playing silent");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  Mix_AllocateChannels(16);
  Mix_ReserveChannels(1);
  open_ = rate_ > 0 && channels_ > 0 && format == AUDIO_S16SYS;  // the tones are made as 16-bit samples
  if (!open_) {
    Mix_CloseAudio();
    log_.warning("the audio device took no 16-bit samples; playing silent");
    return;
  }
  log_.info("audio: " + std::to_string(rate_) + " Hz");
}

SoundPlayer::~SoundPlayer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, s] : sounds_)
    if (s->chunk) Mix_FreeChunk(s->chunk);
  for (auto& [file, chunk] : files_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
}

std::string SoundPlayer::fileOf(const std::map<std::string, std::string>& table, const std::string& clip) const {
  auto it = table.find(clip);
  if (it == table.end()) return "";
  return (std::filesystem::path(catalogue_.artDir) / it->second).string();
}

Mix_Chunk* SoundPlayer::soundFor(const std::string& clip) {
  if (auto it = sounds_.find(clip); it != sounds_.end()) return it->second->chunk;
  auto sound = std::make_unique<Sound>();
  if (std::string file = fileOf(catalogue_.sounds, clip); !file.empty()) {
    sound->chunk = Mix_LoadWAV(file.c_str());
    if (!sound->chunk) log_.warning("sound not found: " + file + " (" + Mix_GetError() + "); a tone plays instead");
  }
  if (!sound->chunk) {
    float pitch = 330.0f + static_cast<float>(std::hash<std::string>{}(clip) % 600);
    int frames = static_cast<int>(kToneSeconds * rate_);
    sound->samples.reserve(static_cast<size_t>(frames * channels_));
    for (int i = 0; i < frames; ++i) {
      float fade = 1.0f - static_cast<float>(i) / frames;  // no click at the end
      float v = std::sin(6.2831853f * pitch * i / rate_) * fade * kLoudness;
      for (int c = 0; c < channels_; ++c) sound->samples.push_back(static_cast<Sint16>(v * 32767));
    }
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                     static_cast<Uint32>(sound->samples.size() * sizeof(Sint16)));
  }
  Mix_Chunk* chunk = sound->chunk;
  sounds_[clip] = std::move(sound);
  return chunk;
}

void SoundPlayer::playNew(const eng::AudioRecord& record) {
  const auto& played = record.played();
  size_t from = cursor_;
  cursor_ = played.size();
  if (!open_) return;
  int count = 0;
  for (size_t i = from; i < played.size() && count < kMaxSoundsPerFrame; ++i) {
    if (catalogue_.music.count(played[i].clip)) continue;  // music follows its source instead
    if (Mix_Chunk* chunk = soundFor(played[i].clip)) Mix_PlayChannel(-1, chunk, 0);
    ++count;
  }
}

Mix_Chunk* SoundPlayer::fileSound(const std::string& file) {
  if (auto it = files_.find(file); it != files_.end()) return it->second;
  std::string path = (std::filesystem::path(catalogue_.artDir) / file).string();
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) log_.warning("sound not found: " + path + " (" + Mix_GetError() + ")");
  return files_[file] = chunk;
}

void SoundPlayer::followAmbient(const std::string& file) {
  if (file == ambient_) return;
  Mix_HaltChannel(kAmbientChannel);
  ambient_ = file;
  if (Mix_Chunk* chunk = file.empty() ? nullptr : fileSound(file)) {
    Mix_Volume(kAmbientChannel, static_cast<int>(MIX_MAX_VOLUME * kAmbientLoudness));
    Mix_PlayChannel(kAmbientChannel, chunk, -1);
  }
}

// The first source that plays a music clip sets whether music plays and how loud: silence when
// none does (its toggle switched the source's object off, the level ended, or the source stopped).
// What plays is the clip's music, unless the world shows a place of its own music, or a fight.
void SoundPlayer::followMusic(const eng::Engine& engine, const WorldPainter& world) {
  if (!open_) return;
  const eng::AudioSource* playing = nullptr;
  bool worldOn = false;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components())
      if (auto* a = dynamic_cast<const eng::AudioSource*>(c.get()); a && a->isActiveAndEnabled()) {
        if (a->clip.name == catalogue_.worldClip) worldOn = true;
        else if (!playing && catalogue_.music.count(a->clip.name) && a->isPlaying()) playing = a;
      }
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
  };
  for (eng::Scene* s : const_cast<eng::Engine&>(engine).scenes())
    for (size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i]);
  std::string file;
  if (playing) {
    if (world.fighting() && !catalogue_.fightMusic.empty()) file = catalogue_.fightMusic;
    else if (world.following() && !world.place().music.empty()) file = world.place().music;
    else file = catalogue_.music.at(playing->clip.name);
  }
  if (file != musicFile_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_ = file;
    if (!file.empty()) {
      std::string path = (std::filesystem::path(catalogue_.artDir) / file).string();
      music_ = Mix_LoadMUS(path.c_str());
      if (!music_) log_.warning("music not found: " + path + " (" + Mix_GetError() + ")");
      else Mix_PlayMusic(music_, -1);
    }
  }
  if (playing) Mix_VolumeMusic(static_cast<int>(std::clamp(playing->volume, 0.0f, 1.0f) * MIX_MAX_VOLUME * 0.6f));
  followAmbient(worldOn && world.following() ? world.place().ambient : "");
  if (!worldOn) return;
  int count = 0;
  for (const std::string& f : world.heard())
    if (Mix_Chunk* chunk = count++ < kMaxSoundsPerFrame ? fileSound(f) : nullptr) Mix_PlayChannel(-1, chunk, 0);
}

}  // namespace app
