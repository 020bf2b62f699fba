// Scenario runner: its table of commands, and the commands that drive the game from outside the
// player's hands (frames, UI values, keys, objects, bindable methods, the profile).
#include "app/runner/scenario.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/runner/scenario_words.h"
#include "app/shared/pref_value.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"

namespace app {

using eng::GameObject;

// Plays a scenario file line by line: runFile reads it, split cuts a line into words, carryOut
// finds the command whose key matches and runs it, and runLine counts the outcome. A command
// reports a fault by returning false with the reason in `why`; fail records it with the file and
// line, and the next line is still played. The commands act on the one engine the runner holds, so
// a line starts from the state the lines before it left.
const std::vector<Command>& builtinCommands() {
  using R = ScenarioRunner;
  // The key is what carryOut looks up: the first word, or for a check `expect` and the second
  // word. `frames` and `wait` share playFrames, which tells them apart by the first word.
  static const std::vector<Command> table{
      {"frames", "frames N", &R::playFrames},
      {"wait", "wait SECONDS", &R::playFrames},
      {"press", "press PATH", &R::pressOrTap},
      {"tap", "tap PATH", &R::pressOrTap},
      {"hold", "hold PATH SECONDS", &R::hold},
      {"down", "down PATH", &R::downOrUp},
      {"up", "up PATH", &R::downOrUp},
      {"stick", "stick X Y [SECONDS], X and Y from -1 to 1", &R::stick},
      {"steer", "steer PATH METRES SECONDS", &R::steer},
      {"drag", "drag DX DY", &R::drag},
      {"toggle", "toggle PATH on|off", &R::toggle},
      {"slide", "slide PATH VALUE", &R::slide},
      {"type", "type PATH \"TEXT\"", &R::typeText},
      {"key", "key escape|space", &R::keyDown},
      {"focus", "focus on|off", &R::focus},
      {"move", "move PATH X Y Z", &R::move},
      {"spawn", "spawn TEMPLATE", &R::spawn},
      {"call", "call PATH TYPE.METHOD [ARG]", &R::call},
      {"set", "set pref KEY = VALUE", &R::setPref},
      {"expect scene", "expect scene NAME", &R::expectScene},
      {"expect active", "expect active PATH true|false", &R::expectActive},
      {"expect text", "expect text PATH \"TEXT\"", &R::expectText},
      {"expect field", "expect field PATH TYPE.FIELD VALUE", &R::expectField},
      {"expect pref", "expect pref KEY = VALUE | expect pref KEY absent", &R::expectPref},
      {"expect timescale", "expect timescale VALUE", &R::expectTimescale},
      {"expect log", "expect log \"TEXT\"", &R::expectLog},
      {"expect heard", "expect heard CLIP", &R::expectHeard},
      {"expect quit", "expect quit [true|false]", &R::expectQuit},
      {"expect opened", "expect opened \"ADDRESS\"", &R::expectOpened},
  };
  return table;
}

// Searches the built-in table only, so a key that came in through addCommand gets the short form,
// `usage: KEY ...`.
std::string usageOf(const std::string& key) {
  for (const auto& c : builtinCommands())
    if (c.key == key) return "usage: " + c.usage;
  return "usage: " + key + " ...";
}

// Wraps the command so that it is handed the engine and not the runner. A key already present is
// replaced in place, so keys stay unique when a layer redefines a command.
void ScenarioRunner::addCommand(const std::string& key, const std::string& usage, ScenarioCommand cmd) {
  Command c{key, usage, [cmd = std::move(cmd)](ScenarioRunner& r, const Words& w, std::string& why) {
              return cmd(r.engine_, w, why);
            }};
  for (auto& have : commands_)
    if (have.key == key) {
      have = std::move(c);
      return;
    }
  commands_.push_back(std::move(c));
}

// Quotes stay part of the word, so that later steps can tell the text `"5"` from the number `5`.
// The line `type A/B "x y" # note` gives three words: `type`, `A/B` and `"x y"`.
std::vector<std::string> ScenarioRunner::split(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuote = false, have = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      // The backslash is dropped and the next character taken as it stands, so `\"` does not close
      // the quote and `\n` is just the letter n.
      if (c == '\\' && i + 1 < line.size()) { cur += line[++i]; continue; }
      cur += c;
      if (c == '"') inQuote = false;
      continue;
    }
    // Outside quotes a `#` ends the line even inside a word: `a#b` gives the word `a`, pushed
    // after the loop.
    if (c == '#') break;
    if (c == '"') { inQuote = true; have = true; cur += c; continue; }
    // std::isspace is undefined for a negative value, which a plain char of non-ASCII text can
    // have; hence the cast.
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
      continue;
    }
    cur += c;
    have = true;
  }
  if (have) out.push_back(cur);
  return out;
}

