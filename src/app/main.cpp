// The game's executable: the window client, or the headless runner with --headless.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/open_address.h"
#include "app/pref_value.h"
#include "app/scenario.h"
#include "app/setup.h"
#include "app/window.h"
#include "engine/prefs_store.h"

namespace {

// Turns the command line into one run of the game: parse fills an Options, and main builds the
// engine, takes the data folder's lock, opens the profile store, registers the types and reads the
// build list, in that order, before the first scene loads. The run then goes one of three ways: a
// scenario, a count of headless frames, or the window. main itself returns 0 for a good run, 1 for
// a scenario or its picture that failed, 2 for bad arguments or data that would not load, and 3
// for a lock it did not get.
struct Options {
  bool headless = false;
  std::string dataDir, content, scene, script, logFile, screenshot;
  unsigned seed = 1;
  int frames = -1;
  std::vector<std::pair<std::string, app::PrefValue>> prefs;  // written before the first scene
};

const char* kUsage =
    "usage: warrior [--headless] [--data-dir DIR] [--content DIR] [--scene NAME] [--seed N]\n"
    "               [--script FILE] [--frames N] [--log FILE] [--screenshot FILE]\n"
    "               [--pref KEY=VALUE]...   (VALUE: an int, a float written with a point, or \"text\")\n";

// KEY=VALUE of --pref; false with the reason on a fault.
bool parsePref(const std::string& arg, Options& o, std::string& why) {
  // The first `=` splits, so the value may hold more of them: `A="b=c"` gives the key A and the
  // value `"b=c"`.
  auto eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) {
    why = "--pref " + arg + ": expected KEY=VALUE";
    return false;
  }
  auto v = app::parsePrefValue(arg.substr(eq + 1));
  if (!v) {
    why = "--pref " + arg + ": " + app::kPrefValueForms;
    return false;
  }
  o.prefs.emplace_back(arg.substr(0, eq), *v);
  return true;
}

// False makes main print the usage and exit with 2. `why` is filled only for a bad --pref; for an
// unknown option or a missing value it stays empty and the usage stands alone.
bool parse(int argc, char** argv, Options& o, std::string& why) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves `i` past it, so that the loop does not read the value as
    // an option. False when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // std::stoul and std::stoi throw on text that starts with no number and on a number out of
    // range; caught here, that becomes an ordinary refusal.
    try {
      if (a == "--headless") o.headless = true;
      else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
      else if (a == "--content") { if (!value(o.content)) return false; }
      else if (a == "--scene") { if (!value(o.scene)) return false; }
      else if (a == "--script") { if (!value(o.script)) return false; }
      else if (a == "--log") { if (!value(o.logFile)) return false; }
      else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
      else if (a == "--seed") { if (!value(v)) return false; o.seed = static_cast<unsigned>(std::stoul(v)); }
      else if (a == "--frames") { if (!value(v)) return false; o.frames = std::stoi(v); }
      else if (a == "--pref") { if (!value(v) || !parsePref(v, o, why)) return false; }
      else return false;
    } catch (...) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string why;
  if (!parse(argc, argv, opt, why)) {
    if (!why.empty()) std::cerr << why << '\n';
    std::cerr << kUsage;
    return 2;
  }
  eng::EngineConfig cfg;
  if (!opt.content.empty()) cfg.contentDir = opt.content;
  cfg.seed = opt.seed;
  eng::Engine engine(cfg);
  if (!opt.logFile.empty()) {
    if (!engine.log().openFile(opt.logFile)) std::cerr << "cannot write the log file " << opt.logFile << '\n';
  } else {
    engine.log().setEcho(true);
  }

  std::filesystem::path dataDir = opt.dataDir.empty() ? app::defaultDataDir() : std::filesystem::path(opt.dataDir);
  std::string lockError;
  // Asked for before prefs.db is opened, so a run that does not get the lock leaves without
  // opening the store.
  auto lock = eng::DataDirLock::acquire(dataDir, lockError);
  if (!lock) {
    std::cerr << lockError << '\n';
    engine.log().error(lockError);
    return 3;
  }
  engine.setPrefs(std::make_unique<eng::PrefsStore>(dataDir / "prefs.db", engine.log()));
  app::registerAllTypes(engine.types());
  app::tellPlayerOfFailedLoads(engine);
  app::attachDataDir(engine, dataDir);
  if (!app::loadBuildList(engine)) {
    std::cerr << "the build list could not be read; see the log\n";
    return 2;
  }

  // A scenario always plays headless: its frames must repeat exactly.
  bool wantWindow = !opt.headless && opt.script.empty();
  // Headless by choice (--headless or --script), or because no window can be had; only the second
  // case is warned of.
  bool headless = !wantWindow || !app::windowAvailable();
  if (wantWindow && headless) engine.log().warning("no window available here; playing headless");
  // Headless and scenario runs only record the addresses the game opens.
  if (!headless) engine.app().setPlatform(std::make_unique<app::DesktopPlatform>(engine.log()));
  // A scenario can start the game on a stored profile.
  for (auto& [key, value] : opt.prefs) app::writePref(engine.prefs(), key, value);

  std::string start = opt.scene.empty() ? (engine.buildList().empty() ? "" : engine.buildList()[0]) : opt.scene;
  try {
    engine.loadSceneNow(start);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    engine.log().error(e.what());
    return 2;
  }

  if (!opt.script.empty()) {
    app::ScenarioRunner runner(engine);
    app::addLayerCommands(runner);
    if (!runner.runFile(opt.script)) {
      std::cerr << "cannot read the scenario file " << opt.script << '\n';
      return 2;
    }
    // A scene that would not load counts as a failure of the run, as a broken expectation does.
    int failed = runner.failed() + engine.failedSceneLoads();
    if (engine.failedSceneLoads() > 0)
      std::cerr << engine.failedSceneLoads() << " scene load(s) failed; the log says which file and why\n";
    std::cout << runner.passed() << " passed, " << failed << " failed\n";
    // The picture of where the scenario left the game, drawn once without playing on.
    bool pictured = opt.screenshot.empty() || (app::windowAvailable() && app::runWindow(engine, 0, opt.screenshot) == 0);
    // Without --screenshot `pictured` is true at once. A picture asked for and not made turns a
    // run with no failures into exit code 1.
    if (!pictured) std::cerr << "the screenshot " << opt.screenshot << " could not be made; see the log\n";
    return failed == 0 && pictured ? 0 : 1;
  }
  if (headless) {
    if (!opt.screenshot.empty()) engine.log().warning("no screenshot without a window: " + opt.screenshot + " is not written");
    // A negative count, such as the default -1, means 300 frames, which is 10 seconds at 1/30 s
    // each; `--frames 0` plays none.
    int frames = opt.frames >= 0 ? opt.frames : 300;
    for (int i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.step(1.0f / 30.0f);
    return 0;
  }
  return app::runWindow(engine, opt.frames, opt.screenshot);
}
