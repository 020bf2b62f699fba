// The game's executables: warrior (headless; a windowed run becomes warrior-window) and
// warrior-window (the same game with the window client), built from this one file.
#include <stdlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/scenario.h"
#include "app/shared/open_address.h"
#include "app/shared/pref_value.h"
#include "app/shared/scenario_header.h"
#include "app/shared/setup.h"
#include "app/shared/window.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "game/profile/prefs_manager.h"

namespace {

struct Options {
  bool headless = false;
  std::string dataDir, content, scene, script, logFile, screenshot, record;
  std::optional<unsigned> seed;  // none: the script's header, else 1
  int frames = -1;
  int width = 1280, height = 720;  // of the window
  bool sized = false;              // --window said so
  std::vector<std::pair<std::string, app::PrefValue>> prefs;  // written before the first scene
  bool help = false;
};

// Every option: how it is written, what it does, and what it sets. parse() and --help read this one table.
struct Option {
  const char* name;
  const char* arg;  // nullptr for a flag
  const char* what;
  std::function<bool(Options&, const std::string& value, std::string& why)> set;
};

bool toNumber(const std::string& v, long long& out) {
  try {
    size_t n = 0;
    out = std::stoll(v, &n);
    return n == v.size() && out >= 0;
  } catch (...) {
    return false;
  }
}

// KEY=VALUE of --pref; false with the reason on a fault.
bool parsePref(const std::string& arg, Options& o, std::string& why) {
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
  std::string key = arg.substr(0, eq);
  if (auto kind = app::knownPrefKind(key); kind && *kind != v->kind) {
    why = "--pref " + arg + ": " + key + " holds " + app::kindName(*kind) + " in the profile";
    return false;
  }
  o.prefs.emplace_back(key, *v);
  return true;
}

// WxH of --window: each from 64 to 8192 pixels.
bool parseSize(const std::string& v, Options& o, std::string& why) {
  if (!app::windowSize(v, o.width, o.height)) {
    why = "--window " + v + ": expected WIDTHxHEIGHT, each from " + std::to_string(app::kMinWindow) + " to " +
          std::to_string(app::kMaxWindow);
    return false;
  }
  o.sized = true;
  return true;
}

const std::vector<Option>& optionTable() {
  auto text = [](std::string Options::*field) {
    return [field](Options& o, const std::string& v, std::string&) { o.*field = v; return true; };
  };
  auto count = [](const char* name, long long most, auto assign) {
    return [name, most, assign](Options& o, const std::string& v, std::string& why) {
      long long n;
      if (!toNumber(v, n) || n > most) {
        why = std::string(name) + ": not a count: " + v;
        return false;
      }
      assign(o, n);
      return true;
    };
  };
  static const std::vector<Option> table{
      {"--help", nullptr, "print this help and exit", [](Options& o, const std::string&, std::string&) { return o.help = true; }},
      {"--headless", nullptr, "play without a window", [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
      {"--data-dir", "DIR", "where the profile lives (default: the user's data folder)", text(&Options::dataDir)},
      {"--content", "DIR", "the content folder to load scenes and art from", text(&Options::content)},
      {"--scene", "NAME", "the first scene (default: the first of the build list)", text(&Options::scene)},
      {"--seed", "N", "the seed of the game's random numbers (default 1)",
       count("--seed", 0xffffffffLL, [](Options& o, long long n) { o.seed = static_cast<unsigned>(n); })},
      {"--record", "FILE", "write the play in the window to FILE as a scenario that --script plays back", text(&Options::record)},
      {"--script", "FILE", "play the scenario file headless and report its expectations", text(&Options::script)},
      {"--frames", "N", "play this many frames, then quit",
       count("--frames", 0x7fffffffLL, [](Options& o, long long n) { o.frames = static_cast<int>(n); })},
      {"--log", "FILE", "write the log to FILE instead of the terminal", text(&Options::logFile)},
      {"--screenshot", "FILE", "save a picture of the window when the run ends", text(&Options::screenshot)},
      {"--window", "WxH", "the window's size in pixels at the start (default 1280x720)",
       [](Options& o, const std::string& v, std::string& why) { return parseSize(v, o, why); }},
      {"--pref", "KEY=VALUE", "write to the profile before the first scene (VALUE: an int, a float with a point, or \"text\")",
       [](Options& o, const std::string& v, std::string& why) { return parsePref(v, o, why); }},
  };
  return table;
}

void printHelp(std::ostream& out) {
  out << "usage: warrior [OPTION]...\n\noptions:\n";
  for (const auto& o : optionTable()) {
    std::string form = std::string(o.name) + (o.arg ? std::string(" ") + o.arg : "");
    out << "  " << form << std::string(form.size() < 24 ? 24 - form.size() : 1, ' ') << o.what << '\n';
  }
  out << "\nscenario commands (one a line in a --script file; # starts a comment):\n";
  eng::Engine engine;
  app::ScenarioRunner runner(engine);
  app::addLayerCommands(runner);
  for (const auto& c : runner.commands()) out << "  " << c.usage << '\n';
}

// false with the reason: an unknown option, a missing or bad value.
bool parse(int argc, char** argv, Options& o, std::string& why) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const Option* option = nullptr;
    for (const auto& s : optionTable())
      if (a == s.name) option = &s;
    if (!option) {
      why = "unknown option '" + a + "'";
      return false;
    }
    std::string value;
    if (option->arg) {
      if (i + 1 >= argc) {
        why = a + " needs " + option->arg;
        return false;
      }
      value = argv[++i];
    }
    if (!option->set(o, value, why)) return false;
  }
  return true;
}

// Without a display in the environment, and no video driver asked for, SDL would fall back to a window
// nobody sees; the game plays headless instead. Empty when there is a display, else what is missing.
std::string noDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return "";
  return "no display here (neither DISPLAY nor WAYLAND_DISPLAY is set, and no SDL_VIDEODRIVER is asked for)";
}

