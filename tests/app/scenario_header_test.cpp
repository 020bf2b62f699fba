// Scenario headers: what a recorded play writes at its top reads back the same before the first
// scene, and a header line that cannot be read is named with its line.
#include <gtest/gtest.h>

#include <sstream>

#include "app/shared/scenario_header.h"

namespace {

app::PrefValue text(const std::string& s) {
  app::PrefValue v;
  v.kind = app::PrefValue::Kind::Text;
  v.s = s;
  return v;
}
app::PrefValue real(float f) {
  app::PrefValue v;
  v.kind = app::PrefValue::Kind::Float;
  v.f = f;
  return v;
}

TEST(ScenarioHeader, WhatARecordingWritesReadsBackTheSame) {
  app::PrefValue cash;
  cash.i = -250;
  app::ScenarioHeader h{"StoryOne_Levels", 4294967295u,
                        {{"Cash", cash}, {"Sensitivity", real(5)}, {"Tiny", real(1e-20f)}, {"Third", real(1.0f / 3)},
                         {"PlayerName", text("Sir \"Kay\" # of the hills")}, {"Empty", text("")}}};
  std::stringstream file(app::headerText(h) + "frames 2\n# pref: Late=1\n");
  std::vector<std::string> problems;
  app::ScenarioHeader back = app::readScenarioHeader(file, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.scene, h.scene);
  EXPECT_EQ(back.seed, h.seed);
  ASSERT_EQ(back.prefs.size(), h.prefs.size()) << "the header ends where the commands begin";
  for (size_t i = 0; i < h.prefs.size(); ++i) {
    const auto& [key, want] = h.prefs[i];
    const auto& [gotKey, got] = back.prefs[i];
    EXPECT_EQ(gotKey, key);
    EXPECT_EQ(got.kind, want.kind) << key << " (a float keeps its point)";
    EXPECT_EQ(got.i, want.i) << key;
    EXPECT_EQ(got.f, want.f) << key << " reads back exactly";
    EXPECT_EQ(got.s, want.s) << key;
  }
}

TEST(ScenarioHeader, LinesItCannotReadAreNamedAndLeftOut) {
  std::stringstream file(
      "# seed: -1\n# seed: 4294967296\n# seed: 12x\n# pref: Cash\n# pref: Cash=lots\n# pref: =5\n# pref: Cash=5\n");
  std::vector<std::string> problems;
  app::ScenarioHeader h = app::readScenarioHeader(file, problems);
  ASSERT_EQ(problems.size(), 6u);
  EXPECT_EQ(problems[0], "line 1: # seed: not a seed: -1");
  EXPECT_EQ(problems[4].rfind("line 5: # pref: Cash=lots", 0), 0u) << problems[4];
  EXPECT_FALSE(h.seed);
  ASSERT_EQ(h.prefs.size(), 1u);
  EXPECT_EQ(h.prefs[0].second.i, 5);
}

TEST(ScenarioHeader, ATextWithALineBreakIsNamedInACommentInstead) {
  app::ScenarioHeader h{"", std::nullopt, {{"Note", text("two\nlines")}}};
  std::string written = app::headerText(h);
  EXPECT_EQ(written.find("# pref:"), std::string::npos) << written;
  EXPECT_NE(written.find("Note"), std::string::npos) << written;
}

}  // namespace
