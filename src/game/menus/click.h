// The click every menu button handler plays first.
#pragma once
#include "engine/audio.h"

namespace game {

inline void playClick(const eng::Ref<eng::AudioSource>& source) {
  if (source) source->Play();
}

}  // namespace game
