// Scenario files: one command a line, played against a running engine headless.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/fwd.h"
#include "engine/ui_pointer.h"

namespace app {

class ScenarioRunner;
using Words = std::vector<std::string>;

// An extra command family (e.g. "ads", or "expect event"): words of the line; false + why on failure.
using ScenarioCommand = std::function<bool(eng::Engine&, const Words& words, std::string& why)>;

// A command the runner plays: its key (the first word, or "expect WORD"), how it is written (for
// --help and the usage errors) and what carries it out (false + why on failure).
struct Command {
  std::string key, usage;
  std::function<bool(ScenarioRunner&, const Words& words, std::string& why)> run;
};
// The built-in commands, in the order --help lists them.
const std::vector<Command>& builtinCommands();
// "usage: " and how the built-in command with that key is written.
std::string usageOf(const std::string& key);

class ScenarioRunner {
 public:
  explicit ScenarioRunner(eng::Engine& engine) : engine_(engine), commands_(builtinCommands()) {}
  // Commands of other layers; a key the runner already plays is taken over by the new command.
  void addCommand(const std::string& key, const std::string& usage, ScenarioCommand cmd);
  // Every command this runner plays: the built-in ones, then those of other layers.
  const std::vector<Command>& commands() const { return commands_; }

  // Plays the file; returns false when it cannot be read. Results are in passed()/failed().
  bool runFile(const std::string& path);
  // Whether the file can be a scenario: a regular file of at most kMaxFileBytes; false with the
  // reason, naming the file.
  static constexpr long long kMaxFileBytes = 16 << 20;
  static bool readable(const std::string& path, std::string& why);
  void runLine(const std::string& line, const std::string& where);

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<std::string>& failures() const { return failures_; }

  // Splits a line into words; a double-quoted text is one word (kept with its quotes).
  static std::vector<std::string> split(const std::string& line);
  // Resolves a PATH: "A/B/C", "@Type" or "@Type.field".
  eng::GameObject* resolve(const std::string& path, std::string& why) const;

 private:
  friend const std::vector<Command>& builtinCommands();
  bool carryOut(const Words& w, std::string& why);

  // The game's own commands (scenario.cpp).
  bool playFrames(const Words& w, std::string& why);
  bool toggle(const Words& w, std::string& why);
  bool slide(const Words& w, std::string& why);
  bool typeText(const Words& w, std::string& why);
  bool keyDown(const Words& w, std::string& why);
  bool focus(const Words& w, std::string& why);
  bool move(const Words& w, std::string& why);
  bool spawn(const Words& w, std::string& why);
  bool call(const Words& w, std::string& why);
  bool setPref(const Words& w, std::string& why);
  // The player's inputs and `expect field` (scenario_input.cpp).
  bool pressOrTap(const Words& w, std::string& why);
  bool hold(const Words& w, std::string& why);
  bool downOrUp(const Words& w, std::string& why);
  bool drag(const Words& w, std::string& why);
  bool stick(const Words& w, std::string& why);
  bool press(const std::string& path, float seconds, std::string& why);
  // A finger down on the button (kept held for the game, or lifted with it at once), and its lifting: the click.
  bool fingerDown(const std::string& path, bool held, std::string& why);
  bool fingerUp(const std::string& path, std::string& why);
  bool steer(const Words& w, std::string& why);
  bool expectField(const Words& w, std::string& why);
  void setStick(float x, float y);
  // Runs a player's entry made between frames (a click, a toggle, a slider, a typed text) as one commit.
  void oneCommit(const std::function<void()>& entry);
  // What the game shows and keeps (scenario_expect.cpp).
  bool expectScene(const Words& w, std::string& why);
  bool expectActive(const Words& w, std::string& why);
  bool expectText(const Words& w, std::string& why);
  bool expectPref(const Words& w, std::string& why);
  bool expectTimescale(const Words& w, std::string& why);
  bool expectLog(const Words& w, std::string& why);
  bool expectHeard(const Words& w, std::string& why);
  bool expectQuit(const Words& w, std::string& why);
  bool expectOpened(const Words& w, std::string& why);

  eng::Component* componentAt(const std::string& path, const std::string& type, std::string& why) const;
  void fail(const std::string& where, const std::string& why);

  eng::Engine& engine_;
  std::vector<Command> commands_;  // built-in first, then other layers', in --help's order
  eng::UiPointer pointer_;         // the finger on the UI, as the window's mouse is
  eng::Ref<eng::Button> finger_;   // the button it is down on, and where
  std::string fingerPath_;
  float fingerX_ = 0, fingerY_ = 0;
  size_t heardCursor_ = 0;
  size_t openedCursor_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace app
