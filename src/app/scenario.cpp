// Scenario commands: drive the game as the player would and check what the player would see.
#include "app/scenario.h"

#include "app/pref_value.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/scenario_words.h"
#include "engine/audio.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"

namespace app {

using eng::GameObject;

// Plays scenario files line by line against the engine and counts what held and what failed.
// runFile hands each line to runLine, which splits it into words and has carryOut find the
// command: added commands come first, then the player's inputs, then the branches here, with
// `expect` lines passed on to expect. Objects are found through resolve and componentAt, and a
// command that fails leaves its reason in why, which fail records. The cursors for sounds and
// opened addresses live across lines, so those checks cover only what came after the previous one.
const std::vector<CommandUsage>& builtinCommands() {
  // Built once, on the first call, and shared by reference after that. It holds only the texts: a
  // row added here plays nothing until a command is also handled in carryOut or expect.
  static const std::vector<CommandUsage> table{
      {"frames", "frames N"},
      {"wait", "wait SECONDS"},
      {"press", "press PATH"},
      {"tap", "tap PATH"},
      {"hold", "hold PATH SECONDS"},
      {"stick", "stick X Y [SECONDS], X and Y from -1 to 1"},
      {"steer", "steer PATH METRES SECONDS"},
      {"toggle", "toggle PATH on|off"},
      {"slide", "slide PATH VALUE"},
      {"type", "type PATH \"TEXT\""},
      {"key", "key escape|space"},
      {"move", "move PATH X Y Z"},
      {"spawn", "spawn TEMPLATE"},
      {"call", "call PATH TYPE.METHOD [ARG]"},
      {"set", "set pref KEY = VALUE"},
      {"expect scene", "expect scene NAME"},
      {"expect active", "expect active PATH true|false"},
      {"expect text", "expect text PATH \"TEXT\""},
      {"expect field", "expect field PATH TYPE.FIELD VALUE"},
      {"expect pref", "expect pref KEY = VALUE | expect pref KEY absent"},
      {"expect timescale", "expect timescale VALUE"},
      {"expect log", "expect log \"TEXT\""},
      {"expect heard", "expect heard CLIP"},
      {"expect quit", "expect quit [true|false]"},
      {"expect opened", "expect opened \"ADDRESS\""},
  };
  return table;
}

std::string usageOf(const std::string& key) {
  for (const auto& c : builtinCommands())
    if (c.key == key) return "usage: " + c.usage;
  // For a key outside the table, such as one of another layer, the text is just the key and dots.
  return "usage: " + key + " ...";
}

std::vector<CommandUsage> ScenarioRunner::commands() const {
  // A copy, so that appending the added commands leaves the shared table alone.
  auto all = builtinCommands();
  all.insert(all.end(), extraUsages_.begin(), extraUsages_.end());
  return all;
}

// Goes through the line once, with cur as the word being built and have telling whether there is
// one. The line `type A "x y" # note` gives three words: type, A and "x y" with its quotes, which
// isQuoted later relies on.
std::vector<std::string> ScenarioRunner::split(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuote = false, have = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inQuote) {
      // The backslash is dropped and the next character taken as it is, so \" puts a quote into
      // the text without ending it.
      if (c == '\\' && i + 1 < line.size()) { cur += line[++i]; continue; }
      cur += c;
      if (c == '"') inQuote = false;
      continue;
    }
    // Ends the line even in the middle of a word: `frames 5#x` reads as `frames 5`. Inside quotes
    // a # is ordinary text.
    if (c == '#') break;
    if (c == '"') { inQuote = true; have = true; cur += c; continue; }
    // The cast matters for bytes above 127, as in UTF-8 text: isspace is undefined for negative
    // values.
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A run of blanks adds no empty words, since have is already false after the first.
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
      continue;
    }
    cur += c;
    have = true;
  }
  // Takes the last word, and also a text whose quote was never closed; that one has no end quote,
  // so isQuoted refuses it.
  if (have) out.push_back(cur);
  return out;
}

GameObject* ScenarioRunner::resolve(const std::string& path, std::string& why) const {
  // Without a leading @ the path goes to the engine's own lookup, the empty path included.
  if (path.empty() || path[0] != '@') {
    GameObject* o = engine_.findPath(path);
    if (!o) why = "no object at path '" + path + "'";
    return o;
  }
  std::string type = path.substr(1), field;
  // "@Door.target" splits into type Door and field target at the first dot, and gives the object
  // that the field refers to; "@Door" gives the object carrying the component.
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
  // A field of another kind has no target function, so it is reported just like an unknown name.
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
  // The message uses the path of the object found, which tells more than an "@Type" in the
  // scenario.
  if (!c) why = "object '" + o->path() + "' has no " + type;
  return c;
}

