// The report hub: one log line per moment, then the listener's operations.
#include "kits/character/control_reports.h"

#include "engine/world.h"

namespace kits {

ControlReports* ControlReports::current = nullptr;

void report(eng::World world, const std::string& moment, const std::function<void(ControlReports&)>& call) {
  if (!ControlReports::current) {
    world.log().info("control report (nobody listening): " + moment);
    return;
  }
  world.log().info("control report: " + moment);
  call(*ControlReports::current);
}

}  // namespace kits
