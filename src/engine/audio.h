// Audio sources and the record of what was played (headless, tests ask what was heard).
#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/object.h"

namespace eng {

struct Playback {
  std::string clip;
  std::string source;  // path of the source's object
  bool oneShot = false;
  double time = 0;     // game time when it started
};

class AudioRecord {
 public:
  void add(Playback p) { played_.push_back(std::move(p)); }
  const std::vector<Playback>& played() const { return played_; }
  bool heard(const std::string& clip, size_t from = 0) const;

 private:
  std::vector<Playback> played_;
};

class AudioSource : public Behaviour {
 public:
  AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void onEnable() override;
  void onDisable() override { Stop(); }  // a source switched off is silent until played again
  void Play();
  void PlayOneShot(const AudioClip& c);
  void Stop() { playingUntil_ = -1; looping_ = false; }
  bool isPlaying() const;

 private:
  bool canPlay() const { return isActiveAndEnabled(); }
  double playingUntil_ = -1;
  bool looping_ = false;
};

// A one-shot clip played at a world position, with no source of its own.
void playClipAtPoint(Engine& engine, const AudioClip& clip, const Vec3& position);

// Animation controller stand-in: records the triggers and flags the game sets.
class Animator : public Behaviour {
 public:
  void SetTrigger(const std::string& name) { triggers.push_back(name); }
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  std::vector<std::string> triggers;

 private:
  std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace eng
