// Scenario commands that set the simulated ad inventory ("ads ..." lines).
#pragma once
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/world.h"

namespace sdk {

// ads A|B|C|D loaded|empty|fails      what the network's loads get from now on
// ads next finished|skipped|failed|destroyed   how the next shown video ends
// ads length SECONDS                  real seconds each video plays
// ads validated yes|no                whether network A's server confirms finished videos
// ads click yes|no                    whether the player taps through the videos that follow
// ads D event "TEXT"                  network D sends this event text to its receiver
// ads mediator TEMPLATE               instantiates the mediator's template, as the first scene does
// How an "ads" line is written, for the runner's errors and its list of commands.
inline constexpr const char* kAdsUsage =
    "ads A|B|C|D loaded|empty|fails, ads next finished|skipped|failed|destroyed, "
    "ads length SECONDS, ads validated yes|no, ads click yes|no, ads D event \"TEXT\"";
bool runAdsCommand(eng::World world, const std::vector<std::string>& words, std::string& why);

}  // namespace sdk