#ifndef WARRIOR_HAS_WINDOW
// The run draws: a play in a window, or the picture of where a scenario left the game.
bool usesWindow(const Options& o) { return o.script.empty() ? !o.headless : !o.screenshot.empty(); }
#endif

// A data folder made for one run and removed when the run ends, however main returns; declared
// before the engine, so that the store and the lock are closed first.
struct TemporaryDataDir {
  std::filesystem::path dir;
  bool make(std::string& why) {
    std::string pattern = (std::filesystem::temp_directory_path() / "warrior-scenario-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      why = "cannot make a temporary data folder in " + std::filesystem::temp_directory_path().string() + ": " +
            std::strerror(errno);
      return false;
    }
    dir = pattern;
    return true;
  }
  ~TemporaryDataDir() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// Says an error once: the log holds it, and the terminal shows it (through the log's echo when the
// log goes there). Returns the exit code.
int fail(eng::Log& log, const std::string& why, int code) {
  log.error(why);
  if (!log.echoes()) std::cerr << why << '\n';
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit is a failed write, as a full disk is: the store keeps the frame and retries.
  ::signal(SIGXFSZ, SIG_IGN);
  Options opt;
  std::string why;
  if (!parse(argc, argv, opt, why)) {
    std::cerr << why << "\nwarrior --help lists the options\n";
    return 2;
  }
  if (opt.help) {
    printHelp(std::cout);
    return 0;
  }
  const std::string displayMissing = noDisplay();
  std::string noWindowClient;
#ifndef WARRIOR_HAS_WINDOW
  // Before anything is opened or locked: the window client starts afresh in this process.
  if (usesWindow(opt) && displayMissing.empty()) noWindowClient = app::startWindowClient(argv);
#endif
  // A script's header names the scene, seed and profile it starts from, as a recorded play writes them;
  // the command line has the last word.
  int sceneLine = 0;  // the script's line that named the first scene
  if (!opt.script.empty()) {
    if (!app::ScenarioRunner::readable(opt.script, why)) {
      std::cerr << why << '\n';
      return 2;
    }
    std::ifstream in(opt.script);
    std::vector<std::string> problems;
    app::ScenarioHeader header = app::readScenarioHeader(in, problems);
    for (const auto& p : problems) std::cerr << opt.script << ": " << p << '\n';
    if (!problems.empty()) return 2;
    if (opt.scene.empty() && !header.scene.empty()) opt.scene = header.scene, sceneLine = header.sceneLine;
    if (!opt.seed) opt.seed = header.seed;
    if (!opt.sized && header.width > 0) opt.width = header.width, opt.height = header.height;
    opt.prefs.insert(opt.prefs.begin(), header.prefs.begin(), header.prefs.end());
  }
  TemporaryDataDir scratch;
  eng::EngineConfig cfg;
  if (!opt.content.empty()) cfg.contentDir = opt.content;
  cfg.seed = opt.seed.value_or(1);
  eng::Engine engine(cfg);
  eng::Log& log = engine.log();
  if (!opt.logFile.empty()) {
    if (!log.openFile(opt.logFile)) {
      std::cerr << "cannot write the log file " << opt.logFile << ": " << std::strerror(errno) << '\n';
      return 2;
    }
  } else {
    log.setEcho(true);
  }
  if (!noWindowClient.empty()) log.warning(noWindowClient);

  // A scenario never plays on the player's own profile unless told to: it gets a fresh one, so that
  // a recorded play replays the same however often it is played.
  std::filesystem::path dataDir = opt.dataDir;
  if (dataDir.empty() && !opt.script.empty()) {
    if (!scratch.make(why)) return fail(log, why, 3);
    dataDir = scratch.dir;
    log.info("no --data-dir given: the scenario plays on a fresh data folder, " + dataDir.string() +
             ", removed when it ends");
  }
  if (dataDir.empty()) dataDir = app::defaultDataDir();
  std::string lockError;
  auto lock = eng::DataDirLock::acquire(dataDir, lockError);
  if (!lock) return fail(log, lockError, 3);
  engine.setPrefs(std::make_unique<eng::PrefsStore>(dataDir / "prefs.db", log));
  app::registerAllTypes(engine.types());
  app::tellPlayerOfFailedLoads(engine);
  app::tellPlayerOfSaving(engine);
  app::attachDataDir(engine, dataDir);
  if (!app::loadBuildList(engine, &why)) {
    if (!log.echoes()) std::cerr << why << '\n';  // the log has it too
    return 2;
  }

  // A scenario always plays headless: its frames must repeat exactly.
  bool wantWindow = !opt.headless && opt.script.empty();
  bool headless = !wantWindow || !displayMissing.empty() || !app::windowAvailable();
  if (wantWindow && !displayMissing.empty()) log.warning(displayMissing + "; playing headless");
  else if (wantWindow && headless) log.warning("no window available here; playing headless");
  // Headless and scenario runs only record the addresses the game opens.
  if (!headless) engine.app().setPlatform(std::make_unique<app::DesktopPlatform>(log));
  // A scenario can start the game on a stored profile.
  for (auto& [key, value] : opt.prefs) app::writePref(engine.prefs(), key, value);
  const bool firstRunAhead = game::PrefsManager::IsFirstRun();

  std::string start = opt.scene.empty() ? (engine.buildList().empty() ? "" : engine.buildList()[0]) : opt.scene;
  // A recording starts from the profile as it is before the first scene touches it.
  app::WindowRun run{opt.frames, opt.screenshot, opt.record, {start, cfg.seed, app::profileOf(engine.prefs())}};
  run.width = opt.width;
  run.height = opt.height;
  if (!opt.record.empty() && headless) log.warning("no window to record: " + opt.record + " is not written");
  try {
    engine.loadSceneNow(start);
  } catch (const std::exception& e) {
    // Named where it was asked for: the scenario's header line, or the option.
    std::string asked = sceneLine > 0 ? opt.script + ":" + std::to_string(sceneLine) + ": # scene: " + start + ": "
                        : !opt.scene.empty() ? "--scene " + start + ": "
                                             : "";
    return fail(log, asked + e.what(), 2);
  }
  // The first run's values fill a new profile, but what the command line gave is what the player gets.
  if (firstRunAhead && !game::PrefsManager::IsFirstRun())
    for (auto& [key, value] : opt.prefs) app::writePref(engine.prefs(), key, value);

  if (!opt.script.empty()) {
    // The game lays its screens out for the window's shape: a play recorded in a tall window replays
    // in one, headless as in the picture.
    engine.screen() = {opt.width, opt.height};
    app::ScenarioRunner runner(engine);
    app::addLayerCommands(runner);
    if (!runner.runFile(opt.script)) return fail(log, "cannot read the scenario file " + opt.script, 2);
    // A scene that would not load counts as a failure of the run, as a broken expectation does.
    int failed = runner.failed() + engine.failedSceneLoads();
    if (engine.failedSceneLoads() > 0)
      std::cerr << engine.failedSceneLoads() << " scene load(s) failed; the log says which file and why\n";
    std::cout << runner.passed() << " passed, " << failed << " failed\n";
    // The picture of where the scenario left the game, drawn once without playing on.
    app::WindowRun picture{0, opt.screenshot};
    picture.width = opt.width;
    picture.height = opt.height;
    bool pictured = opt.screenshot.empty() ||
                    (displayMissing.empty() && app::windowAvailable() && app::runWindow(engine, picture) == 0);
    if (!pictured) std::cerr << "the screenshot " << opt.screenshot << " could not be made; see the log\n";
    return failed == 0 && pictured ? 0 : 1;
  }
  if (headless) {
    if (!opt.screenshot.empty()) log.warning("no screenshot without a window: " + opt.screenshot + " is not written");
    int frames = opt.frames >= 0 ? opt.frames : 300;
    for (int i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.step(1.0f / 30.0f);
    return 0;
  }
  return app::runWindow(engine, run);
}
