// The analytics stand-in's outbox: one JSON line per event, appended and flushed one at a time.
#include "sdk/analytics/analytics_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/world.h"

namespace sdk {

AnalyticsService& AnalyticsService::of(eng::World world) { return world.service<AnalyticsService>(kObjectName); }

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

  // Run at once, the answer is the write's; run after a frame, nobody waits for it.
  auto result = std::make_shared<AnalyticsResult>(AnalyticsResult::Queued);
  world().afterCommit([self = eng::Ref<AnalyticsService>(this), result, name, text] {
    if (self) *result = self->write(name, text);
  });
  return *result;
}

AnalyticsResult AnalyticsService::write(const std::string& name, const std::string& text) {
  const std::filesystem::path outbox = dataDir_ / kOutboxFile;
  int fd = ::open(outbox.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  int err = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::string why = err == ELOOP ? "it is a symbolic link" : err != 0 ? std::strerror(err) : "write failed";
    log().error("analytics: event '" + name + "' not written to " + outbox.string() + ": " + why);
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
