// The analytics stand-in: one JSON line per event in the outbox, failures logged, play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "sdk/analytics/analytics_service.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using sdk::AnalyticsResult;
using sdk::AnalyticsService;

// A file that is missing or cannot be opened gives an empty list, because the failed stream ends
// the loop at once. So an empty result in the tests below covers both an outbox with no lines and
// one not yet created.
std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Every test gets its own engine and folder. TearDown runs before the members are destroyed, so
// the folder goes while engine_ is still alive; the tests that put a PrefsStore in it hand the
// engine a null store first.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::freshDir("warrior-analytics");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path outbox() const { return dir_ / AnalyticsService::kOutboxFile; }

  eng::Engine engine_;
  fs::path dir_;
};

TEST_F(AnalyticsServiceTest, EachEventIsAppendedAsOneJsonLineAtOnce) {
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // service opens the file. Truncating instead of appending would lose it and break the counts
  // below.
  std::ofstream(outbox()) << "{\"event\":\"from_last_run\",\"parameters\":{}}\n";
  auto& svc = AnalyticsService::of(engine_);
  svc.setDataDir(dir_);

  EXPECT_EQ(svc.customEvent("level_start", {{"level_index", "1"}}), AnalyticsResult::Sent);
  // Readable before anything else happens: nothing waits in a buffer.
  ASSERT_EQ(linesOf(outbox()).size(), 2u);
  // Quotes, a line break and bytes that are not UTF-8 still make one valid line.
  EXPECT_EQ(svc.customEvent("odd \"name\"\nhere", {{"k", std::string("\xff\xfe", 2)}}), AnalyticsResult::Sent);
  EXPECT_EQ(svc.customEvent("", {}), AnalyticsResult::Sent);

  auto lines = linesOf(outbox());
  // One seeded line plus three events. A raw line break in the odd name would have split its event
  // in two and made this five.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "from_last_run");
  auto first = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["event"], "level_start");
  EXPECT_EQ(first["parameters"]["level_index"], "1");  // text, not a number
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "odd \"name\"\nhere");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "");
}

TEST_F(AnalyticsServiceTest, OneServicePerEngineInThePersistentScene) {
  auto& svc = AnalyticsService::of(engine_);
  svc.customEvent("a", {});
  EXPECT_EQ(&AnalyticsService::of(engine_), &svc);
  EXPECT_EQ(svc.gameObject()->scene(), engine_.scenes().back());
  // Lives alongside engine_, whose service already holds event "a", so a list shared between
  // engines would show here.
  eng::Engine other;
  EXPECT_TRUE(AnalyticsService::of(other).recent().empty()) << "a new engine starts with no events";
}

TEST_F(AnalyticsServiceTest, WithoutAFolderEventsStayInMemoryAndOneWarningIsLogged) {
  auto& svc = AnalyticsService::of(engine_);
  EXPECT_EQ(svc.customEvent("level_start", {{"level_index", "2"}}), AnalyticsResult::NotInitialised);
  EXPECT_EQ(svc.customEvent("level_start", {{"level_index", "3"}}), AnalyticsResult::NotInitialised);
  // Both events were refused but are remembered, and they differ only in the value, so exactly one
  // matches.
  EXPECT_EQ(svc.sent("level_start", "level_index", "3"), 1);
  int warnings = 0;
  for (const auto& line : engine_.log().lines())
    if (line.find("analytics: no data folder") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnalyticsServiceTest, AFailedWriteIsLoggedAndLaterEventsStillGoOut) {
  auto& svc = AnalyticsService::of(engine_);
  // This folder does not exist yet, so the outbox inside it cannot be opened.
  svc.setDataDir(dir_ / "gone");
  EXPECT_EQ(svc.customEvent("level_complete_H", {{"level_index", "4"}}), AnalyticsResult::WriteFailed);
  EXPECT_TRUE(engine_.log().contains("analytics: event 'level_complete_H' not written to"));
  EXPECT_EQ(svc.sent("level_complete_H", "level_index", "4"), 1);

  fs::create_directories(dir_ / "gone");
  EXPECT_EQ(svc.customEvent("level_start", {{"level_index", "5"}}), AnalyticsResult::Sent);
  // The service recovers without a second setDataDir, and the event that failed is not written
  // late: only level_start is there.
  EXPECT_EQ(linesOf(dir_ / "gone" / AnalyticsService::kOutboxFile).size(), 1u);

  // The outbox's name taken by a folder: refused, logged, no crash.
  svc.setDataDir(dir_);
  fs::create_directories(outbox());
  EXPECT_EQ(svc.customEvent("level_start", {}), AnalyticsResult::WriteFailed);
}

TEST_F(AnalyticsServiceTest, LookUpMatchesNameKeyAndValueAmongTheLastEvents) {
  auto& svc = AnalyticsService::of(engine_);
  svc.setDataDir(dir_);
  svc.customEvent("level_start", {{"level_index", "3"}});
  svc.customEvent("level_complete_H", {{"level_index", "3"}});
  svc.customEvent("level_complete_H", {{"level_index", "3"}});
  EXPECT_EQ(svc.sent("level_start", "level_index", "3"), 1);
  EXPECT_EQ(svc.sent("level_complete_H", "level_index", "3"), 2);
  EXPECT_EQ(svc.sent("level_start", "level_index", "4"), 0);
  // The zero cases differ from a recorded event in one part each: value, key, then name.
  EXPECT_EQ(svc.sent("level_start", "index", "3"), 0);
  EXPECT_EQ(svc.sent("level_fail", "level_index", "3"), 0);

  // With N kept events, the three above plus N fillers make N + 3, so exactly the first three drop
  // out and filler "0" becomes the oldest.
  for (size_t i = 0; i < AnalyticsService::kKeptEvents; ++i) svc.customEvent("filler", {{"i", std::to_string(i)}});
  EXPECT_EQ(svc.recent().size(), AnalyticsService::kKeptEvents);
  EXPECT_EQ(svc.sent("level_start", "level_index", "3"), 0) << "the oldest events are let go";
  EXPECT_EQ(svc.recent().front().parameters.at("i"), "0");
  EXPECT_EQ(linesOf(outbox()).size(), AnalyticsService::kKeptEvents + 3) << "the outbox keeps every event";
}

TEST_F(AnalyticsServiceTest, AnEventOfAFrameGoesOutOnlyAfterTheFrameCommitted) {
  engine_.setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_.log()));
  auto& svc = AnalyticsService::of(engine_);
  svc.setDataDir(dir_);
  engine_.runFrames(1);
  // A count the test cannot reach, so a callback that never ran fails the check instead of passing
  // by chance.
  size_t linesAtCommit = 99;
  // A level's completion: the cash and the event in one frame (a click's handler, here).
  engine_.deliverInput([&] {
    engine_.prefs().setInt("Cash", 999);
    EXPECT_EQ(svc.customEvent("level_complete_H", {{"level_index", "3"}}), AnalyticsResult::Queued);
    EXPECT_TRUE(linesOf(outbox()).empty()) << "nothing goes out while the frame's writes are held";
    // Registered after the event was queued, so seeing one line here proves the event went out
    // ahead of later callbacks.
    engine_.afterCommit([&] { linesAtCommit = linesOf(outbox()).size(); });
  });
  engine_.runFrames(1);
  EXPECT_EQ(linesAtCommit, 1u) << "written once the frame committed, before later news";
  EXPECT_FALSE(engine_.prefs().holdsWrites());
  EXPECT_EQ(svc.sent("level_complete_H", "level_index", "3"), 1);
  engine_.setPrefs(nullptr);
}

