// Preferences store in frames: a frame's writes are read at once, committed together at its end,
// and lost together when the process dies inside it; a failed commit is kept and retried.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "engine/prefs_store.h"
#include "engine/support/probe.h"
#include "engine/support/store_files.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::Log;
using eng::PrefsStore;
using Row = std::tuple<std::string, std::string, std::string>;
using Rows = std::vector<Row>;

using store_test::errorLines;

// What a child process saw go wrong, sent to the parent as it happens (the child may die next).
struct ChildRun {
  // The raw status from waitpid, to be read with the W* macros or `killed`, not as an exit code.
  // It stays 0 when the pipe could not be made, and 0 reads as a normal exit.
  int status = 0;
  // One line per call of `fail`, in the order the child made them; empty means the child reported
  // nothing wrong.
  std::string failures;
};

// Forks, runs `body` in the child and gathers through a pipe what it passes to `fail`. gtest
// failures raised in the child would stay in the child's copy of the test state, so bodies report
// through `fail`, or the parent judges by the exit status and the files left behind.
ChildRun inChild(const std::function<void(const std::function<void(const std::string&)>& fail)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {0, "pipe failed"};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Writes straight to the pipe with no buffer between, so a line is already with the parent if
    // the body raises SIGKILL right after. The child leaves by `_exit`, which keeps it from
    // running the rest of the parent's tests and the exit handlers it inherited.
    body([&](const std::string& why) {
      std::string line = why + "\n";
      if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(4);
    });
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  char buf[512];
  // Reads to the end of the pipe before waiting: a child blocked on a full pipe would never exit
  // if the parent waited first. The end comes only because the parent closed its own write end
  // above.
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) run.failures.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, &run.status, 0);
  return run;
}

// True for SIGKILL alone, so a child that crashed by another signal or exited by itself does not
// pass for one killed on purpose.
bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class PrefsFrames : public ::testing::Test {
 protected:
  PrefsFrames() : dir(test_support::freshDir("prefs-frames")), file(dir / "prefs.db") {}
  ~PrefsFrames() override { fs::remove_all(dir); }

  // The store as the next run finds it: it must open without complaint.
  Rows reopened() {
    // A log of its own, so that errors a test provoked earlier in `log` do not count against this
    // opening.
    Log log;
    PrefsStore store(file, log);
    EXPECT_EQ(errorLines(log), std::vector<std::string>{});
    return store.dump();
  }

  // `dir` must stay before `file`: members are initialised in the order they are declared, and
  // `file` is built from `dir`.
  fs::path dir, file;
  Log log;
};

// Follows `flushes()` through the test as the count of commits: 2 after two writes outside a
// frame, 3 after a frame with five changes, still 3 after an empty frame, 4 after the delete-all
// frame and 5 after a last single write.
TEST_F(PrefsFrames, ReadsSeeTheFrameAtOnceAndOneCommitEndsIt) {
  PrefsStore store(file, log);
  store.setInt("outside", 1);
  store.setString("gone", "soon");
  EXPECT_EQ(store.flushes(), 2) << "a write outside a frame commits at once";

  store.beginFrame();
  store.setInt("a", 1);
  store.setString("a", "one");  // the last write of a key wins, with its type
  store.setFloat("f", 0.5f);
  // This key is already committed, so the frame has to hide it from reads while the stored row
  // still exists.
  store.deleteKey("gone");
  store.deleteKey("never-set");
  // The held string took the place of the held int, so the int getter falls back to its default.
  EXPECT_EQ(store.getInt("a", -1), -1);
  EXPECT_EQ(store.getString("a"), "one");
  EXPECT_EQ(store.getFloat("f"), 0.5f);
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_EQ(store.getString("gone", "def"), "def");
  EXPECT_EQ(store.getInt("outside"), 1);
  // The listing joins held changes with committed rows in key order: "outside" comes from the
  // store, "a" and "f" from the frame, and "gone" is left out.
  EXPECT_EQ(store.dump(), (Rows{{"a", "string", "one"}, {"f", "float", "0.5"}, {"outside", "int", "1"}}));
  EXPECT_EQ(store.flushes(), 2);
  EXPECT_TRUE(store.holdsWrites());
  EXPECT_TRUE(store.endFrame());
  EXPECT_EQ(store.flushes(), 3);
  EXPECT_FALSE(store.holdsWrites());

  store.beginFrame();
  EXPECT_TRUE(store.endFrame());
  EXPECT_EQ(store.flushes(), 3) << "a frame that wrote nothing flushes nothing";

  // A delete-all is part of its frame: what comes after it in the frame stands, nothing before.
  store.beginFrame();
  // Held but not yet committed when the delete-all comes, so this checks that held writes are
  // dropped along with the stored rows.
  store.setInt("before", 1);
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("outside"));
  EXPECT_EQ(store.getInt("outside", -1), -1);
  EXPECT_TRUE(store.dump().empty());
  store.setInt("after", 2);
  EXPECT_EQ(store.dump(), (Rows{{"after", "int", "2"}}));
  EXPECT_TRUE(store.endFrame());
  EXPECT_EQ(store.flushes(), 4);
  EXPECT_TRUE(errorLines(log).empty());
  // Written after the frame ended, so it must commit at once; a store still in its frame would
  // stay at 4.
  store.setInt("last", 3);
  EXPECT_EQ(store.flushes(), 5);
}

