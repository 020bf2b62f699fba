// Moves a character on the ground plane: the player from the movement stick, others from their AI.
#pragma once
#include <string>

#include "engine/object.h"

namespace kits {

class CharacterController : public eng::Behaviour {
 public:
  bool playerControlled = false;  // reads the stick and the jump key; the kits' reports follow it
  float moveSpeed = 4;            // metres per second at full stick
  float jumpSpeed = 5;
  float gravity = 15;
  float climbSpeed = 2;          // metres per second up a wall while climbing
  float swimSpeedFactor = 0.6f;  // share of moveSpeed while swimming
  // Metres a walk met square on by a wall or a house edges sideways to get round it (the nearer
  // corner within this wins); the player's is wide, so that he is never stopped dead by a house.
  float roundCorners = 0.6f;
  // Set by the follow camera: the stick pushes relative to this object's yaw.
  eng::Ref<eng::GameObject> cameraView;

  void onStart() override;
  void onUpdate() override;

  // Direction wanted on the ground plane, length up to 1 (AI and companions steer with it).
  void setMoveInput(const eng::Vec3& dir) { aiMove_ = dir; }
  void Jump();
  bool grounded() const { return grounded_; }
  // The stick position that moves this character along worldDir (the stick turns with the view).
  eng::Vec3 stickFor(const eng::Vec3& worldDir) const;
  // Shows an action ("attack", "shoot", "hit") on the character's renderer for a moment; walking
  // ("run"), standing ("idle") and death ("die") show by themselves.
  void act(const std::string& state, float seconds = 0.35f);
  // The action shown now, or empty once it is over; a rider's pose follows it while the controller
  // rests in the saddle.
  const std::string& action() const;

  // Seconds a fallen character lies before its body fades (over one more second) and goes from
  // view; the player's never does.
  float bodyFadeAfter = 4;

  // Climbing and swimming volumes set these: climbing, the stick pushed against a wall climbs it;
  // swimming is slower.
  bool climbing = false;
  bool swimming = false;
  // Set by the horse kit while a horse carries the character: the horse wades and the volumes
  // leave the rider's state and controls alone.
  bool riding = false;

 private:
  void fall(float dt);
  double diedAt_ = -1;
  void showPose(bool moving);
  std::string action_;
  double actionUntil_ = -1;
  eng::Vec3 aiMove_;
  float groundY_ = 0;
  float verticalSpeed_ = 0;
  bool grounded_ = true;
};

}  // namespace kits