// Takes three forms: a scene path, `@Type` for the object of the first component found of that
// type, and `@Type.field` for the object that component's field refers to. Each null return leaves
// its reason in `why`, so callers can return false without adding one.
GameObject* ScenarioRunner::resolve(const std::string& path, std::string& why) const {
  if (path.empty() || path[0] != '@') {
    GameObject* o = engine_.findPath(path);
    if (!o) why = "no object at path '" + path + "'";
    return o;
  }
  std::string type = path.substr(1), field;
  if (auto dot = type.find('.'); dot != std::string::npos) {
    field = type.substr(dot + 1);
    type = type.substr(0, dot);
  }
  eng::Component* c = engine_.findFirstByType(type);
  if (!c) {
    why = "no active component of type " + type;
    return nullptr;
  }
  if (field.empty()) return c->gameObject();
  const eng::FieldInfo* f = c->typeInfo()->field(field);
  // `target` is the accessor that reads a reference; a field without one cannot lead to an object,
  // so it is refused like an unknown field.
  if (!f || !f->target) {
    why = type + " has no reference field '" + field + "'";
    return nullptr;
  }
  GameObject* o = f->target(static_cast<void*>(c));
  if (!o) why = type + "." + field + " refers to nothing";
  return o;
}

eng::Component* ScenarioRunner::componentAt(const std::string& path, const std::string& type, std::string& why) const {
  GameObject* o = resolve(path, why);
  if (!o) return nullptr;
  eng::Component* c = o->componentOfType(type);
  if (!c) why = "object '" + o->path() + "' has no " + type;
  return c;
}

void ScenarioRunner::fail(const std::string& where, const std::string& why) {
  ++failed_;
  std::string msg = where + ": " + why;
  failures_.push_back(msg);
  engine_.log().error("scenario: " + msg);
  // A log that echoes has shown the message already; the line on stderr is for a log that does
  // not.
  if (!engine_.log().echoes()) std::cerr << "FAIL " << msg << '\n';
}

// Checks before opening, since a folder or a pipe can be opened too and would not read as a
// script. The error-code overloads do not throw; file_size returns the greatest uintmax_t on an
// error, so a size that cannot be read is refused as too large.
bool ScenarioRunner::readable(const std::string& path, std::string& why) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) why = "cannot read the scenario file " + path + ": no such file";
  else if (!std::filesystem::is_regular_file(status)) why = "the scenario file " + path + " is not a regular file";
  else if (std::filesystem::file_size(path, ec) > static_cast<uintmax_t>(kMaxFileBytes))
    why = "the scenario file " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, which no scenario is";
  else return true;
  return false;
}

// True means the file was read, not that its lines succeeded; the caller asks failed() for that.
// Blank lines count too, so the number in `where` is the one an editor shows.
bool ScenarioRunner::runFile(const std::string& path) {
  std::string why;
  if (!readable(path, why)) {
    engine_.log().error(why);
    return false;
  }
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    runLine(line, path + ":" + std::to_string(n));
  }
  return true;
}

void ScenarioRunner::runLine(const std::string& line, const std::string& where) {
  auto words = split(line);
  if (words.empty()) return;
  std::string why;
  // A failure counts for every kind of command, a pass only for `expect`. Two presses and one
  // check that all work give 1 passed, 0 failed.
  bool ok = carryOut(words, why);
  if (!ok) fail(where, why);
  else if (words[0] == "expect") ++passed_;
}