// The frame is left open on purpose: the store's destructor, at the end of the inner scope, has to
// commit what it holds. A killed process never reaches that destructor, which is what the next
// test relies on.
TEST_F(PrefsFrames, ClosingCommitsAFrameThatNeverEnded) {
  {
    PrefsStore store(file, log);
    store.beginFrame();
    store.setInt("k", 1);
  }
  EXPECT_EQ(reopened(), (Rows{{"k", "int", "1"}}));
}

// The frame the process dies in, after a frame that ended and a write outside any frame.
struct KilledFrame {
  const char* name;
  // Runs in the child inside the open second frame. It is a plain function pointer, so the lambdas
  // in the table cannot capture anything.
  void (*write)(PrefsStore& store);
};

const KilledFrame kKilledFrames[] = {
    {"a new key", [](PrefsStore& s) { s.setInt("d", 4); }},
    {"a key of the frame before, with another type", [](PrefsStore& s) { s.setString("a", "one"); }},
    {"a delete", [](PrefsStore& s) { s.deleteKey("b"); }},
    {"a delete-all, then a write", [](PrefsStore& s) {
       // If any part of this frame reached the disk, the rows of the frame before would be gone or
       // "e" would show.
       s.deleteAll();
       s.setInt("e", 5);
     }},
    {"writes of many pages", [](PrefsStore& s) {
       // 60 strings of 3000 bytes are 180,000 bytes, so the lost frame is far larger than one
       // database page.
       for (int i = 0; i < 60; ++i) s.setString("big" + std::to_string(i), std::string(3000, 'x'));
       s.setInt("a", 9);
     }},
};

// Each case ends its child by SIGKILL with the second frame open, so no destructor commits it.
// Whatever that frame wrote, the parent must find the same four rows: "outside" from before the
// frames and a, b and c from the frame that ended.
TEST_F(PrefsFrames, KillInsideAFrameLosesAllOfItAndKeepsTheFrameBefore) {
  for (const auto& c : kKilledFrames) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder; otherwise the store left by the previous child would
    // supply the expected rows.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChildRun run = inChild([&](auto&) {
      Log quiet;
      PrefsStore store(file, quiet);
      store.setInt("outside", 7);
      store.beginFrame();
      store.setInt("a", 1);
      store.setString("b", "two");
      store.setFloat("c", 3.5f);
      store.endFrame();
      store.beginFrame();
      c.write(store);
      ::raise(SIGKILL);
    });
    // Proves that the child got as far as its raise; one that returned early would leave a store
    // that says nothing about the kill.
    ASSERT_TRUE(killed(run.status)) << run.status;
    EXPECT_EQ(reopened(), (Rows{{"a", "int", "1"}, {"b", "string", "two"}, {"c", "float", "3.5"}, {"outside", "int", "7"}}));
  }
}

