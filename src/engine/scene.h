// A loaded scene: its name, build index and root objects.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* root(const std::string& name) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The handle of an asynchronous scene load.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  float progress_ = 0;
  int stepsLeft_ = 3;  // frames of simulated background work before the scene is ready
  bool ready_ = false;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace eng