// Needs at least one word, which runLine ensures. `expect pref Map = 1` looks up `expect pref`.
// With no match, `expect foo` gets the usage because nothing follows the name, and `expect foo 1`
// is called an unknown expectation.
bool ScenarioRunner::carryOut(const Words& w, std::string& why) {
  bool isExpect = w[0] == "expect";
  std::string key = isExpect && w.size() >= 2 ? "expect " + w[1] : w[0];
  for (const auto& c : commands_)
    if (c.key == key) return c.run(*this, w, why);
  if (!isExpect) why = "unknown command '" + w[0] + "'";
  else if (w.size() < 3) why = "usage: expect WHAT ...";
  else why = "unknown expectation '" + w[1] + "'";
  return false;
}

bool ScenarioRunner::playFrames(const Words& w, std::string& why) {
  if (w.size() != 2) { why = usageOf(w[0]); return false; }
  int frames = 0;
  float seconds = 0;
  if (w[0] == "frames" && !parseFrames(w[1], frames)) {
    why = "frames: not a count of frames from 0 to " + std::to_string(kMaxFrames) + ": " + w[1];
    return false;
  }
  if (w[0] == "wait") {
    if (!parseSeconds(w[1], seconds)) {
      why = "wait: not a number of seconds from 0 to " + floatText(kMaxSeconds) + ": " + w[1];
      return false;
    }
    // Rounds up to whole frames at 30 a second: 0.5 s gives 15 and 0.51 s gives 16. The small
    // subtraction keeps a product that float rounding left just above a whole number from costing
    // one more frame; 0 s still gives 0.
    frames = static_cast<int>(std::ceil(seconds * 30.0f - 1e-4f));
  }
  engine_.runFrames(frames);
  return true;
}

void ScenarioRunner::oneCommit(const std::function<void()>& entry) {
  // Played between frames, as at the next frame's input stage (no frame can be seen in between);
  // what the handlers of one entry write commits together, as the window's frame commits them.
  bool store = engine_.hasPrefs();
  // An engine without a store still runs the entry. It has finished when oneCommit returns, so
  // typeText can read the result it captured.
  if (store) engine_.prefs().beginFrame();
  entry();
  if (store) engine_.prefs().endFrame();
}

bool ScenarioRunner::toggle(const Words& w, std::string& why) {
  if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) { why = usageOf("toggle"); return false; }
  auto* t = dynamic_cast<eng::Toggle*>(componentAt(w[1], "Toggle", why));
  if (!t) return false;
  // A control that cannot be used now fails the line, and its value is left as it was.
  if (!t->usable()) { why = "toggle '" + t->gameObject()->path() + "' cannot be used now"; return false; }
  oneCommit([&] { t->setIsOn(w[2] == "on"); });
  return true;
}

bool ScenarioRunner::slide(const Words& w, std::string& why) {
  float v;
  if (w.size() != 3) { why = usageOf("slide"); return false; }
  if (!parseFloat(w[2], v) || !std::isfinite(v)) { why = "not a finite number: " + w[2]; return false; }
  auto* s = dynamic_cast<eng::Slider*>(componentAt(w[1], "Slider", why));
  if (!s) return false;
  if (!s->usable()) { why = "slider '" + s->gameObject()->path() + "' cannot be used now"; return false; }
  oneCommit([&] { s->setValue(v); });
  return true;
}

bool ScenarioRunner::typeText(const Words& w, std::string& why) {
  if (w.size() != 3 || !isQuoted(w[2])) { why = usageOf("type"); return false; }
  auto* f = dynamic_cast<eng::InputField*>(componentAt(w[1], "InputField", why));
  if (!f) return false;
  bool typed = false;
  // The field itself reports whether it took the text, so that is known only after the call and is
  // tested below.
  oneCommit([&] { typed = f->type(unquote(w[2])); });
  if (!typed) { why = "input '" + f->gameObject()->path() + "' cannot be used now"; return false; }
  return true;
}

bool ScenarioRunner::keyDown(const Words& w, std::string& why) {
  if (w.size() != 2 || (w[1] != "escape" && w[1] != "space")) { why = usageOf("key"); return false; }
  // Only adds the key to the pending input; no frame is played here, so the script has to play one
  // with a later line.
  engine_.pendingInput().keysDown.insert(w[1]);
  return true;
}

