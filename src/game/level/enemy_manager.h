// The level scene's roster of living enemies and companions; deaths decide the level's outcome.
#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/object.h"

namespace game {

class LevelTask;
using OnEnemyDead = eng::Event<>;

class EnemyManager : public eng::Behaviour {
 public:
  static eng::Ref<EnemyManager> instance;
  static OnEnemyDead onEnemyDead;

  std::vector<eng::Ref<eng::GameObject>> currentEnemies;
  std::vector<eng::Ref<eng::GameObject>> currentCompanion;
  eng::Ref<LevelTask> lastTask;
  eng::Ref<eng::AudioSource> source;  // plays `killClip` when a listed enemy dies
  eng::AudioClip killClip;

  void onCreate() override;
  void AddEnemy(eng::GameObject* enemy);
  void AddCompanion(eng::GameObject* companion);
  void EnemyKilled(eng::GameObject* enemy);
  void CompanionKilled(eng::GameObject* companion);
  void PlayerKilled();

 private:
  void ApplyLevelRule(int level);
  // Hides the HUD and asks for the failure, with the line the failed screen shows.
  void Failed(const std::string& reason);
};

}  // namespace game
