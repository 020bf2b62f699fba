// The character-controller kit's types, fields and bindable methods for scene and template files.
#include "engine/fields.h"
#include "kits/character/character_ai.h"
#include "kits/character/character_controller.h"
#include "kits/character/combat.h"
#include "kits/character/follow_camera.h"
#include "kits/character/health.h"
#include "kits/character/item_manager.h"
#include "kits/character/player_actions.h"
#include "kits/character/volumes.h"
#include "kits/register.h"

namespace eng {
// An item list entry: {"name": "axe", "damage": 25, "reach": 1.8, "equipTime": 0.5, "ranged": false, "area": 0}.
template <>
struct FieldCodec<kits::ItemData> {
  static constexpr const char* name = "item";
  // Reads into a local item and assigns it to out as the last step, so an error thrown on the way
  // leaves out as it was. Keys that are absent keep the defaults of ItemData: {"name": "axe",
  // "damage": 25} gives a reach of 1.5, an equip time of 0.5, no ranged flag and area 0.
  static void read(kits::ItemData& out, const json& v, LoadContext& ctx) {
    if (!v.is_object()) fieldError("expected an item object, got " + jsonKind(v));
    kits::ItemData item;
    for (auto& [key, e] : v.items()) {
      // An error thrown while a value is read is raised again with its key in front, so a bad
      // damage value is reported as item 'damage': followed by the cause. A new ItemData member
      // needs its own branch below before files can set it.
      try {
        if (key == "name") FieldCodec<std::string>::read(item.name, e, ctx);
        else if (key == "damage") FieldCodec<float>::read(item.damage, e, ctx);
        else if (key == "reach") FieldCodec<float>::read(item.reach, e, ctx);
        else if (key == "equipTime") FieldCodec<float>::read(item.equipTime, e, ctx);
        else if (key == "ranged") FieldCodec<bool>::read(item.ranged, e, ctx);
        else if (key == "area") FieldCodec<int>::read(item.area, e, ctx);
        else fieldError("unknown item key '" + key + "'");
      } catch (const std::runtime_error& err) {
        fieldError("item '" + key + "': " + err.what());
      }
    }
    // Checked after the loop, so the order of the keys does not matter. Zero passes: an item may
    // do no damage or have an equip time of 0.
    if (item.damage < 0 || item.reach < 0 || item.equipTime < 0) fieldError("item damage, reach and equipTime must not be negative");
    // The area picks one of ItemManager's kAreas slots, so with kAreas at 2 an area of 2 is
    // refused here. The message spells out the range and has to change together with kAreas.
    if (item.area < 0 || item.area >= kits::ItemManager::kAreas) fieldError("item area must be 0 or 1");
    out = std::move(item);
  }
};
}  // namespace eng

