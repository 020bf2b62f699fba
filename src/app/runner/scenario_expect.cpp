// Scenario expectations: what the game shows and keeps (scene, objects, texts, profile, time scale,
// log, sounds, and what it asked of the application).
#include "app/runner/scenario.h"
#include "app/runner/scenario_words.h"
#include "app/shared/pref_value.h"
#include "app/shared/scenario_header.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "engine/ui.h"

namespace app {

using eng::GameObject;

// Compares what the engine holds at this moment with what a scenario line asks for. Each method
// takes the words of the line, answers a wrong form with the command's usage text, reads the state
// it needs, and either returns true or explains the mismatch in why. None of them runs a frame, so
// the result depends on the frames played by earlier lines. The checks for sounds and opened
// addresses also move a cursor kept in the runner, so their order in the scenario matters; the
// others leave the runner as it was.
bool ScenarioRunner::expectPref(const Words& w, std::string& why) {
  bool absent = w.size() == 4 && w[3] == "absent";
  if (!absent && (w.size() != 5 || w[3] != "=")) { why = usageOf("expect pref"); return false; }
  const std::string key = unquote(w[2]);  // a key with a space or a quote in it comes quoted
  // Both stay "absent" when the loop finds no such key. A stored string gets quotes in seen, so
  // the message shows it the way a scenario writes it.
  std::string type = "absent", seen = "absent", stored;
  for (auto& [k, t, v] : engine_.prefs().dump())
    if (k == key) { type = t; stored = v; seen = t == "string" ? "\"" + v + "\"" : v; }
  if (absent) {
    if (type == "absent") return true;
    why = "pref " + key + ": expected absent, seen " + seen;
    return false;
  }
  const std::string& v = w[4];
  auto want = parsePrefValue(v);
  if (!want) { why = kPrefValueForms; return false; }
  bool ok = false;
  switch (want->kind) {
    // The stored type has to fit the kind of the wanted value before the values are compared: a
    // wanted int fails against a stored float of the same size.
    case PrefValue::Kind::Text: ok = type == "string" && engine_.prefs().getString(key) == want->s; break;
    case PrefValue::Kind::Int: ok = type == "int" && engine_.prefs().getInt(key) == want->i; break;
    case PrefValue::Kind::Float: {
      float got = floatOf(stored);
      // NaN equals nothing, itself included, so a wanted NaN needs a test of its own. The plain ==
      // takes equal infinities, whose difference is NaN and would fail in near. A wanted 100
      // accepts 100.0005, since near allows 0.001 there.
      ok = type == "float" && (std::isnan(want->f) ? std::isnan(got) : got == want->f || near(got, want->f));
      break;
    }
  }
  if (!ok) why = "pref " + key + ": expected " + v + ", seen " + seen + (type != "absent" ? " (" + type + ")" : "");
  return ok;
}

bool ScenarioRunner::expectActive(const Words& w, std::string& why) {
  if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) { why = usageOf("expect active"); return false; }
  GameObject* o = resolve(w[2], why);
  if (!o) return false;
  bool seen = o->activeInHierarchy();
  if (seen == (w[3] == "true")) return true;
  why = "active " + o->path() + ": expected " + w[3] + ", seen " + (seen ? "true" : "false");
  return false;
}

bool ScenarioRunner::expectText(const Words& w, std::string& why) {
  if (w.size() != 4 || !isQuoted(w[3])) { why = usageOf("expect text"); return false; }
  GameObject* o = resolve(w[2], why);
  if (!o) return false;
  std::string seen;
  // An object with both components is judged by its Text; the InputField counts only without one.
  if (auto* t = o->getComponent<eng::Text>()) seen = t->text;
  else if (auto* f = o->getComponent<eng::InputField>()) seen = f->text;
  else { why = "object '" + o->path() + "' shows no text"; return false; }
  if (seen == unquote(w[3])) return true;
  why = "text " + o->path() + ": expected " + w[3] + ", seen \"" + seen + "\"";
  return false;
}

bool ScenarioRunner::expectTimescale(const Words& w, std::string& why) {
  float v;
  if (w.size() != 3 || !parseFloat(w[2], v)) { why = usageOf("expect timescale"); return false; }
  // The tolerance scales with the wanted value: about 0.000005 around 0.5, and next to nothing
  // around 0.
  if (near(engine_.timeScale(), v)) return true;
  why = "timescale: expected " + w[2] + ", seen " + floatText(engine_.timeScale());
  return false;
}

bool ScenarioRunner::expectScene(const Words& w, std::string& why) {
  if (w.size() != 3) { why = usageOf("expect scene"); return false; }
  // With no active scene the placeholder is compared like a name, so `expect scene (none)` holds
  // then.
  std::string seen = engine_.activeScene() ? engine_.activeScene()->name() : "(none)";
  if (seen == w[2]) return true;
  why = "scene: expected " + w[2] + ", seen " + seen;
  return false;
}

bool ScenarioRunner::expectLog(const Words& w, std::string& why) {
  if (w.size() != 3 || !isQuoted(w[2])) { why = usageOf("expect log"); return false; }
  // No cursor moves here, so the same line can be checked more than once.
  if (engine_.log().contains(unquote(w[2]))) return true;
  why = "log: expected a line containing " + w[2] + ", seen none";
  return false;
}

// CLIP was played since the previous `expect heard`.
bool ScenarioRunner::expectHeard(const Words& w, std::string& why) {
  if (w.size() != 3) { why = usageOf("expect heard"); return false; }
  auto& played = engine_.audio().played();
  bool ok = engine_.audio().heard(w[2], heardCursor_);
  std::string seen;
  for (size_t i = heardCursor_; i < played.size(); ++i) seen += (seen.empty() ? "" : ", ") + played[i].clip;
  // Moves on even when the check fails, and only after heard and the loop have used the old
  // position. With 5 clips played and the cursor at 3, clips 3 and 4 are listed and the next check
  // starts at 5.
  heardCursor_ = played.size();
  if (ok) return true;
  why = "heard: expected " + w[2] + ", seen " + (seen.empty() ? "nothing" : seen);
  return false;
}

bool ScenarioRunner::expectQuit(const Words& w, std::string& why) {
  if (w.size() > 3 || (w.size() == 3 && w[2] != "true" && w[2] != "false")) {
    why = usageOf("expect quit");
    return false;
  }
  // A bare `expect quit` means true.
  bool want = w.size() == 2 || w[2] == "true";
  if (engine_.app().quitRequested() == want) return true;
  why = want ? "quit: expected the game to quit, it did not" : "quit: expected no quit, the game quit";
  return false;
}

// The game asked to open the address since the previous `expect opened`.
bool ScenarioRunner::expectOpened(const Words& w, std::string& why) {
  if (w.size() != 3 || !isQuoted(w[2])) { why = usageOf("expect opened"); return false; }
  const auto& urls = engine_.app().openedUrls();
  std::string seen;
  bool ok = false;
  for (size_t i = openedCursor_; i < urls.size(); ++i) {
    // An earlier match is kept while the loop goes on collecting addresses for the message.
    ok = ok || urls[i] == unquote(w[2]);
    seen += (seen.empty() ? "\"" : ", \"") + urls[i] + "\"";
  }
  // Every address up to here is used up, matched or not, so a second `expect opened` needs a new
  // request.
  openedCursor_ = urls.size();
  if (ok) return true;
  why = "opened: expected " + w[2] + ", seen " + (seen.empty() ? "nothing" : seen);
  return false;
}

}  // namespace app
