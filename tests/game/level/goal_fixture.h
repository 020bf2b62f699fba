// A started level of the level fixture with a player that walks into trigger volumes.
#pragma once
#include <string>

#include "engine/physics.h"
#include "level_fixture.h"

namespace level_test {

class GoalTest : public LevelTest {
 protected:
  // Plays fixture level L0 with `storyOneIndex` as the profile's current level, past its OK.
  void play(int storyOneIndex) {
    playFirstAs(storyOneIndex);
    hero_ = engine_->createObject("hero");
    hero_->setTag("Player");
    hero_->setLocalPosition({0, 0, -50});
    hero_->addComponent<eng::SphereCollider>()->radius = 0.5f;
  }
  // A trigger volume far from the others, with component T on it.
  template <class T>
  T* trigger(const std::string& name, float x = 0, eng::GameObject* parent = nullptr) {
    auto* o = engine_->createObject(name, parent);
    o->setLocalPosition({x, 0, 20});
    auto* box = o->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    return o->addComponent<T>();
  }
  // The player steps into `target`'s volume (one frame), then back out (one frame).
  void touch(eng::GameObject* target, eng::GameObject* who = nullptr) {
    who = who ? who : hero_;
    who->setWorldPosition(target->worldPosition());
    frames(1);
    who->setLocalPosition({0, 0, -50});
    frames(1);
  }
  bool pending(const char* method) { return engine_->isInvoking(&gsm(), method); }
  // The screen appears between `at` - 0.1 s and `at` + 0.1 s from now.
  void expectScreenAt(const std::string& screen, float at) {
    seconds(at - 0.1f);
    EXPECT_FALSE(shown(screen)) << "too early";
    seconds(0.2f);
    EXPECT_TRUE(shown(screen)) << "by " << at << " s";
  }

  eng::GameObject* hero_ = nullptr;
};

}  // namespace level_test