// Records a failure in three places: the list that failures() returns, the engine's log, and
// stderr for whoever watches the run. None of them stops the scenario.
void ScenarioRunner::fail(const std::string& where, const std::string& why) {
  ++failed_;
  std::string msg = where + ": " + why;
  failures_.push_back(msg);
  engine_.log().error("scenario: " + msg);
  std::cerr << "FAIL " << msg << '\n';
}

bool ScenarioRunner::runFile(const std::string& path) {
  std::ifstream in(path);
  // The only way to get false: commands that fail are counted and the rest of the file still
  // plays.
  if (!in) return false;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so "path:12" in a message is the real line of the file.
    ++n;
    runLine(line, path + ":" + std::to_string(n));
  }
  return true;
}

void ScenarioRunner::runLine(const std::string& line, const std::string& where) {
  auto words = split(line);
  // Blank lines and pure comments have no words. This also lets carryOut read w[0] without a
  // check.
  if (words.empty()) return;
  bool isExpect = false;
  std::string why;
  bool ok = carryOut(words, isExpect, why);
  // Any failing command adds to failed_, but only an expectation that holds adds to passed_: a
  // `frames 5` that works changes neither.
  if (!ok) fail(where, why);
  else if (isExpect) ++passed_;
}

bool ScenarioRunner::carryOut(const std::vector<std::string>& w, bool& isExpect, std::string& why) {
  const std::string& cmd = w[0];
  // Checks the word count with the command itself included, so `frames N` needs 2.
  auto need = [&](size_t n) {
    if (w.size() == n) return true;
    why = usageOf(cmd);
    return false;
  };
  if (cmd == "expect") {
    // Set before the lookup, so an expectation added by another layer counts in passed_ as well.
    isExpect = true;
    if (w.size() >= 2)
      if (auto it = extra_.find("expect " + w[1]); it != extra_.end()) return it->second(engine_, w, why);
    return expect(w, why);
  }
  // Comes before the built-in branches, which is how an added command takes over a built-in key.
  if (auto it = extra_.find(cmd); it != extra_.end()) return it->second(engine_, w, why);
  // playerInput returns whether the command was one of its own; ok then carries how it went.
  if (bool ok = false; playerInput(w, ok, why)) return ok;

  if (cmd == "frames" || cmd == "wait") {
    if (!need(2)) return false;
    float v;
    if (!parseFloat(w[1], v) || v < 0) { why = "not a count: " + w[1]; return false; }
    // Seconds are rounded up to frames of 1/30 s: `wait 0.5` plays 15 and 0.05 plays 2. The small
    // subtraction stops a rounding error from adding a frame.
    int frames = cmd == "frames" ? static_cast<int>(v) : static_cast<int>(std::ceil(v * 30.0f - 1e-4f));
    engine_.runFrames(frames);
    return true;
  }
  if (cmd == "toggle") {
    if (!need(3) || (w[2] != "on" && w[2] != "off")) { why = usageOf("toggle"); return false; }
    auto* t = dynamic_cast<eng::Toggle*>(componentAt(w[1], "Toggle", why));
    if (!t) return false;
    // The value is set directly on the component, not through the pointer, so whether a player
    // could use the toggle now has to be asked first.
    if (!t->usable()) { why = "toggle '" + t->gameObject()->path() + "' cannot be used now"; return false; }
    t->setIsOn(w[2] == "on");
    return true;
  }
  if (cmd == "slide") {
    float v;
    if (!need(3)) return false;
    if (!parseFloat(w[2], v)) { why = "not a number: " + w[2]; return false; }
    auto* s = dynamic_cast<eng::Slider*>(componentAt(w[1], "Slider", why));
    if (!s) return false;
    if (!s->usable()) { why = "slider '" + s->gameObject()->path() + "' cannot be used now"; return false; }
    s->setValue(v);
    return true;
  }
  if (cmd == "type") {
    if (!need(3) || !isQuoted(w[2])) { why = usageOf("type"); return false; }
    auto* f = dynamic_cast<eng::InputField*>(componentAt(w[1], "InputField", why));
    if (!f) return false;
    // No separate usable test here, unlike toggle and slide: type itself returns false when the
    // field takes no input.
    if (!f->type(unquote(w[2]))) { why = "input '" + f->gameObject()->path() + "' cannot be used now"; return false; }
    return true;
  }
  if (cmd == "key") {
    if (!need(2) || (w[1] != "escape" && w[1] != "space")) { why = usageOf("key"); return false; }
    // Only queues the key. No frame runs here, so the game can react once a later command plays
    // one.
    engine_.pendingInput().keysDown.insert(w[1]);
    return true;
  }
  if (cmd == "move") {
    float x, y, z;
    if (!need(5)) return false;
    if (!parseFloat(w[2], x) || !parseFloat(w[3], y) || !parseFloat(w[4], z)) { why = "not a position"; return false; }
    GameObject* o = resolve(w[1], why);
    if (!o) return false;
    o->setWorldPosition({x, y, z});
    return true;
  }
  if (cmd == "spawn") {
    // What the first scene creates at start-up (mediator, services), for scenarios that start past it.
    if (!need(2)) return false;
    // Two ways to fail: loading may throw, and then the exception's text is the reason, or
    // instantiate returns null and the details are in the log.
    try {
      if (engine_.instantiate(engine_.assets().loadTemplate(w[1]))) return true;
      why = w[1] + " could not be instantiated (see the log)";
    } catch (const std::exception& e) {
      why = e.what();
    }
    return false;
  }
  if (cmd == "call") {
    if (w.size() != 3 && w.size() != 4) { why = usageOf("call"); return false; }
    auto dot = w[2].find('.');
    if (dot == std::string::npos) { why = usageOf("call"); return false; }
    std::string type = w[2].substr(0, dot), method = w[2].substr(dot + 1);
    eng::Component* c = componentAt(w[1], type, why);
    if (!c) return false;
    auto overloads = c->typeInfo()->methods.find(method);
    if (overloads == c->typeInfo()->methods.end()) { why = type + " has no bindable method " + method; return false; }
    // Stays at its default when the line has no argument; the overloads are then not looked at
    // here.
    eng::Value arg;
    if (w.size() == 4) {
      // The first overload that can take the argument as written.
      const std::string& a = w[3];
      bool taken = false;
      // The reason if no overload takes an argument. Each overload that refuses the word replaces
      // it, so the last refusal is the one reported.
      std::string reason = type + "." + method + " takes no argument";
      // The order of the overloads decides. For 2.5 an int overload refuses, as parseInt stops
      // after the 2, and a float one further on takes it; for 3 whichever of the two comes first
      // wins.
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
          // Takes any word, so overloads listed after a text one are never tried.
          case eng::ArgKind::Text: arg = eng::Value::ofText(unquote(a)); taken = true; break;
          case eng::ArgKind::Object:
            // The argument is a path as in other commands, "@Type" included. objWhy keeps a
            // refusal out of why, as a later overload may still take the word.
            if (GameObject* o = resolve(a, objWhy)) { arg = eng::Value::ofObject(o); taken = true; }
            else reason = objWhy;
            break;
          case eng::ArgKind::None: break;
        }
        // The breaks above leave only the switch; this one leaves the loop at the first overload
        // that fits.
        if (taken) break;
      }
      if (!taken) { why = reason; return false; }
    }
    return engine_.callMethod(*c, method, arg, &why);
  }
  if (cmd == "set") {
    // The = must stand apart: `set pref Coins = 5` is five words, `Coins=5` would be one.
    if (w.size() != 5 || w[1] != "pref" || w[3] != "=") { why = usageOf("set"); return false; }
    auto v = parsePrefValue(w[4]);
    if (!v) { why = kPrefValueForms; return false; }
    writePref(engine_.prefs(), w[2], *v);
    return true;
  }
  why = "unknown command '" + cmd + "'";
  return false;
}

