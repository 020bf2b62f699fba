// Ground movement and jumps; the ground is the height the character started at.
#include "kits/character/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/services.h"
#include "engine/renderer.h"
#include "kits/character/health.h"
#include "kits/character/motion.h"
#include "kits/character/yaw.h"

namespace kits {

void CharacterController::onStart() { groundY_ = gameObject()->worldPosition().y; }

eng::Vec3 CharacterController::stickFor(const eng::Vec3& worldDir) const {
  eng::Vec3 d = flat(worldDir);
  if (eng::GameObject* view = cameraView.get()) d = turnByYaw(d, -view->worldRotation().y);
  return d.length() > 1 ? d.normalized() : d;
}

void CharacterController::Jump() {
  if (!grounded_) return;
  grounded_ = false;
  verticalSpeed_ = jumpSpeed;
}

void CharacterController::act(const std::string& state, float seconds) {
  action_ = state;
  actionUntil_ = time().time + seconds;
}

const std::string& CharacterController::action() const {
  static const std::string none;
  return time().time < actionUntil_ ? action_ : none;
}

void CharacterController::showPose(bool moving) {
  auto* r = getComponent<eng::Renderer>();
  if (!r) return;
  auto* h = getComponent<Health>();
  r->health = h && h->maxHealth > 0 ? std::clamp(h->health / h->maxHealth, 0.0f, 1.0f) : -1;
  if (h && h->isDead()) {
    // The empty bar goes with the body; the body lies a while, then fades from view.
    r->health = -1;
    r->animationState = "die";
    double now = time().time;
    if (diedAt_ < 0) diedAt_ = now;
    if (playerControlled) return;
    r->opacity = static_cast<float>(std::clamp(1 - (now - diedAt_ - bodyFadeAfter), 0.0, 1.0));
    if (r->opacity <= 0) r->setEnabled(false);
    return;
  }
  if (!action().empty()) r->animationState = action_;
  else r->animationState = moving ? "run" : "idle";
}

void CharacterController::onUpdate() {
  if (auto* h = getComponent<Health>(); h && h->isDead()) {
    showPose(false);
    return;
  }
  eng::Vec3 want = aiMove_;
  if (playerControlled) {
    const eng::Input& in = input();
    want = {in.axisX, 0, in.axisY};
    if (eng::GameObject* view = cameraView.get()) want = turnByYaw(want, view->worldRotation().y);
    if (in.keyDown("space")) Jump();
  }
  want = flat(want);
  // The stick and the AI can both ask for more than full speed; neither gets it.
  if (!std::isfinite(want.x) || !std::isfinite(want.z)) want = {};
  if (want.length() > 1) want = want.normalized();

  float dt = time().deltaTime;
  eng::GameObject* self = gameObject();
  if (want.length() > 0.01f) setYaw(*self, yawOf(want));
  eng::Vec3 step = want * (moveSpeed * (swimming ? swimSpeedFactor : 1) * dt);
  // On a wall the push climbs it rather than edging round.
  eng::Vec3 made = moveBody(*self, step, nullptr, climbing ? kRoundCorners : roundCorners);
  showPose(flat(made).length() > 1e-4f);
  if (climbing) {
    // On a wall there is no falling; pushing into it climbs it, and over its top the stick goes on.
    verticalSpeed_ = 0;
    grounded_ = true;
    if (step.length() > 1e-5f && flat(made).length() < 0.5f * step.length()) moveBody(*self, {0, climbSpeed * dt, 0});
    return;
  }
  fall(dt);
}

void CharacterController::fall(float dt) {
  eng::GameObject* self = gameObject();
  float y = self->worldPosition().y;
  // Standing on something above the ground (a wall climbed, a rock): off its edge, the fall starts.
  if (grounded_ && y > groundY_ + 1e-3f && moveBody(*self, {0, -0.05f, 0}).y < -0.04f) grounded_ = false;
  if (grounded_) return;
  verticalSpeed_ -= gravity * dt;
  float dy = verticalSpeed_ * dt;
  y = self->worldPosition().y;
  if (y + dy < groundY_) dy = groundY_ - y;
  float made = moveBody(*self, {0, dy, 0}).y;
  bool stopped = std::fabs(made - dy) > 1e-5f;
  if (verticalSpeed_ <= 0 && (stopped || self->worldPosition().y <= groundY_ + 1e-5f)) {
    grounded_ = true;
    verticalSpeed_ = 0;
  } else if (stopped) {
    verticalSpeed_ = 0;  // the head met something
  }
}

}  // namespace kits
