// Records a play in the window as a scenario file of the runner's own commands, frame-stamped,
// so that `--script` plays it back headless to the same end.
#pragma once
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/shared/scenario_header.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

class PlayRecorder {
 public:
  // Opens `file` and writes the header of the run's start; see ok().
  PlayRecorder(eng::Engine& engine, const std::string& file, const ScenarioHeader& start);
  bool ok() const { return out_.good(); }

  // --- what the window tells it, in the order it happens
  // The stick and the drag of the finger going into the next frame.
  void beforeStep(const eng::Input& pending);
  void key(const std::string& name);
  void focus(bool has);
  // The UI finger went down at (x, y): it may have finished the entry of the input that had the focus.
  void fingerDown(eng::InputField* typing, float x, float y, eng::Selectable* held);
  void fingerMoved(eng::Selectable* held);
  // The UI finger is about to lift at (x, y) from `held`.
  void lifting(eng::Selectable* held, float x, float y);
  void entryFinished(eng::InputField* field);  // Enter in a text input
  void stepped();                              // one frame played
  // The profile, scene and events as they stand, as expectations; then the file is complete.
  void finish();

 private:
  void emit(const std::string& line);
  void flushFrames();
  void writeOut();
  void dropButton();  // the finger on the button lifted without a click: its line goes
  std::string pathOf(const eng::GameObject& o);
  static std::string keyWord(const std::string& key);

  eng::Engine& engine_;
  std::ofstream out_;
  std::string file_;
  ScenarioHeader start_;
  std::vector<std::string> lines_;  // not yet written: from a button's finger still down on
  size_t written_ = 0;
  int frames_ = 0;  // played since the last line
  long long frame_ = 0;
  float stickX_ = 0, stickY_ = 0;
  float dragX_ = 0, dragY_ = 0;  // of the coming frame
  // The finger on a button: where its command goes once it lifts and says how long it was down.
  eng::Ref<eng::Selectable> button_;
  std::string buttonPath_;
  long long downFrame_ = 0;
  size_t mark_ = 0;
  std::map<const eng::Slider*, float> slid_;
};

}  // namespace app
