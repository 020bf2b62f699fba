// The runner's view of the application services and of profile values written as text.
#include <gtest/gtest.h>

#include "app/runner/scenario.h"
#include "app/shared/pref_value.h"
#include "engine/engine.h"

namespace {

TEST(ScenarioApplication, ExpectOpenedSeesTheAddressesSinceThePreviousOneAndExpectQuitTheRequest) {
  eng::Engine engine;
  app::ScenarioRunner runner(engine);
  auto run = [&](const std::string& line) {
    int before = runner.failed();
    runner.runLine(line, "t");
    return runner.failed() == before ? std::string() : runner.failures().back();
  };
  EXPECT_EQ(run("expect opened \"https://example.com/a\""), "t: opened: expected \"https://example.com/a\", seen nothing");
  engine.app().openUrl("https://example.com/a");
  engine.app().openUrl("https://example.com/b?id=1");
  EXPECT_EQ(run("expect opened \"https://example.com/b?id=1\""), "");
  EXPECT_EQ(run("expect opened \"https://example.com/a\""), "t: opened: expected \"https://example.com/a\", seen nothing")
      << "already looked at";
  engine.app().openUrl("https://example.com/c");
  EXPECT_EQ(run("expect opened \"https://example.com/a\""),
            "t: opened: expected \"https://example.com/a\", seen \"https://example.com/c\"");

  EXPECT_EQ(run("expect quit"), "t: quit: expected the game to quit, it did not");
  EXPECT_EQ(run("expect quit false"), "");
  engine.app().quit();
  EXPECT_EQ(run("expect quit"), "");
  EXPECT_EQ(run("expect quit true"), "");
  EXPECT_EQ(run("expect quit false"), "t: quit: expected no quit, the game quit");
  EXPECT_EQ(run("expect quit maybe"), "t: usage: expect quit [true|false]");
  EXPECT_EQ(run("expect opened https://example.com/a"), "t: usage: expect opened \"ADDRESS\"");
}

// The table --help prints is the one the runner reads: every command it lists is one the runner
// plays, and a line with the wrong words is answered with that command's listed form.
TEST(ScenarioCommands, EveryListedCommandIsPlayedAndAnswersAWrongLineWithItsListedUsage) {
  eng::Engine engine;
  app::ScenarioRunner runner(engine);
  for (const auto& c : app::builtinCommands()) {
    int before = runner.failed();
    runner.runLine(c.key + " ? ? ? ? ? ? ?", "t");
    ASSERT_EQ(runner.failed(), before + 1) << c.key;
    EXPECT_EQ(runner.failures().back(), "t: usage: " + c.usage);
  }
  runner.runLine("jump high", "t");
  EXPECT_EQ(runner.failures().back(), "t: unknown command 'jump'");
}

// A layer's command is found by the same key as a built-in one, takes over a key the runner already
// plays, and is listed once; lines that name no command get the general answers.
TEST(ScenarioCommands, LayerCommandsShareTheTableAndUnknownLinesGetTheGeneralAnswers) {
  eng::Engine engine;
  app::ScenarioRunner runner(engine);
  int calls = 0;
  auto mine = [&calls](eng::Engine&, const app::Words&, std::string&) { return ++calls > 0; };
  runner.addCommand("expect event", "expect event NAME KEY=VALUE", mine);
  runner.addCommand("frames", "frames N (mine)", mine);
  runner.runLine("expect event x y=1", "t");
  runner.runLine("frames 1", "t");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(runner.passed(), 1) << "only expectations count as passed";
  int listed = 0;
  for (const auto& c : runner.commands()) listed += c.key == "frames";
  EXPECT_EQ(listed, 1);

  const std::pair<const char*, const char*> cases[] = {
      {"expect", "t: usage: expect WHAT ..."},
      {"expect bogus", "t: usage: expect WHAT ..."},
      {"expect bogus 1", "t: unknown expectation 'bogus'"},
      {"expect scene", "t: usage: expect scene NAME"},
  };
  for (const auto& [line, answer] : cases) {
    runner.runLine(line, "t");
    EXPECT_EQ(runner.failures().back(), answer) << line;
  }
}

TEST(PrefValues, AreAnIntAFloatWithAPointOrAQuotedTextAndNothingElse) {
  using K = app::PrefValue::Kind;
  struct Case {
    const char* written;
    bool ok;
    K kind;
  };
  const Case cases[] = {
      {"250", true, K::Int},      {"-3", true, K::Int},     {"5.0", true, K::Float},  {".5", true, K::Float},
      {"\"\"", true, K::Text},    {"\"a b\"", true, K::Text},
      // What a profile can hold, as the recorder writes it: the largest float, a subnormal one, not finite ones.
      {"3.4028235e+38", true, K::Float}, {"1.4e-45", true, K::Float}, {"1.0e+10", true, K::Float},
      {"nan", true, K::Float},    {"inf", true, K::Float},  {"-inf", true, K::Float},
      {"", false, K::Int},        {"five", false, K::Int},  {"5x", false, K::Int},    {"3000000000", false, K::Int},
      {"1e99", false, K::Int},    {"\"open", false, K::Int}, {"5.0.1", false, K::Int}, {"3.5e+38", false, K::Int},
      {"1.0e-50", false, K::Int},
      // Not the forms the README gives: C's other spellings of numbers.
      {"1e3", false, K::Int},     {"1e5", false, K::Int},   {"0x10", false, K::Int},  {"0x1p3", false, K::Int},
      {" 5", false, K::Int},      {"5 ", false, K::Int},    {"+5", false, K::Int},    {"-", false, K::Int},
      {"1.e", false, K::Int},     {".", false, K::Int},     {"NaN", false, K::Int},   {"infinity", false, K::Int},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    auto v = app::parsePrefValue(c.written);
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(v->kind, c.kind);
    }
  }
  EXPECT_EQ(app::parsePrefValue("\"a b\"")->s, "a b");
  EXPECT_FLOAT_EQ(app::parsePrefValue("4.5")->f, 4.5f);
  EXPECT_EQ(app::parsePrefValue("-3")->i, -3);
}

}  // namespace
