// Health and death: the death event reaches its scene bindings once, with the dead object.
#include <limits>

#include "kit_world.h"
#include "kits/character/health.h"

namespace kitstest {
namespace {

// A level scene wires an enemy's death to a roster with the enemy as argument.
class WiredDeath : public ::testing::Test {
 protected:
  // The Recorder type and its two methods go into the registry before the scene loads, because the
  // scene file binds the death event to them by name.
  void SetUp() override {
    kits::registerKitTypes(engine.types());
    engine.types().add<Recorder>("Recorder").method("Ping", &Recorder::Ping).method("Got", &Recorder::Got);
    engine.loadSceneNow("Wired");
    engine.runFrames(1);
    bandit = engine.findPath("Bandit")->getComponent<kits::Health>();
    roster = engine.findPath("Roster")->getComponent<Recorder>();
  }
  eng::Engine engine{{WARRIOR_TEST_DIR "/fixtures/kits"}};
  kits::Health* bandit = nullptr;
  Recorder* roster = nullptr;
};

TEST_F(WiredDeath, DamageToZeroRaisesTheEventOnceWithTheDeadObject) {
  // The bandit starts with 30: 20 leaves 10, then 25 would give -15, which is held at 0. The event
  // carries two bindings, so one death leaves two entries in the roster, the one with the dead
  // object first.
  bandit->TakeDamage(20);
  EXPECT_TRUE(roster->calls.empty());
  EXPECT_FALSE(bandit->isDead());
  bandit->TakeDamage(25);  // past zero
  EXPECT_TRUE(bandit->isDead());
  EXPECT_EQ(bandit->health, 0);
  EXPECT_EQ(roster->calls, (std::vector<std::string>{"Got Bandit", "Ping"}));
  bandit->TakeDamage(5);
  bandit->Kill();
  EXPECT_EQ(roster->calls.size(), 2u) << "a dead character does not die again";
}

TEST_F(WiredDeath, KillByBindableMethodRaisesItToo) {
  std::string why;
  ASSERT_TRUE(engine.callMethod(*bandit, "Kill", eng::Value::none(), &why)) << why;
  // The second call still succeeds as a call, but the bandit is already dead, so the roster gains
  // nothing.
  ASSERT_TRUE(engine.callMethod(*bandit, "Kill", eng::Value::none(), &why)) << why;
  EXPECT_EQ(roster->calls, (std::vector<std::string>{"Got Bandit", "Ping"}));
}

TEST_F(WiredDeath, AmountsThatAreNotDamageChangeNothing) {
  // Health is compared after each amount: -10 must not heal to 40, NaN must not turn health into
  // NaN, and infinity must not kill.
  for (float bad : {-10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    bandit->TakeDamage(bad);
    EXPECT_EQ(bandit->health, 30) << bad;
  }
  EXPECT_FALSE(bandit->isDead());
  EXPECT_TRUE(engine.log().contains("Health.TakeDamage ignores"));
}

class HealthStart : public KitWorld {};

TEST_F(HealthStart, StartingValuesOutsideTheRangeStartFull) {
  // The values are set after the component is added and are corrected in the first frame. Zero
  // counts as outside the range, so 0 of 80 starts at 80 and alive, while 40 of 80 stays as it is.
  struct { float health, maxHealth, expect; } cases[] = {{150, 100, 100}, {0, 80, 80}, {-5, 80, 80}, {40, 80, 40}};
  for (auto& c : cases) {
    auto* h = make("Someone")->addComponent<kits::Health>();
    h->health = c.health;
    h->maxHealth = c.maxHealth;
    engine.runFrames(1);
    EXPECT_EQ(h->health, c.expect) << c.health << " of " << c.maxHealth;
    EXPECT_FALSE(h->isDead());
  }
}

}  // namespace
}  // namespace kitstest
