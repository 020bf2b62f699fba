// Plays the level scene for N frames, then reloads it N times, and reports the resident memory at
// the start and at the end of each part. Usage: tool_soak [FRAMES=1000000] [RELOADS=1000]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tool_args.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"
#include "game/register.h"
#include "kits/register.h"
#include "sdk/register.h"

namespace fs = std::filesystem;

namespace {

long residentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  return -1;
}

// Starts play as the player would, with the objective screen's OK.
void startPlay(eng::Engine& engine) {
  if (auto* ok = engine.findPath("Canvas/ObjectiveScreen/OkButton"))
    if (auto* b = ok->getComponent<eng::Button>()) b->click();
}

}  // namespace

int main(int argc, char** argv) {
  const tool::Args args{argc, argv, "tool_soak [FRAMES=1000000] [RELOADS=1000]", 2};
  args.check();
  const long frames = args.count(1, "FRAMES", 1000000, 0, 1000000000000L);
  const long reloads = args.count(2, "RELOADS", 1000, 0, 1000000000L);
  std::string tmpl = (fs::temp_directory_path() / "soak-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 2;
  fs::path dir = tmpl;

  auto start = std::chrono::steady_clock::now();
  long errors = 0;
  {
    eng::Engine engine;
    engine.setPrefs(std::make_unique<eng::PrefsStore>(dir / "prefs.db", engine.log()));
    kits::registerKitTypes(engine.types());
    sdk::registerSdkTypes(engine.types());
    game::registerGameTypes(engine.types());
    engine.setBuildList({"Splash", "Menus", "StoryOne_Levels"});
    engine.prefs().setInt("Map", 1);
    engine.prefs().setInt("LevelsOfStory_One", 1);
    engine.loadSceneNow("StoryOne_Levels");
    engine.runFrames(2);
    startPlay(engine);
    engine.runFrames(30);
    long atStart = residentKiB();
    for (long i = 0; i < frames; ++i) {
      engine.step(1.0f / 30.0f);
      // The log keeps lines in memory; what matters here is what the game holds.
      if (i % 10000 == 0) {
        for (const auto& line : engine.log().lines()) errors += line.starts_with("[error]");
        engine.log().clear();
      }
    }
    long afterFrames = residentKiB();
    for (long i = 0; i < reloads; ++i) {
      engine.loadSceneNow("StoryOne_Levels");
      engine.runFrames(2);
      startPlay(engine);
      engine.runFrames(3);
      for (const auto& line : engine.log().lines()) errors += line.starts_with("[error]");
      engine.log().clear();
    }
    long afterReloads = residentKiB();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld: resident %ld KiB at the start, %ld KiB at the end\n", frames, atStart, afterFrames);
    std::printf("reloads %ld: resident %ld KiB at the start, %ld KiB at the end\n", reloads, afterFrames, afterReloads);
    std::printf("error lines %ld, %.1f s\n", errors, seconds);
  }
  fs::remove_all(dir);
  return 0;
}