bool ScenarioRunner::expect(const std::vector<std::string>& w, std::string& why) {
  // Comes before the word count below, because `expect quit` is complete with two words.
  if (w.size() >= 2 && (w[1] == "quit" || w[1] == "opened")) return expectApplication(w, why);
  if (w.size() < 3) { why = "usage: expect WHAT ..."; return false; }
  const std::string& what = w[1];
  if (what == "field") return expectField(w, why);
  if (what == "pref") {
    bool absent = w.size() == 4 && w[3] == "absent";
    if (!absent && (w.size() != 5 || w[3] != "=")) { why = usageOf("expect pref"); return false; }
    const std::string& key = w[2];
    // These remain when no stored key matches, which is what `absent` tests for and what the
    // message then shows.
    std::string type = "absent", seen = "absent";
    for (auto& [k, t, v] : engine_.prefs().dump())
      if (k == key) { type = t; seen = t == "string" ? "\"" + v + "\"" : v; }
    if (absent) {
      if (type == "absent") return true;
      why = "pref " + key + ": expected absent, seen " + seen;
      return false;
    }
    const std::string& v = w[4];
    auto want = parsePrefValue(v);
    if (!want) { why = kPrefValueForms; return false; }
    bool ok = false;
    // The type is tested first, so a getter is called only for a value stored under its own type.
    // Ints and texts must match exactly, floats within the tolerance of near.
    switch (want->kind) {
      case PrefValue::Kind::Text: ok = type == "string" && engine_.prefs().getString(key) == want->s; break;
      case PrefValue::Kind::Int: ok = type == "int" && engine_.prefs().getInt(key) == want->i; break;
      case PrefValue::Kind::Float: ok = type == "float" && near(engine_.prefs().getFloat(key), want->f); break;
    }
    if (!ok) why = "pref " + key + ": expected " + v + ", seen " + seen + (type != "absent" ? " (" + type + ")" : "");
    return ok;
  }
  if (what == "active") {
    if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) { why = usageOf("expect active"); return false; }
    GameObject* o = resolve(w[2], why);
    if (!o) return false;
    bool seen = o->activeInHierarchy();
    if (seen == (w[3] == "true")) return true;
    why = "active " + o->path() + ": expected " + w[3] + ", seen " + (seen ? "true" : "false");
    return false;
  }
  if (what == "text") {
    if (w.size() != 4 || !isQuoted(w[3])) { why = usageOf("expect text"); return false; }
    GameObject* o = resolve(w[2], why);
    if (!o) return false;
    std::string seen;
    // Text is preferred; an InputField is read only on an object without one.
    if (auto* t = o->getComponent<eng::Text>()) seen = t->text;
    else if (auto* f = o->getComponent<eng::InputField>()) seen = f->text;
    else { why = "object '" + o->path() + "' shows no text"; return false; }
    if (seen == unquote(w[3])) return true;
    why = "text " + o->path() + ": expected " + w[3] + ", seen \"" + seen + "\"";
    return false;
  }
  if (what == "timescale") {
    float v;
    if (w.size() != 3 || !parseFloat(w[2], v)) { why = usageOf("expect timescale"); return false; }
    if (near(engine_.timeScale(), v)) return true;
    why = "timescale: expected " + w[2] + ", seen " + floatText(engine_.timeScale());
    return false;
  }
  if (what == "scene") {
    if (w.size() != 3) { why = usageOf("expect scene"); return false; }
    // The placeholder avoids a null scene and takes part in the comparison like any name.
    std::string seen = engine_.activeScene() ? engine_.activeScene()->name() : "(none)";
    if (seen == w[2]) return true;
    why = "scene: expected " + w[2] + ", seen " + seen;
    return false;
  }
  if (what == "log") {
    if (w.size() != 3 || !isQuoted(w[2])) { why = usageOf("expect log"); return false; }
    if (engine_.log().contains(unquote(w[2]))) return true;
    why = "log: expected a line containing " + w[2] + ", seen none";
    return false;
  }
  if (what == "heard") {
    if (w.size() != 3) { why = usageOf("expect heard"); return false; }
    auto& played = engine_.audio().played();
    // Has to come before the cursor moves below, as it starts from the old position.
    bool ok = engine_.audio().heard(w[2], heardCursor_);
    std::string seen;
    for (size_t i = heardCursor_; i < played.size(); ++i) seen += (seen.empty() ? "" : ", ") + played[i].clip;
    // Moved on failure too: a clip listed as seen in one failed check is not offered to the next.
    heardCursor_ = played.size();
    if (ok) return true;
    why = "heard: expected " + w[2] + ", seen " + (seen.empty() ? "nothing" : seen);
    return false;
  }
  why = "unknown expectation '" + what + "'";
  return false;
}