// Every frame rewrites every slot (now and then after a delete-all), so that the store after a kill
// shows at once whether it holds exactly one whole frame.
constexpr int kSlots = 8;
// Puts round and frame into each value, so a row tells which frame wrote it: round 2, frame 7,
// slot 3 gives "2.7:" and 40 times 'v'. Slot 0 is padded to 3000 characters to make a frame's
// commit larger.
std::string slotValue(int round, int frame, int slot) {
  return std::to_string(round) + "." + std::to_string(frame) + ":" + std::string(slot == 0 ? 3000 : 40, 'v');
}
// The listing expected after one whole frame. Rows are built in slot order, which equals key order
// only while slot numbers have one digit: "slot10" would sort before "slot2".
Rows frameRows(int round, int frame) {
  Rows rows;
  for (int s = 0; s < kSlots; ++s) rows.emplace_back("slot" + std::to_string(s), "string", slotValue(round, frame, s));
  return rows;
}

// A child writes frame after frame and reports each number once the frame has ended; the parent
// kills it at a random moment and compares the store with the last number reported. The folder is
// not emptied between rounds, so each round also opens what the previous kill left.
TEST_F(PrefsFrames, KilledAtRandomPointsKeepsEveryEndedFrameAndNeverHalfOfOne) {
  // The fixed seed repeats the same frame counts and waits on each run, though the exact point of
  // the kill still depends on scheduling.
  std::mt19937 rng(2024);
  Rows before;  // what the store held when the round began
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Log quiet;
      PrefsStore store(file, quiet);
      // The count is a ceiling the kill should come well before. A writer that reached it would
      // exit with 0 and fail the check that it was killed.
      for (int f = 0; f < 100'000; ++f) {
        store.beginFrame();
        if (f % 5 == 4) store.deleteAll();
        for (int s = 0; s < kSlots; ++s) store.setString("slot" + std::to_string(s), slotValue(round, f, s));
        store.endFrame();
        // Sent after `endFrame` returns, so a number in the pipe means that frame is over. A kill
        // between the two leaves a frame committed but not reported, which the parent allows for.
        if (::write(fds[1], &f, sizeof f) != sizeof f) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    // After a few frames, then at a random moment: inside a frame's writes or inside its commit.
    int frames = std::uniform_int_distribution<int>(0, 30)(rng);
    // -1 means no frame was reported. Even with `frames` at 0 the loop waits for frame 0, so it
    // ends with -1 only if the wait times out or the pipe fails.
    int ended = -1, f;
    while (ended < frames) {
      // Waits at most a minute for each report, so a stuck writer fails the test instead of
      // hanging it.
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 60'000) <= 0 || ::read(fds[0], &f, sizeof f) != sizeof f) break;
      ended = f;
    }
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(pid, SIGKILL);
    while (::read(fds[0], &f, sizeof f) == sizeof f) ended = f;  // what was sent before it died
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(killed(status)) << "writer stopped by itself, status " << status;

    Rows found = reopened();
    // With nothing reported, the store should still hold what the previous round left.
    Rows endedRows = ended < 0 ? before : frameRows(round, ended);
    // One frame more is allowed, since the kill may fall after the commit but before its report.
    // With `ended` at 12 the store may hold all of frame 12 or all of frame 13; a mix of the two
    // matches neither.
    if (found != endedRows) {
      EXPECT_EQ(found, frameRows(round, ended + 1)) << "frame " << ended << " ended";
    }
    // Takes what was found rather than `endedRows`, because the store may be that one frame ahead.
    before = found;
  }
}

// A full disk: the child's file size limit stands in for it without touching the real one.
enum class AfterFailure { SpaceReturns, Killed, Closed };

