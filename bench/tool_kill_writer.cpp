// Kills a writer of the profile store N times and checks what the next run finds. The writer works
// in frames, each rewriting every slot of the store (now and then after a delete-all), so the store
// must hold exactly one whole frame: the last that ended, or the one the kill caught committing.
// Every other round the writer stops in the middle of a frame and is killed there: that frame must
// be gone. With `click` first, it kills a game process in a click's handler and in a level's
// completion instead (kill_click.h). Usage: tool_kill_writer [click] [KILLS=1000] [FOLDER]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "kill_child.h"
#include "kill_click.h"
#include "tool_args.h"
#include "engine/prefs_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 10;
using State = std::map<std::string, std::string>;

std::string slot(int s) { return "slot." + std::to_string(s); }
// Spans more than one page now and then, so that a kill can land inside a commit of several pages.
std::string value(int round, int frame, int s) {
  return std::to_string(round) + ":" + std::to_string(frame) + std::string(s % 7 == 0 ? 3000 : 40, 'v');
}
State frameState(int round, int frame) {
  State st;
  for (int s = 0; s < kSlots; ++s) st[slot(s)] = value(round, frame, s);
  return st;
}

}  // namespace

int main(int argc, char** argv) {
  // `click` names the mode; the counts and the folder follow it as they do without it.
  const bool clicks = argc > 1 && std::string(argv[1]) == "click";
  if (clicks) argv[1] = argv[0], --argc, ++argv;
  const tool::Args args{argc, argv, "tool_kill_writer [click] [KILLS=1000] [FOLDER]", 2};
  args.check();
  const int kills = static_cast<int>(args.count(1, "KILLS", 1000, 1, 100000000));
  fs::path dir;
  if (argc > 2) {
    dir = argv[2];
    fs::create_directories(dir);
  } else {
    std::string tmpl = (fs::temp_directory_path() / "kill-writer-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 2;
    dir = tmpl;
  }
  if (clicks) {
    int code = kill_click::run(kills, dir);
    if (argc <= 2) fs::remove_all(dir);
    return code;
  }
  const fs::path file = dir / "prefs.db";
  std::mt19937 rng(12345);
  long long ended = 0;
  int lostFrames = 0, halfFrames = 0, unendedKept = 0, damaged = 0, errors = 0;
  State before;
  auto start = std::chrono::steady_clock::now();

  for (int round = 0; round < kills; ++round) {
    // Odd rounds: killed at a random moment (opening, writing, committing). Even rounds: the writer
    // stops after write `stopAt` of frame `stopFrame` and is killed there.
    const bool midFrame = round % 2 == 0;
    const int stopFrame = std::uniform_int_distribution<int>(0, 20)(rng);
    const int stopAt = std::uniform_int_distribution<int>(0, kSlots - 1)(rng);
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      eng::Log log;
      eng::PrefsStore store(file, log);
      for (int f = 0;; ++f) {
        store.beginFrame();
        if (f % 4 == 3) store.deleteAll();
        for (int s = 0; s < kSlots; ++s) {
          store.setString(slot(s), value(round, f, s));
          if (midFrame && f == stopFrame && s == stopAt) kill_child::stopHere(fds[1]);
        }
        store.endFrame();
        kill_child::frameEnded(fds[1], f);
      }
    }
    ::close(fds[1]);
    int target = std::uniform_int_distribution<int>(-20, 60)(rng);
    const kill_child::Outcome killed = kill_child::killWriter(pid, fds[0], midFrame, target, 100);
    const int last = killed.last;
    const bool stopped = killed.stopped;
    ended += last + 1;

    eng::Log log;
    eng::PrefsStore store(file, log);
    for (const auto& line : log.lines())
      if (line.starts_with("[error]")) {
        ++errors;
        if (line.find("moved it to") != std::string::npos) ++damaged;
      }
    State found;
    for (const auto& [key, type, text] : store.dump()) found[key] = text;
    const State endedState = last < 0 ? before : frameState(round, last);
    if (found != endedState) {
      if (midFrame && stopped && found == frameState(round, last + 1))
        ++unendedKept;
      else if (!midFrame && found == frameState(round, last + 1))
        ;  // killed inside the commit of the next frame, after it landed
      else if (found == before || (last > 0 && found == frameState(round, last - 1)))
        ++lostFrames;
      else
        ++halfFrames;
    }
    before = found;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "kills %d, ended frames %lld, lost ended frames %d, half frames %d, unended frames kept %d, damaged stores %d, "
      "error lines %d, %.1f s\n",
      kills, ended, lostFrames, halfFrames, unendedKept, damaged, errors, seconds);
  if (argc <= 2) fs::remove_all(dir);
  return lostFrames == 0 && halfFrames == 0 && unendedKept == 0 && damaged == 0 ? 0 : 1;
}