// What the game asked of the application: to quit, or to open an address (since the previous
// `expect opened`).
bool ScenarioRunner::expectApplication(const std::vector<std::string>& w, std::string& why) {
  const eng::Application& app = engine_.app();
  if (w[1] == "quit") {
    if (w.size() > 3 || (w.size() == 3 && w[2] != "true" && w[2] != "false")) {
      why = usageOf("expect quit");
      return false;
    }
    // The word is optional, and leaving it out asks for a quit.
    bool want = w.size() == 2 || w[2] == "true";
    if (app.quitRequested() == want) return true;
    why = want ? "quit: expected the game to quit, it did not" : "quit: expected no quit, the game quit";
    return false;
  }
  if (w.size() != 3 || !isQuoted(w[2])) { why = usageOf("expect opened"); return false; }
  const auto& urls = app.openedUrls();
  std::string seen;
  bool ok = false;
  // Starts after the addresses that earlier checks have dealt with: with the cursor at 2 and 4
  // addresses, only numbers 2 and 3 are compared.
  for (size_t i = openedCursor_; i < urls.size(); ++i) {
    ok = ok || urls[i] == unquote(w[2]);
    seen += (seen.empty() ? "\"" : ", \"") + urls[i] + "\"";
  }
  // A wrong form returns above and leaves the cursor alone; a real check uses up all addresses so
  // far, whether it holds or not.
  openedCursor_ = urls.size();
  if (ok) return true;
  why = "opened: expected " + w[2] + ", seen " + (seen.empty() ? "nothing" : seen);
  return false;
}

}  // namespace app