TEST_F(PrefsFrames, FailedCommitIsLoggedOnceKeptAndRetriedUntilItLands) {
  // Read before the fork so that the child can put the limit back. It lowers the soft limit alone,
  // because an unprivileged process cannot raise a hard limit again.
  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
  for (auto after : {AfterFailure::SpaceReturns, AfterFailure::Killed, AfterFailure::Closed}) {
    SCOPED_TRACE(static_cast<int>(after));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Twice the 256 KiB limit, so this one value cannot fit in a file while the limit stands.
    const std::string big(512 * 1024, 'x');
    // SIGXFSZ is ignored in the child because its default action would end the process; with it
    // ignored, a write past the limit returns an error that the store can handle.
    ChildRun run = inChild([&](const auto& fail) {
      ::signal(SIGXFSZ, SIG_IGN);
      Log childLog;
      // On the heap so that the closing case can destroy the store at a chosen moment and still
      // read the log afterwards.
      auto store = std::make_unique<PrefsStore>(file, childLog);
      store->setString("kept", "before the disk filled");
      rlimit low{256 * 1024, original.rlim_max};
      ::setrlimit(RLIMIT_FSIZE, &low);
      store->beginFrame();
      store->setString("small", "s");
      store->setString("big", big);
      if (store->endFrame()) fail("a commit past the size limit reported success");
      // This frame writes nothing itself; its end retries the changes held from the frame before.
      // That second failure must not add a second error line.
      store->beginFrame();
      if (store->endFrame()) fail("the retry reported success");
      auto errors = errorLines(childLog);
      if (errors.size() != 1 || errors[0].find("could not save 2 changes ('big', 'small')") == std::string::npos)
        fail("expected one error naming both changes, got " + std::to_string(errors.size()));
      if (store->getString("big") != big || store->getString("small") != "s") fail("held values are not read");
      // The one flush counted is that of "kept", written before the limit was lowered.
      if (store->flushes() != 1 || !store->holdsWrites()) fail("a failed commit was counted or dropped");

      if (after == AfterFailure::Killed) ::raise(SIGKILL);
      if (after == AfterFailure::Closed) {
        // Closes the store with the limit still low, so its last attempt fails too and the loss
        // has to be logged.
        store.reset();
        if (!childLog.contains("the game is closing, so these changes are lost")) fail("the loss at closing is not logged");
        return;
      }
      ::setrlimit(RLIMIT_FSIZE, &original);
      // Again an empty frame: with space back, its end has to carry the held changes to disk in a
      // single commit, taking the count from 1 to 2.
      store->beginFrame();
      if (!store->endFrame()) fail("the retry failed with space again");
      if (store->flushes() != 2 || store->holdsWrites()) fail("the retry was not one commit");
      // The two attempts are the frame that wrote the values and the empty one after it.
      if (!childLog.contains("after 2 failed attempt(s)")) fail("the recovery is not logged");
    });
    EXPECT_EQ(run.failures, "");
    // Compares both ways: the child must die by SIGKILL in the killed case and must not in the
    // other two.
    EXPECT_EQ(killed(run.status), after == AfterFailure::Killed) << run.status;
    Rows found = reopened();
    if (after == AfterFailure::SpaceReturns)
      EXPECT_EQ(found, (Rows{{"big", "string", big}, {"kept", "string", "before the disk filled"}, {"small", "string", "s"}}));
    else
      EXPECT_EQ(found, (Rows{{"kept", "string", "before the disk filled"}}));
  }
}

class EngineFrames : public probe::EngineTest {};

