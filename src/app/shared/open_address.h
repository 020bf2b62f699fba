// Opening web addresses in the system's browser, for the window client.
#pragma once
#include <string>

#include "engine/log.h"
#include "engine/services.h"

namespace app {

// An http or https address with a host and no spaces or control characters; anything else
// (files, other schemes, option-like words) is never handed to the opener.
bool isWebAddress(const std::string& address);

// Starts `opener` (found on PATH) with the address as its one argument, never through a shell,
// and reaps it when it ends without waiting for it. False, with a log line, when the address is
// refused or the opener cannot be started.
bool openAddress(const std::string& address, eng::Log& log, const std::string& opener = "xdg-open");

// The window client's platform services.
class DesktopPlatform : public eng::Platform {
 public:
  explicit DesktopPlatform(eng::Log& log) : log_(log) {}
  void openAddress(const std::string& address) override { app::openAddress(address, log_); }

 private:
  eng::Log& log_;
};

}  // namespace app
