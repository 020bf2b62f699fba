// The counters and the goal are read from the level object shown when play starts; only level 17
// counts banners: elsewhere a flag only sounds, and in level 19 its banners stand taken or not,
// so that the defenders alone decide the win.
#include "game/level/level_progress.h"

#include <functional>

#include "engine/physics.h"
#include "engine/world.h"
#include "game/level/enemy_manager.h"
#include "game/level/game_state_manager.h"
#include "game/level/goals.h"
#include "game/level/hazards.h"
#include "game/level/level_manager.h"
#include "game/profile/prefs_manager.h"
#include "kits/character/health.h"

namespace game {

namespace {
// Every component of type T under `root`, shown or not.
template <class T>
void collect(eng::GameObject& root, std::vector<eng::Ref<T>>& out) {
  // An object's own component goes in before those of its children, so the list follows the order
  // of the scene tree. goal() relies on this when it takes the first match, and each object adds
  // at most one entry.
  if (auto* c = root.getComponent<T>()) out.emplace_back(c);
  for (auto& ch : root.children()) collect(*ch, out);
}

// Emptied references, hidden objects and objects already marked destroyed are passed over, so null
// means that nothing in the list can be pointed at now.
template <class T>
eng::GameObject* firstShown(const std::vector<eng::Ref<T>>& all) {
  for (auto& c : all)
    if (c && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyed()) return c->gameObject();
  return nullptr;
}

// The renderer that draws the object: its own, else the first shown one below it.
eng::Renderer* lookOf(eng::GameObject& o) {
  // A renderer without a model does not count, so the search goes on into the children.
  if (auto* r = o.getComponent<eng::Renderer>(); r && r->isActiveAndEnabled() && !r->model.empty()) return r;
  for (auto& ch : o.children())
    if (ch->activeInHierarchy())
      if (eng::Renderer* r = lookOf(*ch)) return r;
  return nullptr;
}

// Height is left out: a target 3 across and 10 up is 3 away.
float flatDistance(const eng::GameObject& a, const eng::GameObject& b) {
  eng::Vec3 d = a.worldPosition() - b.worldPosition();
  d.y = 0;
  return d.length();
}
}  // namespace

// Runs once, since nothing resets gathered_. The enemy total is taken at that moment: a roster
// still empty then keeps enemies off the counter line, even if some join later.
void LevelProgress::gather(eng::GameObject& level) {
  gathered_ = true;
  level_ = &level;
  int index = PrefsManager::GetCurrentLevelOfStoryOne();
  if (index == 17) collect(level, flags_);
  collect(level, waypoints_);
  if (auto* roster = EnemyManager::instance.get()) enemyTotal_ = roster->currentEnemies.size();
}

void LevelProgress::refreshFound() const {
  eng::GameObject* level = level_.get();
  // goal() can come here every frame, so the four walks over the level are repeated only after the
  // content version has moved.
  if (!level || found_.at == world().contentVersion()) return;
  found_.handles.clear();
  found_.doors.clear();
  found_.tasks.clear();
  found_.finishes.clear();
  collect(*level, found_.handles);
  collect(*level, found_.doors);
  collect(*level, found_.tasks);
  collect(*level, found_.finishes);
  found_.at = world().contentVersion();
}

void LevelProgress::onUpdate() {
  GameStateManager* gsm = GameStateManager::instance.get();
  if (!gathered_ && gsm && GameStateManager::isGameRunning && gsm->currentActiveLevel)
    gather(*gsm->currentActiveLevel->gameObject());
  // The line is built again only when a count changed, so that a steady frame does not allocate.
  if (!gathered_) {
    // Before play the line stays empty, which hides the text below.
    line_.clear();
    lineSet_ = false;
  } else if (Counts now = counts(); !lineSet_ || now != lineCounts_) {
    line_ = counterLine();
    lineCounts_ = now;
    lineSet_ = true;
  }
  if (counterText) {
    counterText->text = line_;
    counterText->gameObject()->setActive(!line_.empty());
  }
  // Passing null outside play takes the mark off the last goal.
  mark(gathered_ && GameStateManager::isGameRunning ? goal() : nullptr);
}

LevelProgress::Counts LevelProgress::counts() const {
  Counts c;
  // A reference gone empty is a banner taken: three flags with one emptied give "Banners 1/3".
  for (auto& f : flags_) c.banners += f ? 0 : 1;
  for (auto& w : waypoints_) c.markers += w && w->passed() ? 1 : 0;
  if (enemyTotal_ > 0) c.enemies = EnemyManager::instance ? EnemyManager::instance->currentEnemies.size() : 0;
  return c;
}

std::string LevelProgress::counterLine() const {
  Counts c = counts();
  std::vector<std::string> parts;
  if (!flags_.empty()) parts.push_back("Banners " + std::to_string(c.banners) + "/" + std::to_string(flags_.size()));
  if (!waypoints_.empty())
    parts.push_back("Markers " + std::to_string(c.markers) + "/" + std::to_string(waypoints_.size()));
  if (enemyTotal_ > 0) parts.push_back("Enemies left: " + std::to_string(c.enemies));
  std::string line;
  for (auto& p : parts) line += (line.empty() ? "" : "    ") + p;
  return line;
}

// The steps are in order of priority, and the first that finds something ends the search.
// Waypoints come before refreshFound(), so the level is not walked while one is still ahead.
eng::GameObject* LevelProgress::goal() const {
  eng::GameObject* level = level_.get();
  GameStateManager* gsm = GameStateManager::instance.get();
  eng::GameObject* player = gsm ? gsm->player.get() : nullptr;
  if (!level || !player) return nullptr;
  for (auto& w : waypoints_)
    if (w && !w->passed() && w->gameObject()->activeInHierarchy()) return w->gameObject();
  refreshFound();
  if (eng::GameObject* d = firstShown(found_.handles)) return d;
  if (eng::GameObject* d = firstShown(found_.doors)) return d;
  // A task is a goal only while its box collider is enabled.
  for (auto& t : found_.tasks)
    if (auto* box = t ? t->getComponent<eng::BoxCollider>() : nullptr;
        box && box->enabled() && t->gameObject()->activeInHierarchy())
      return t->gameObject();
  eng::GameObject* nearest = nullptr;
  auto consider = [&](eng::GameObject* o) {
    // The strict comparison keeps the earlier object when two are equally far.
    if (o && o->activeInHierarchy() && (!nearest || flatDistance(*o, *player) < flatDistance(*nearest, *player)))
      nearest = o;
  };
  for (auto& f : flags_) consider(f ? f->gameObject() : nullptr);
  if (nearest) return nearest;
  if (eng::GameObject* f = firstShown(found_.finishes)) return f;
  // No flag was eligible if this point is reached, so nearest is still null and enemies compete
  // only with each other. One without a Health component counts as alive.
  if (auto* roster = EnemyManager::instance.get())
    for (auto& e : roster->currentEnemies)
      if (auto* h = e ? e->getComponent<kits::Health>() : nullptr; !h || !h->isDead()) consider(e.get());
  return nearest;
}

// At most one renderer is marked through here: the old one is cleared before the new one is set,
// and an unchanged target returns early.
void LevelProgress::mark(eng::GameObject* target) {
  eng::Renderer* now = target ? lookOf(*target) : nullptr;
  if (marked_.get() == now) return;
  if (eng::Renderer* before = marked_.get()) before->pointedAt = false;
  marked_ = now;
  if (now) now->pointedAt = true;
}

}  // namespace game
