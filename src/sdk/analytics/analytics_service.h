// Stand-in for the analytics service: each custom event goes out as one JSON line to an outbox
// file in the data folder, and the last events stay in memory for tests and scenarios.
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "engine/fwd.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace sdk {

struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
};

// The service's answer to one event. Callers may ignore it: a lost event never stops play.
// Queued: made inside a frame, it goes out once the frame's writes to the profile have committed.
enum class AnalyticsResult { Sent, Queued, NotInitialised, WriteFailed };

class AnalyticsService : public eng::Component {
 public:
  static constexpr const char* kObjectName = "AnalyticsService";
  static constexpr const char* kOutboxFile = "analytics_outbox.jsonl";
  static constexpr std::size_t kKeptEvents = 64;

  // The engine's service, created in the persistent scene on first use.
  static AnalyticsService& of(eng::World world);

  // The folder the outbox lives in (the profile's data folder). Until it is known, events are
  // kept in memory only.
  void setDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Appends the event to the outbox (a private file, never reached through a link) once what the
  // profile was written so far has committed: at once outside a frame, else after the frame's
  // commit, so that the outbox never tells of a win the profile did not keep. A failure is logged
  // and the event is dropped from the outbox; it is still kept in memory.
  AnalyticsResult customEvent(const std::string& name, const std::map<std::string, std::string>& parameters);

  // --- what tests read
  // The last kKeptEvents events received, oldest first, whether or not they reached the outbox.
  const std::deque<AnalyticsEvent>& recent() const { return recent_; }
  // How many of the kept events carry this name with this parameter value.
  int sent(const std::string& name, const std::string& key, const std::string& value) const;

 private:
  AnalyticsResult write(const std::string& name, const std::string& line);

  std::filesystem::path dataDir_;
  std::deque<AnalyticsEvent> recent_;
  bool warnedNoFolder_ = false;
};

void registerAnalyticsTypes(eng::TypeRegistry& reg);

}  // namespace sdk
