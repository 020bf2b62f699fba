// Scenario files: one command a line, played against a running engine headless.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui_pointer.h"

namespace app {

// An extra command family (e.g. "ads", or "expect event"): words of the line; false + why on failure.
using ScenarioCommand = std::function<bool(eng::Engine&, const std::vector<std::string>& words, std::string& why)>;

// A command the runner knows: its key (the first word, or "expect WORD") and how it is written.
struct CommandUsage {
  std::string key, usage;
};
// The built-in commands, in the order --help lists them; the runner's usage errors come from here.
const std::vector<CommandUsage>& builtinCommands();
// "usage: " and how the command with that key is written.
std::string usageOf(const std::string& key);

class ScenarioRunner {
 public:
  explicit ScenarioRunner(eng::Engine& engine) : engine_(engine) {}
  // Commands of other layers; the key is the first word, or "expect WORD".
  void addCommand(const std::string& key, const std::string& usage, ScenarioCommand cmd) {
    extra_[key] = std::move(cmd);
    extraUsages_.push_back({key, usage});
  }
  // Every command this runner plays: the built-in ones, then those of other layers.
  std::vector<CommandUsage> commands() const;

  // Plays the file; returns false when it cannot be read. Results are in passed()/failed().
  bool runFile(const std::string& path);
  void runLine(const std::string& line, const std::string& where);

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<std::string>& failures() const { return failures_; }

  // Splits a line into words; a double-quoted text is one word (kept with its quotes).
  static std::vector<std::string> split(const std::string& line);
  // Resolves a PATH: "A/B/C", "@Type" or "@Type.field".
  eng::GameObject* resolve(const std::string& path, std::string& why) const;

 private:
  bool carryOut(const std::vector<std::string>& w, bool& isExpect, std::string& why);
  bool expect(const std::vector<std::string>& w, std::string& why);
  // The player's inputs and `expect field` (scenario_input.cpp); false when w names none of them.
  bool playerInput(const std::vector<std::string>& w, bool& ok, std::string& why);
  bool press(const std::string& path, float seconds, std::string& why);
  bool steer(const std::vector<std::string>& w, std::string& why);
  bool expectField(const std::vector<std::string>& w, std::string& why);
  void setStick(float x, float y);
  bool expectApplication(const std::vector<std::string>& w, std::string& why);
  eng::Component* componentAt(const std::string& path, const std::string& type, std::string& why) const;
  void fail(const std::string& where, const std::string& why);

  eng::Engine& engine_;
  std::map<std::string, ScenarioCommand> extra_;
  std::vector<CommandUsage> extraUsages_;
  eng::UiPointer pointer_;  // the finger on the UI, as the window's mouse is
  size_t heardCursor_ = 0;
  size_t openedCursor_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace app
