// Recording a play: the window's inputs become the runner's commands at the level it replays them
// (a click on a button is `press PATH` through the same hit test, the stick is `stick X Y`), with
// `frames N` between them. Lines go to the file as they come, so a crash keeps the play up to it.
#include "app/window/record.h"

#include "app/shared/setup.h"
#include "engine/ui_pointer.h"

namespace app {

PlayRecorder::PlayRecorder(eng::Engine& engine, const std::string& file, const ScenarioHeader& start)
    : engine_(engine), out_(file), file_(file), start_(start) {
  if (!out_) {
    engine_.log().error("cannot write the recording " + file);
    return;
  }
  out_ << "# A play recorded in the window; play it back with: warrior --headless --script FILE\n"
       << headerText(start);
  out_.flush();
  engine_.log().info("recording the play to " + file);
}

// The runner finds objects by path: one with a space in a name, or behind a namesake that comes
// first, cannot be named to it.
std::string PlayRecorder::pathOf(const eng::GameObject& o) {
  std::string path = o.path();
  if (path.find_first_of(" \t\"#") == std::string::npos && engine_.findPath(path) == &o) return path;
  engine_.log().warning("recording: '" + path + "' cannot be named in a scenario; its use is left out");
  emit("# (used here: '" + path + "', which a scenario cannot name)");
  return "";
}

// A key as one word of a runner line: quoted when it holds a space, a quote or a '#'.
std::string PlayRecorder::keyWord(const std::string& key) {
  if (!key.empty() && key.find_first_of(" \t\"#\\") == std::string::npos) return key;
  PrefValue text;
  text.kind = PrefValue::Kind::Text;
  text.s = key;
  return prefText(text, true);
}

void PlayRecorder::flushFrames() {
  if (frames_ > 0) lines_.push_back("frames " + std::to_string(frames_));
  frames_ = 0;
}

void PlayRecorder::emit(const std::string& line) {
  flushFrames();
  // A command is one line; a text holding a line break (pasted, or stored by the game) is not.
  if (line.find_first_of("\r\n") == std::string::npos) lines_.push_back(line);
  else lines_.push_back("# (left out: a command whose text holds a line break)");
}

// Everything before a button still held is final; its line waits for the finger to lift.
void PlayRecorder::writeOut() {
  size_t end = button_ ? mark_ : lines_.size();
  for (; written_ < end; ++written_) out_ << lines_[written_] << '\n';
  out_.flush();
  if (!button_) lines_.clear(), written_ = 0;  // a long play keeps only what is not final yet
}

void PlayRecorder::dropButton() {
  if (!button_) return;
  lines_.erase(lines_.begin() + static_cast<long>(mark_));
  button_.reset();
}

void PlayRecorder::beforeStep(const eng::Input& pending) {
  if (pending.axisX != stickX_ || pending.axisY != stickY_) {
    stickX_ = pending.axisX, stickY_ = pending.axisY;
    emit("stick " + exactFloat(stickX_) + " " + exactFloat(stickY_));
  }
  // A finger dragged while down turns the view (whatever it is on); a frame that has one is its `drag`.
  dragX_ = pending.pointerHeld ? pending.dragX : 0;
  dragY_ = pending.pointerHeld ? pending.dragY : 0;
}

void PlayRecorder::key(const std::string& name) {
  // The only keys the game reads by name; the movement keys come in as the stick.
  if (name == "escape" || name == "space") emit("key " + name);
}

void PlayRecorder::focus(bool has) {
  // The window lets go of every finger without a click; so does the button's command.
  if (!has) dropButton();
  emit(std::string("focus ") + (has ? "on" : "off"));
}

void PlayRecorder::fingerDown(eng::InputField* typing, float x, float y, eng::Selectable* held) {
  // A press anywhere but on the input finishes its entry, as UiPointer::press does.
  if (typing && eng::selectableAt(eng::layoutUi(engine_), x, y) != typing) entryFinished(typing);
  if (auto* b = dynamic_cast<eng::Button*>(held)) {
    if (button_) return;
    std::string path = pathOf(*b->gameObject());
    if (path.empty()) return;
    flushFrames();
    button_ = b;
    buttonPath_ = path;
    downFrame_ = frame_;
    mark_ = lines_.size();
    lines_.emplace_back();  // its command, once the finger lifts
  }
  // The press has already moved a slider's knob to the finger.
  if (auto* s = dynamic_cast<eng::Slider*>(held)) slid_.erase(s), fingerMoved(s);
}

void PlayRecorder::fingerMoved(eng::Selectable* held) {
  auto* s = dynamic_cast<eng::Slider*>(held);
  if (!s) return;
  auto [it, added] = slid_.try_emplace(s, s->value);
  if (!added && it->second == s->value) return;
  it->second = s->value;
  if (std::string path = pathOf(*s->gameObject()); !path.empty()) emit("slide " + path + " " + exactFloat(s->value));
}

void PlayRecorder::lifting(eng::Selectable* held, float x, float y) {
  bool clicks = held && held->usable() && eng::selectableAt(eng::layoutUi(engine_), x, y) == held;
  if (auto* t = dynamic_cast<eng::Toggle*>(held); t && clicks) {
    if (std::string path = pathOf(*t->gameObject()); !path.empty()) emit("toggle " + path + (t->isOn ? " off" : " on"));
  }
  if (!button_ || button_.get() != held) return;
  long long down = frame_ - downFrame_;
  bool alone = lines_.size() == mark_ + 1;  // nothing else happened while the finger was down
  if (!clicks) {
    dropButton();  // a press that slid off: no click
    return;
  }
  if (alone) {
    // press: down and up between two frames; tap: one frame down; hold: as many as it was.
    lines_[mark_] = down == 0 ? "press " + buttonPath_
                    : down == 1 ? "tap " + buttonPath_
                                : "hold " + buttonPath_ + " " + exactFloat(static_cast<float>(down) / 30.0f);
    frames_ = 0;  // the command plays them itself
  } else {
    lines_[mark_] = "down " + buttonPath_;
    emit("up " + buttonPath_);
  }
  button_.reset();
}

void PlayRecorder::entryFinished(eng::InputField* field) {
  if (!field) return;
  PrefValue text;
  text.kind = PrefValue::Kind::Text;
  text.s = field->text;
  if (std::string path = pathOf(*field->gameObject()); !path.empty()) emit("type " + path + " " + prefText(text, true));
}

void PlayRecorder::stepped() {
  ++frame_;
  if (dragX_ != 0 || dragY_ != 0) emit("drag " + exactFloat(dragX_) + " " + exactFloat(dragY_));
  else ++frames_;
  writeOut();
}

void PlayRecorder::finish() {
  if (!out_) return;
  dropButton();  // the window closed under a finger still down: no click
  emit("# where the play ended");
  if (eng::Scene* s = engine_.activeScene()) emit("expect scene " + s->name());
  auto end = profileOf(engine_.prefs());
  for (const auto& [key, value] : end) emit("expect pref " + keyWord(key) + " = " + prefText(value, true));
  for (const auto& [key, value] : start_.prefs) {
    bool kept = false;
    for (const auto& e : end) kept = kept || e.first == key;
    if (!kept) emit("expect pref " + keyWord(key) + " absent");
  }
  for (const std::string& line : eventExpectations(engine_)) emit(line);
  if (engine_.app().quitRequested()) emit("expect quit");
  writeOut();
  if (out_) engine_.log().info("the play is recorded in " + file_);
  else engine_.log().error("the recording " + file_ + " could not be written whole");
}

}  // namespace app
