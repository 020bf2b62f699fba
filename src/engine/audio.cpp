// Audio playback, recorded so that tests and the runner can ask what was heard.
#include "engine/audio.h"

#include "engine/engine.h"

namespace eng {

// `from` is an index into played(): pass its size noted earlier to ask only about later sounds.
bool AudioRecord::heard(const std::string& clip, size_t from) const {
  for (size_t i = from; i < played_.size(); ++i)
    if (played_[i].clip == clip) return true;
  return false;
}

void AudioSource::onEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!canPlay() || !clip.valid()) return;
  engine().audio().add({clip.name, gameObject()->path(), false, engine().time().time});
  // Playing again replaces the end time: a 2 s clip started at 10 counts as playing until just
  // before 12.
  playingUntil_ = engine().time().time + clip.length;
  // Copied here, so changing `loop` later has no effect until the next Play().
  looping_ = loop;
}

// Leaves playingUntil_ and looping_ alone, so isPlaying() does not report one-shots.
void AudioSource::PlayOneShot(const AudioClip& c) {
  if (!canPlay() || !c.valid()) return;
  engine().audio().add({c.name, gameObject()->path(), true, engine().time().time});
}

bool AudioSource::isPlaying() const {
  if (!canPlay()) return false;
  return looping_ || engine().time().time < playingUntil_;
}

void playClipAtPoint(Engine& engine, const AudioClip& clip, const Vec3&) {
  if (!clip.valid()) return;
  engine.audio().add({clip.name, "", true, engine.time().time});
}

void Animator::SetBool(const std::string& name, bool v) {
  for (auto& [n, b] : bools_)
    if (n == name) { b = v; return; }
  // Reached only for a new name, so each name has one entry.
  bools_.emplace_back(name, v);
}

bool Animator::GetBool(const std::string& name) const {
  for (auto& [n, b] : bools_)
    if (n == name) return b;
  return false;
}

}  // namespace eng
