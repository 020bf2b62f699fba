// The click mode of tool_kill_writer: a game process whose frames each deliver a click, as the
// window does, whose handler writes two values (as a level's Next does) and, every other frame,
// completes a level (the cash, the win, and its analytics event). It is killed at random moments,
// now and then stopped inside the handler first. After each kill the profile must hold whole
// clicks only (both values of one click, or neither), the cash of exactly its wins, and the
// outbox no completion the profile does not hold.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/engine.h"
#include "kill_child.h"
#include "engine/prefs_store.h"
#include "sdk/analytics/analytics_service.h"

namespace kill_click {

inline int completions(const std::filesystem::path& outbox) {
  std::ifstream in(outbox);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find("\"level_complete_H\"") != std::string::npos;
  return n;
}

inline int run(int kills, const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "prefs.db", outbox = dir / sdk::AnalyticsService::kOutboxFile;
  std::mt19937 rng(54321);
  long long frames = 0;
  int splitClicks = 0, wrongCash = 0, eventsWithoutWin = 0, damaged = 0, stoppedInHandler = 0;
  auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kills; ++round) {
    // Even rounds: stopped inside the handler of click `stopFrame` (after its first write, or, in a
    // completing frame, after the cash and the event) and killed there. Odd rounds: killed after `target` frames
    // or at once, wherever the process is.
    const bool inHandler = round % 2 == 0;
    const int stopFrame = std::uniform_int_distribution<int>(0, 12)(rng);
    const int target = std::uniform_int_distribution<int>(-10, 30)(rng);
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      eng::Engine engine;
      engine.setPrefs(std::make_unique<eng::PrefsStore>(file, engine.log()));
      eng::PrefsStore& prefs = engine.prefs();
      auto& analytics = sdk::AnalyticsService::of(engine);
      analytics.setDataDir(dir);
      auto stopHere = [&] { kill_child::stopHere(fds[1]); };
      for (int f = 0;; ++f) {
        engine.deliverInput([&, f] {
          int click = prefs.getInt("Clicks") + 1;
          prefs.setInt("Clicks", click);
          if (inHandler && f == stopFrame && f % 2 == 0) stopHere();
          prefs.setInt("Next", click);
          if (f % 2 == 1) {
            int win = prefs.getInt("Wins") + 1;
            prefs.setInt("Cash", prefs.getInt("Cash") + 100);
            analytics.customEvent("level_complete_H", {{"level_index", std::to_string(win)}});
            if (inHandler && f == stopFrame) stopHere();  // the event is asked for, the win not kept yet
            prefs.setInt("Wins", win);
          }
        });
        engine.step(1.0f / 30.0f);
        kill_child::frameEnded(fds[1], f);
      }
    }
    ::close(fds[1]);
    const kill_child::Outcome killed = kill_child::killWriter(pid, fds[0], inHandler, target, 200);
    stoppedInHandler += killed.stopped;
    frames += killed.last + 1;

    eng::Log log;
    eng::PrefsStore store(file, log);
    for (const auto& line : log.lines())
      if (line.find("moved it to") != std::string::npos) ++damaged;
    const int wins = store.getInt("Wins");
    if (store.getInt("Clicks") != store.getInt("Next")) ++splitClicks;
    if (store.getInt("Cash") != 100 * wins) ++wrongCash;
    if (completions(outbox) > wins) ++eventsWithoutWin;
  }
  eng::Log log;
  eng::PrefsStore store(file, log);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "click mode: kills %d (%d inside a handler), frames %lld, clicks kept %d, wins kept %d, completion events %d, "
      "split clicks %d, cash not matching the wins %d, events of a win the profile lost %d, damaged stores %d, %.1f s\n",
      kills, stoppedInHandler, frames, store.getInt("Clicks"), store.getInt("Wins"), completions(outbox), splitClicks,
      wrongCash, eventsWithoutWin, damaged, seconds);
  return splitClicks == 0 && wrongCash == 0 && eventsWithoutWin == 0 && damaged == 0 ? 0 : 1;
}

}  // namespace kill_click