bool ScenarioRunner::focus(const Words& w, std::string& why) {
  if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) { why = usageOf("focus"); return false; }
  engine_.applicationFocus(w[1] == "on");
  return true;
}

bool ScenarioRunner::move(const Words& w, std::string& why) {
  float x, y, z;
  if (w.size() != 5) { why = usageOf("move"); return false; }
  // All three numbers are read before the object is looked up, so a bad one moves nothing.
  if (!parseFloat(w[2], x) || !parseFloat(w[3], y) || !parseFloat(w[4], z)) { why = "not a position"; return false; }
  GameObject* o = resolve(w[1], why);
  if (!o) return false;
  o->setWorldPosition({x, y, z});
  return true;
}

// What the first scene creates at start-up (mediator, services), for scenarios that start past it.
bool ScenarioRunner::spawn(const Words& w, std::string& why) {
  if (w.size() != 2) { why = usageOf("spawn"); return false; }
  // An exception from loading the template becomes the reason this line failed, and the scenario
  // goes on.
  try {
    if (engine_.instantiate(engine_.assets().loadTemplate(w[1]))) return true;
    why = w[1] + " could not be instantiated (see the log)";
  } catch (const std::exception& e) {
    why = e.what();
  }
  return false;
}

bool ScenarioRunner::call(const Words& w, std::string& why) {
  if (w.size() != 3 && w.size() != 4) { why = usageOf("call"); return false; }
  auto dot = w[2].find('.');
  if (dot == std::string::npos) { why = usageOf("call"); return false; }
  std::string type = w[2].substr(0, dot), method = w[2].substr(dot + 1);
  eng::Component* c = componentAt(w[1], type, why);
  if (!c) return false;
  auto overloads = c->typeInfo()->methods.find(method);
  if (overloads == c->typeInfo()->methods.end()) { why = type + " has no bindable method " + method; return false; }
  eng::Value arg;
  if (w.size() == 4) {
    // The first overload that can take the argument as written.
    const std::string& a = w[3];
    // Overloads are tried in the order they are stored and the first that fits wins: with Int
    // before Float, `7` is passed as an int. If none fits, the reason given is that of the last
    // one tried that takes an argument.
    bool taken = false;
    std::string reason = type + "." + method + " takes no argument";
    for (auto& m : overloads->second) {
      int i;
      float f;
      std::string objWhy;
      switch (m.arg) {
        case eng::ArgKind::Int:
          if (parseInt(a, i)) { arg = eng::Value::ofInt(i); taken = true; }
          else reason = "expected an int argument, got " + a;
          break;
        case eng::ArgKind::Float:
          if (parseFloat(a, f)) { arg = eng::Value::ofFloat(f); taken = true; }
          else reason = "expected a number argument, got " + a;
          break;
        case eng::ArgKind::Bool:
          if (a == "true" || a == "false") { arg = eng::Value::ofBool(a == "true"); taken = true; }
          else reason = "expected true or false, got " + a;
          break;
        // Text accepts any word, quoted or not, so an overload stored after it is not reached.
        case eng::ArgKind::Text: arg = eng::Value::ofText(unquote(a)); taken = true; break;
        case eng::ArgKind::Object:
          // The argument may use the same `@Type` and `@Type.field` forms as a path.
          if (GameObject* o = resolve(a, objWhy)) { arg = eng::Value::ofObject(o); taken = true; }
          else reason = objWhy;
          break;
        case eng::ArgKind::None: break;
      }
      // The breaks above leave only the switch; this one ends the search.
      if (taken) break;
    }
    if (!taken) { why = reason; return false; }
  }
  // Passes on the name and the value, not the overload found above. Without an argument the value
  // is a default one.
  return engine_.callMethod(*c, method, arg, &why);
}

bool ScenarioRunner::setPref(const Words& w, std::string& why) {
  // The `=` must stand alone: `set pref Map = 1` has five words, while `set pref Map=1` has three
  // and gets the usage.
  if (w.size() != 5 || w[1] != "pref" || w[3] != "=") { why = usageOf("set"); return false; }
  auto v = parsePrefValue(w[4]);
  if (!v) { why = kPrefValueForms; return false; }
  writePref(engine_.prefs(), w[2], *v);
  return true;
}

}  // namespace app
