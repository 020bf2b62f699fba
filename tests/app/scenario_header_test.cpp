// Scenario headers: what a recorded play writes at its top reads back the same before the first
// scene, and a header line that cannot be read is named with its line.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "app/shared/scenario_header.h"
#include "engine/prefs_store.h"
#include "support/fresh_dir.h"

namespace {

// Sends scenario headers through a full round trip: app::headerText turns a header into text,
// app::readScenarioHeader reads that text back, and the two are compared field by field. The
// reader does not stop at a line it cannot read; it adds a message to the problems vector, leaves
// the line out and carries on. The store test makes the longest trip, from one PrefsStore through
// profileOf, the text, the reader and writePref into a second store whose dump must match the
// first.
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
  // No kind is set here, so Cash relies on the kind a new PrefValue starts with; text() and real()
  // set theirs.
  cash.i = -250;
  // 4294967295 is the largest 32-bit seed, and the next test has one more refused. The 5 is a
  // whole number on purpose: written without its point it would come back as another kind. The
  // texts hold the quote and # that the header syntax itself uses.
  app::ScenarioHeader h{"StoryOne_Levels", 4294967295u,
                        {{"Cash", cash}, {"Sensitivity", real(5)}, {"Tiny", real(1e-20f)}, {"Third", real(1.0f / 3)},
                         {"PlayerName", text("Sir \"Kay\" # of the hills")}, {"Empty", text("")}}};
  h.width = 720, h.height = 1280;
  // "frames 2" is a command and ends the header, so the pref line after it must not count, though
  // it looks like a header line: six prefs come back, not seven.
  std::stringstream file(app::headerText(h) + "frames 2\n# pref: Late=1\n");
  std::vector<std::string> problems;
  app::ScenarioHeader back = app::readScenarioHeader(file, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.scene, h.scene);
  EXPECT_EQ(back.seed, h.seed);
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.height, 1280);
  // Fatal on a mismatch, because the loop below indexes back.prefs by the size of h.prefs.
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
  // Eleven lines, of which only the seventh, Cash=5, can be read; the other ten each give one
  // problem. The bad windows include sizes that are well formed but refused, 63 and 9000.
  std::stringstream file(
      "# seed: -1\n# seed: 4294967296\n# seed: 12x\n# pref: Cash\n# pref: Cash=lots\n# pref: =5\n# pref: Cash=5\n"
      "# window: 63x720\n# window: 1280x\n# window: 1280x720x2\n# window: 9000x720\n");
  std::vector<std::string> problems;
  app::ScenarioHeader h = app::readScenarioHeader(file, problems);
  ASSERT_EQ(problems.size(), 10u);
  EXPECT_EQ(problems[6].rfind("line 8: # window: expected WIDTHxHEIGHT", 0), 0u) << problems[6];
  EXPECT_EQ(h.width, 0) << "unsaid: the default window";
  EXPECT_EQ(problems[0], "line 1: # seed: not a seed: -1");
  EXPECT_EQ(problems[4].rfind("line 5: # pref: Cash=lots", 0), 0u) << problems[4];
  EXPECT_FALSE(h.seed);
  ASSERT_EQ(h.prefs.size(), 1u);
  EXPECT_EQ(h.prefs[0].second.i, 5);
}