TEST_F(AnalyticsServiceTest, AnEventWaitsWhileTheFramesCommitFailsAndGoesOutWhenItLands) {
  engine_.setPrefs(std::make_unique<eng::PrefsStore>(dir_ / "prefs.db", engine_.log()));
  auto& svc = AnalyticsService::of(engine_);
  svc.setDataDir(dir_);
  engine_.runFrames(1);
  // A full disk, played by a file-size limit the store's file cannot grow past.
  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
  // The default action of SIGXFSZ ends the process; ignored, it lets the oversized write fail with
  // an error instead.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  // Room for 64 KiB more, against a 512 KiB value. The limit holds for all files of the process,
  // but one short outbox line fits easily, so its absence is not the limit's doing. Only the soft
  // limit drops, which lets it be raised again afterwards.
  rlimit low{static_cast<rlim_t>(fs::file_size(dir_ / "prefs.db") + 64 * 1024), original.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &low);
  engine_.deliverInput([&] {
    engine_.prefs().setString("Replay", std::string(512 * 1024, 'x'));
    svc.customEvent("level_complete_H", {{"level_index", "4"}});
  });
  engine_.runFrames(2);
  // Read into locals now and checked once the limit and signal handler are restored, so no failure
  // is reported under the limit.
  const bool held = engine_.prefs().holdsWrites();
  const size_t whileFailing = linesOf(outbox()).size();
  ::setrlimit(RLIMIT_FSIZE, &original);
  ::signal(SIGXFSZ, previous);
  EXPECT_TRUE(held) << "the commit failed";
  EXPECT_EQ(whileFailing, 0u) << "no news of a win that is not saved";
  // No new input is delivered: the held writes land by themselves, and the event goes out once
  // despite the two earlier frames.
  engine_.runFrames(1);
  EXPECT_FALSE(engine_.prefs().holdsWrites());
  EXPECT_EQ(linesOf(outbox()).size(), 1u) << "out with the commit that landed";
  engine_.setPrefs(nullptr);
}

TEST_F(AnalyticsServiceTest, TheOutboxIsPrivateAndALinkPlantedThereIsNotFollowed) {
  auto& svc = AnalyticsService::of(engine_);
  svc.setDataDir(dir_);
  ::umask(0);
  // With a zero umask no permission bits are masked off, so the mode checked below is the one the
  // service itself asks for.
  EXPECT_EQ(svc.customEvent("level_start", {}), AnalyticsResult::Sent);
  ::umask(022);
  struct stat st{};
  ASSERT_EQ(::stat(outbox().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // create_symlink fails if the name is taken, so the real outbox must go first.
  fs::remove(outbox());
  const fs::path target = dir_ / "elsewhere";
  std::ofstream(target) << "theirs\n";
  fs::create_symlink(target, outbox());
  EXPECT_EQ(svc.customEvent("level_start", {}), AnalyticsResult::WriteFailed);
  // The target keeps its one line: nothing was appended through the link, and it was not truncated
  // either.
  EXPECT_EQ(linesOf(target), std::vector<std::string>{"theirs"});
  EXPECT_TRUE(engine_.log().contains("is a symbolic link"));
}

}  // namespace
