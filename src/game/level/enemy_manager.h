// The level scene's roster of living enemies and companions; deaths decide the level's outcome.
#pragma once
#include <vector>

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

  void onCreate() override;
  void AddEnemy(eng::GameObject* enemy);
  void AddCompanion(eng::GameObject* companion);
  void EnemyKilled(eng::GameObject* enemy);
  void CompanionKilled(eng::GameObject* companion);
  void PlayerKilled();

 private:
  void ApplyLevelRule(int level);
};

}  // namespace game