// A recorded play starts from the profile it found, so every profile the store can hold must make
// a header that reads back to the same profile.
TEST(ScenarioHeader, EveryProfileTheStoreCanHoldRecordsAndReadsBackToItself) {
  namespace fs = std::filesystem;
  // One folder serves all the profiles in turn and is emptied before each.
  const fs::path dir = test_support::freshDir("header-profiles");
  const float inf = std::numeric_limits<float>::infinity();
  using Write = std::function<void(eng::PrefsStore&)>;
  const std::vector<std::pair<std::string, Write>> profiles = {
      {"floats at the edges", [&](eng::PrefsStore& s) {
         s.setFloat("Max", FLT_MAX);
         s.setFloat("Lowest", -FLT_MAX);
         s.setFloat("Subnormal", std::numeric_limits<float>::denorm_min());
         s.setFloat("Smallest", FLT_MIN);
         // NaN is unequal even to itself, which is one reason the test compares the dumps of the
         // stores and not the values.
         s.setFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
         s.setFloat("Inf", inf);
         s.setFloat("MinusInf", -inf);
         s.setFloat("MinusZero", -0.0f);
         s.setFloat("Third", 1.0f / 3);
       }},
      {"keys a plain line cannot carry", [](eng::PrefsStore& s) {
         // These keys hold the separator, line ends, quotes, backslashes or nothing at all. The
         // length 7 keeps the zero byte and what follows it: "nul", the byte and "key"; without it
         // the key would stop at "nul". Each value is the key's length.
         for (const std::string& key : std::vector<std::string>{"a=b", "two\nlines", "with space", " lead", "hash#", "quote\"d", "", "back\\slash", "tab\t", "\"", "=",
                                 "cr\r", std::string("nul\0key", 7)})
           s.setInt(key, static_cast<int>(key.size()));
         // An = on both sides of the separator: splitting at the first or at the last one in the
         // line would both go wrong.
         s.setString("=text", "v=1");
       }},
      {"texts", [](eng::PrefsStore& s) {
         s.setString("PlayerName", std::string(50000, 'n'));  // a long name: no recursion in the reader
         s.setString("Lines", "one\ntwo\r\nthree");
         s.setString("Quotes", "\"quoted\" \\ and # and =");
         // The eight bytes are four that are not printable ASCII, a zero byte and "end"; the
         // explicit length keeps the part after the zero.
         s.setString("Bytes", std::string("\x01\x7f\xff\xfe\0end", 8));
         s.setString("Empty", "");
         s.setString("Spaces", "  ");
         // The magnitude of INT_MIN does not fit an int, so reading the digits first and negating
         // them afterwards would overflow.
         s.setInt("Cash", INT_MIN);
       }},
  };
  for (const auto& [name, write] : profiles) {
    SCOPED_TRACE(name);
    // Clears the stores of the profile before, so that neither dump can hold keys left over from
    // it.
    fs::remove_all(dir);
    eng::Log log;
    eng::PrefsStore found(dir / "found.db", log);
    write(found);
    app::ScenarioHeader h{"Menus", 7u, app::profileOf(found)};
    std::stringstream file(app::headerText(h));
    std::vector<std::string> problems;
    app::ScenarioHeader back = app::readScenarioHeader(file, problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
    eng::PrefsStore replayed(dir / "replayed.db", log);
    for (const auto& [key, value] : back.prefs) app::writePref(replayed, key, value);
    // The header shown on failure is cut to 2000 characters, as the long name alone would print
    // 50000.
    EXPECT_EQ(replayed.dump(), found.dump()) << app::headerText(h).substr(0, 2000);
  }
  fs::remove_all(dir);
}

TEST(ScenarioHeader, AVeryLongLineIsReadWithoutRecursion) {
  std::string name(200000, 'x');
  // The seed is made of digits only, so it fails for its range and not for its form. The scene and
  // the name are twice as long and must still come through whole.
  std::stringstream file("# scene: " + name + "\n# seed: " + std::string(100000, '7') + "\n# pref: Name=\"" + name + "\"\n");
  std::vector<std::string> problems;
  app::ScenarioHeader h = app::readScenarioHeader(file, problems);
  EXPECT_EQ(h.scene, name);
  ASSERT_EQ(problems.size(), 1u) << "the seed is out of range";
  EXPECT_LT(problems[0].size(), 200u) << "the problem quotes the start of the line only";
  ASSERT_EQ(h.prefs.size(), 1u);
  EXPECT_EQ(h.prefs[0].second.s, name);
}

}  // namespace