namespace kits {

// Ties the names used in scene and template files to C++ members. The strings are the file format:
// a C++ member can be renamed freely if its string stays, while a changed string breaks the files
// that use the old one. A member that is not listed cannot be set or bound by name through this
// table.
void registerCharacterKit(eng::TypeRegistry& reg) {
  // Bindings made in a scene share onDeath with listeners added in code, such as the one
  // PlayerActions uses to relay the player's death.
  reg.add<Health>("Health")
      .field("health", &Health::health)
      .field("maxHealth", &Health::maxHealth)
      .field("onDeath", &Health::onDeath)
      .method("TakeDamage", &Health::TakeDamage)
      .method("Kill", &Health::Kill);
  // The climbing, swimming and riding flags are left out because they are running state, flipped
  // by the volumes and by HorseRider. roundCorners also steers a ridden horse, since HorseRider
  // hands it to moveBody as roundBy; above 0.6 the move also gathers the walls beside the way.
  reg.add<CharacterController>("CharacterController")
      .field("playerControlled", &CharacterController::playerControlled)
      .field("moveSpeed", &CharacterController::moveSpeed)
      .field("jumpSpeed", &CharacterController::jumpSpeed)
      .field("gravity", &CharacterController::gravity)
      .field("climbSpeed", &CharacterController::climbSpeed)
      .field("swimSpeedFactor", &CharacterController::swimSpeedFactor)
      .field("roundCorners", &CharacterController::roundCorners)
      .field("bodyFadeAfter", &CharacterController::bodyFadeAfter)
      .method("Jump", &CharacterController::Jump);
  reg.add<FollowCamera>("FollowCamera")
      .field("target", &FollowCamera::target)
      .field("offset", &FollowCamera::offset)
      .field("lookHeight", &FollowCamera::lookHeight)
      .field("dragDegreesPerPixel", &FollowCamera::dragDegreesPerPixel)
      .method("SetTarget", &FollowCamera::SetTarget);
  // Entries of items are read by the codec above, which must stay ahead of this use because a
  // template specialization has to be declared before it is first needed. equipOnStart holds
  // positions in items, so reordering that list in a file changes what is equipped at the start.
  // Of the equip calls only EquipItem is bindable; those that take an area are left to code.
  reg.add<ItemManager>("ItemManager")
      .field("items", &ItemManager::items)
      .field("equipOnStart", &ItemManager::equipOnStart)
      .field("unequipTime", &ItemManager::unequipTime)
      .method("EquipItem", &ItemManager::EquipItem);
  reg.add<MeleeCombat>("MeleeCombat")
      .field("targetTags", &MeleeCombat::targetTags)
      .field("unarmedDamage", &MeleeCombat::unarmedDamage)
      .field("unarmedReach", &MeleeCombat::unarmedReach)
      .field("arc", &MeleeCombat::arc)
      .field("turnToTarget", &MeleeCombat::turnToTarget)
      .field("strongMultiplier", &MeleeCombat::strongMultiplier)
      .field("cooldown", &MeleeCombat::cooldown)
      .method("Attack", &MeleeCombat::Attack)
      .method("StrongAttack", &MeleeCombat::StrongAttack);
  reg.add<Shooter>("Shooter")
      .field("targetTags", &Shooter::targetTags)
      .field("fieldOfView", &Shooter::fieldOfView)
      .field("closeRange", &Shooter::closeRange)
      .field("alwaysAim", &Shooter::alwaysAim)
      .field("cooldown", &Shooter::cooldown)
      .field("arrowSpeed", &Shooter::arrowSpeed)
      .method("Shoot", &Shooter::Shoot)
      .method("SetAlwaysAim", &Shooter::SetAlwaysAim);
  reg.add<Arrow>("Arrow")
      .field("targetTags", &Arrow::targetTags)
      .field("damage", &Arrow::damage)
      .field("speed", &Arrow::speed)
      .field("range", &Arrow::range)
      .field("shooter", &Arrow::shooter);
  reg.add<CharacterAI>("CharacterAI")
      .field("targetTags", &CharacterAI::targetTags)
      .field("fieldOfView", &CharacterAI::fieldOfView)
      .field("maxDetectDistance", &CharacterAI::maxDetectDistance)
      .field("minDetectDistance", &CharacterAI::minDetectDistance)
      .field("distanceToLostTarget", &CharacterAI::distanceToLostTarget)
      .field("attackDistance", &CharacterAI::attackDistance)
      .field("alertDistance", &CharacterAI::alertDistance);
  reg.add<CompanionAI>("CompanionAI")
      .field("followTarget", &CompanionAI::followTarget)
      .field("followTag", &CompanionAI::followTag)
      .field("followDistance", &CompanionAI::followDistance)
      .method("SetFollowTarget", &CompanionAI::SetFollowTarget);
  // Jump, Attack, StrongAttack and Shoot repeat names registered above for the character's own
  // components. Bound there, they act on one given object; bound here, they act on whichever
  // character is the player at the moment of the press.
  reg.add<PlayerActions>("PlayerActions")
      .field("onPlayerDeath", &PlayerActions::onPlayerDeath)
      .method("Jump", &PlayerActions::Jump)
      .method("Attack", &PlayerActions::Attack)
      .method("StrongAttack", &PlayerActions::StrongAttack)
      .method("Shoot", &PlayerActions::Shoot)
      .method("Mount", &PlayerActions::Mount)
      .method("Dismount", &PlayerActions::Dismount);
  // The volumes and triggers have no fields to set: they work through their trigger callbacks, so
  // what a scene decides is which object carries them.
  reg.add<ClimbVolume>("ClimbVolume");
  reg.add<SwimVolume>("SwimVolume");
  reg.add<GenericActionTrigger>("GenericActionTrigger");
  // LadderTrigger inherits its callbacks and prompt state from GenericActionTrigger and differs
  // only in the text of its reports.
  reg.add<LadderTrigger>("LadderTrigger").base<GenericActionTrigger>(reg);
}

}  // namespace kits
