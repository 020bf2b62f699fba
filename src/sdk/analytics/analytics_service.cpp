// The analytics stand-in's outbox: one JSON line per event, appended and flushed one at a time.
#include "sdk/analytics/analytics_service.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/fields.h"

namespace sdk {

AnalyticsService& AnalyticsService::of(eng::Engine& engine) { return engine.service<AnalyticsService>(kObjectName); }

AnalyticsResult AnalyticsService::customEvent(const std::string& name,
                                              const std::map<std::string, std::string>& parameters) {
  recent_.push_back({name, parameters});
  while (recent_.size() > kKeptEvents) recent_.pop_front();

  eng::Log& log = this->log();
  if (dataDir_.empty()) {
    if (!warnedNoFolder_) log.warning("analytics: no data folder is known; events are not written to an outbox");
    warnedNoFolder_ = true;
    return AnalyticsResult::NotInitialised;
  }
  // Texts that are not valid UTF-8 are replaced rather than refused, so one event is one line.
  nlohmann::json line = {{"event", name}, {"parameters", parameters}};
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';

  const std::filesystem::path outbox = dataDir_ / kOutboxFile;
  errno = 0;
  std::ofstream out(outbox, std::ios::app | std::ios::binary);
  if (out) out << text << std::flush;
  if (!out) {
    std::string why = errno != 0 ? std::strerror(errno) : "write failed";
    log.error("analytics: event '" + name + "' not written to " + outbox.string() + ": " + why);
    return AnalyticsResult::WriteFailed;
  }
  return AnalyticsResult::Sent;
}

int AnalyticsService::sent(const std::string& name, const std::string& key, const std::string& value) const {
  int n = 0;
  for (const auto& e : recent_) {
    if (e.name != name) continue;
    auto it = e.parameters.find(key);
    if (it != e.parameters.end() && it->second == value) ++n;
  }
  return n;
}

void registerAnalyticsTypes(eng::TypeRegistry& reg) { reg.add<AnalyticsService>("AnalyticsService"); }

}  // namespace sdk