TEST_F(EngineFrames, EachFrameThatWroteFlushesOnceAndWritesBetweenFramesAtOnce) {
  fs::path dir = test_support::freshDir("prefs-engine");
  engine.setPrefs(std::make_unique<PrefsStore>(dir / "prefs.db", engine.log()));
  // Refers into the store the engine now owns, so it must not be used once `setPrefs(nullptr)` has
  // run below.
  PrefsStore& prefs = engine.prefs();
  probe::Probe* p = probeOn("P");
  int frameCount = 0;
  p->act["update"] = [&](probe::Probe&) {
    prefs.setInt("frame", ++frameCount);
    // Reads back a value written a line earlier in the same frame, so "seen" ends at 3 only if
    // held writes are visible to the hooks.
    prefs.setInt("seen", prefs.getInt("frame"));
  };
  p->act["late"] = [&](probe::Probe&) { prefs.setString("late", "yes"); };
  frames(3);
  // Three frames with three writes each, from two different hooks, make 3 commits and not 9.
  EXPECT_EQ(prefs.flushes(), 3);
  EXPECT_EQ(prefs.getInt("seen"), 3);
  // Without hooks the next two frames write nothing, and the count has to stay at 3.
  p->act.clear();
  frames(2);
  EXPECT_EQ(prefs.flushes(), 3);
  prefs.setInt("between", 1);
  EXPECT_EQ(prefs.flushes(), 4);
  EXPECT_FALSE(prefs.holdsWrites());
  engine.setPrefs(nullptr);
  fs::remove_all(dir);
}

TEST_F(EngineFrames, DeliveredInputRunsInsideTheNextFrameAndCommitsWithIt) {
  fs::path dir = test_support::freshDir("prefs-deliver");
  engine.setPrefs(std::make_unique<PrefsStore>(dir / "prefs.db", engine.log()));
  PrefsStore& prefs = engine.prefs();
  probe::Probe* p = probeOn("P");
  int seenInFrame = -1;
  p->act["update"] = [&](probe::Probe&) { seenInFrame = prefs.getInt("clicks"); };
  frames(1);
  // The baseline is taken after a full frame, so the checks below count only what the click
  // causes.
  int64_t before = prefs.flushes();
  std::vector<std::string> order;
  // A click's handler writing two values, as a level's Next does, and one given meanwhile.
  engine.deliverInput([&] {
    order.push_back("click");
    prefs.setInt("clicks", 1);
    prefs.setInt("level", 2);
    EXPECT_TRUE(prefs.holdsWrites()) << "held for the frame's commit";
    // Input given while input is being delivered waits for the following frame, so "later" is
    // absent from `order` after this frame and present after the next.
    engine.deliverInput([&] { order.push_back("later"); });
  });
  // Set next to the delivered click to show that ordinary pending input still arrives in the same
  // frame.
  engine.pendingInput().keysDown.insert("space");
  EXPECT_EQ(prefs.flushes(), before) << "nothing runs before the frame";
  frames(1);
  EXPECT_EQ(order, std::vector<std::string>{"click"});
  EXPECT_EQ(seenInFrame, 1) << "the frame's hooks see what the click wrote";
  EXPECT_EQ(prefs.flushes(), before + 1) << "both writes in the frame's one commit";
  EXPECT_TRUE(engine.input().keyDown("space"));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"click", "later"}));
  engine.setPrefs(nullptr);
  fs::remove_all(dir);
}

TEST_F(EngineFrames, DeliveredInputReadsTheClockAsAStepBetweenFramesWould) {
  // A click handled in the window's frame and the same click made between two frames (a scenario's
  // command) read one clock, so that what they schedule comes at the same frame.
  frames(3);
  // The clock after three frames, which is what a click made between two frames would read.
  const double before = engine.time().time;
  const long long frame = engine.time().frameCount;
  double seen = -1;
  long long seenFrame = -1;
  engine.deliverInput([&] {
    seen = engine.time().time;
    seenFrame = engine.time().frameCount;
    engine.setTimeScale(0.5f);
  });
  frames(1);
  // The click ran before its frame moved the clock on, so it saw the old time and the old frame
  // number.
  EXPECT_EQ(seen, before);
  EXPECT_EQ(seenFrame, frame);
  // The step is 1/30 s and the click set the scale to 0.5, so this same frame advances the clock
  // by 0.5 / 30, about 0.0167 s.
  EXPECT_NEAR(engine.time().time - before, 0.5 / 30, 1e-6) << "the scale the click set runs its frame, as between frames";
}

}  // namespace
