// Engine services: random draws, audio and its record, input, application services, log, type registry.
#include <fcntl.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio.h"
#include "engine/support/probe.h"
#include "engine/ui.h"

namespace {

using probe::Probe;

class Services : public probe::EngineTest {};

// An int range leaves out its upper bound, while a float range may return it. With 2000 draws over
// three values, a value that can be drawn is practically sure to turn up.
TEST(RandomSource, IntDrawsAreHalfOpenAndFloatDrawsReachBothEnds) {
  eng::Random r(3);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) ints.insert(r.range(2, 5));
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4})) << "the upper bound is never drawn";
  // An empty or reversed int range gives back its first argument: (4, 4) gives 4 and (7, 3) gives
  // 7.
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(7, 3), 7);

  // Near 1e8 floats are 8 apart, so every draw lands on one end or the other.
  const float lo = 1e8f, hi = lo + 8;
  std::set<float> ends;
  for (int i = 0; i < 200; ++i) ends.insert(r.range(lo, hi));
  EXPECT_EQ(ends, (std::set<float>{lo, hi}));
  for (int i = 0; i < 2000; ++i) {
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.range(0.5f, 0.5f), 0.5f);
}

TEST(RandomSource, TheSameSeedGivesTheSameDraws) {
  eng::Engine a(eng::EngineConfig{probe::fixtureDir(), 42});
  std::vector<float> first;
  // Odd turns draw an int and even turns a float, so the comparison covers the two kinds
  // interleaved. The conditional widens the int to float, which is exact for values this small.
  for (int i = 0; i < 20; ++i) first.push_back(i % 2 ? a.random().range(0, 100) : a.random().range(0.0f, 1.0f));
  eng::Engine b(eng::EngineConfig{probe::fixtureDir(), 42});
  std::vector<float> second;
  for (int i = 0; i < 20; ++i) second.push_back(i % 2 ? b.random().range(0, 100) : b.random().range(0.0f, 1.0f));
  EXPECT_EQ(first, second);
  b.random().seed(43);
  std::vector<float> other;
  for (int i = 0; i < 20; ++i) other.push_back(i % 2 ? b.random().range(0, 100) : b.random().range(0.0f, 1.0f));
  EXPECT_NE(first, other);
}

class Audio : public Services {
 protected:
  // The clip name must exist in the fixture's assets: clip() returns null for an unknown name, and
  // the result is dereferenced here.
  eng::AudioSource* source(const std::string& name, const std::string& clip) {
    auto* s = engine.createObject(name)->addComponent<eng::AudioSource>();
    s->clip = *engine.assets().clip(clip);
    return s;
  }
};

TEST_F(Audio, ClipsKnowTheirLengthAndAPlaybackLastsThatLongInGameTime) {
  ASSERT_NE(engine.assets().clip("click"), nullptr);
  EXPECT_FLOAT_EQ(engine.assets().clip("click")->length, 0.2f);
  EXPECT_EQ(engine.assets().clip("roar"), nullptr);

  auto* s = source("Speaker", "click");
  // One frame moves game time to 1/30 s, so the recorded start time below can be told apart from a
  // zero that was never filled in.
  frame();
  s->Play();
  ASSERT_EQ(engine.audio().played().size(), 1u);
  // This refers into the record, so the checks on it come before the next Play adds an entry.
  const eng::Playback& p = engine.audio().played()[0];
  EXPECT_EQ(p.clip, "click");
  EXPECT_EQ(p.source, "Speaker");
  EXPECT_FALSE(p.oneShot);
  EXPECT_NEAR(p.time, 1.0 / 30, 1e-6);
  // Five frames are 5/30 = 0.167 s, still inside the 0.2 s clip. The two after them make 7/30 =
  // 0.233 s. The test steps over six frames, exactly 0.2 s, where rounding would decide the
  // answer.
  frames(5);
  EXPECT_TRUE(s->isPlaying());
  frames(2);  // past 0.2 s after it started
  EXPECT_FALSE(s->isPlaying());

  s->loop = true;
  s->Play();
  // Thirty frames are one second, five times the clip's length, so a playback that ignored loop
  // would have ended long before.
  frames(30);
  EXPECT_TRUE(s->isPlaying()) << "a looping clip plays on";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, OnlyAnActiveEnabledSourcePlaysAndTheRecordSaysWhatWasHeard) {
  auto* disabled = source("Disabled", "click");
  disabled->setEnabled(false);
  auto* hidden = source("Hidden", "click");
  hidden->gameObject()->setActive(false);
  auto* silent = engine.createObject("Silent")->addComponent<eng::AudioSource>();  // no clip
  // PlayOneShot brings its own clip, so both ways of starting a sound have to check the source's
  // state. The refused calls must leave no entry in the record either.
  for (auto* s : {disabled, hidden}) {
    s->Play();
    s->PlayOneShot(*engine.assets().clip("theme"));
  }
  silent->Play();
  EXPECT_TRUE(engine.audio().played().empty());

  auto* live = source("Live", "click");
  live->PlayOneShot(*engine.assets().clip("theme"));
  // A mark is the record's size at a moment, here 1. Passing it to heard() limits the search to
  // entries from that index on: the theme sits at 0 and falls outside, the click lands at 1 and is
  // found.
  size_t mark = engine.audio().played().size();
  live->Play();
  EXPECT_TRUE(engine.audio().played()[0].oneShot);
  EXPECT_TRUE(engine.audio().heard("theme"));
  EXPECT_FALSE(engine.audio().heard("theme", mark)) << "nothing of it since the mark";
  EXPECT_TRUE(engine.audio().heard("click", mark));
}

TEST_F(Audio, PlayOnAwakeStartsWithTheObjectAndDeactivationSilencesTheSource) {
  eng::GameObject* o = engine.createObject("Music");
  // The object is switched off before the component goes on, so that clip, loop and playOnAwake
  // are set by the time activation wakes the source.
  o->setActive(false);
  auto* music = o->addComponent<eng::AudioSource>();
  music->clip = *engine.assets().clip("theme");
  music->loop = true;
  music->playOnAwake = true;
  EXPECT_TRUE(engine.audio().played().empty());
  o->setActive(true);
  ASSERT_EQ(engine.audio().played().size(), 1u);
  EXPECT_TRUE(music->isPlaying());

  // With playOnAwake cleared, a sound after reactivation could only be the old loop carrying on,
  // which is what the last check rules out.
  music->playOnAwake = false;
  o->setActive(false);
  o->setActive(true);
  EXPECT_FALSE(music->isPlaying()) << "a source that was switched off does not resume by itself";
}

TEST_F(Services, KeysGoDownForOneFrameAndTheBackKeyIsEscape) {
  Probe* p = probeOn("Menu");
  int backs = 0;
  // The hook runs in the probe's update and adds 1 for a frame in which the key reads as down. It
  // holds backs by reference, so the counter has to outlive the frames run below.
  p->act["update"] = [&](Probe& self) { backs += self.engine().input().keyDown("escape"); };
  // Input is queued in pendingInput() and becomes visible through input() when a frame samples it.
  engine.pendingInput().keysDown.insert("escape");
  engine.pendingInput().text = "a";
  EXPECT_FALSE(engine.input().keyDown("escape")) << "queued input waits for the next frame";
  frame();
  EXPECT_EQ(engine.input().text, "a");
  // Nothing new is queued for these frames. A key or text left over from the first one would push
  // backs past 1 or keep the text filled.
  frames(3);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(engine.input().text.empty());
}

// Stands in for the window's platform: says what reached it.
class PlatformProbe : public eng::Platform {
 public:
  // Keeps a reference because the application takes ownership of the platform, while the test
  // still has to read what was called. The vector must live as long as calls can arrive.
  explicit PlatformProbe(std::vector<std::string>& seen) : seen_(seen) {}
  void openAddress(const std::string& address) override { seen_.push_back("open " + address); }
  void vibrate() override { seen_.push_back("vibrate"); }

 private:
  std::vector<std::string>& seen_;
};

TEST_F(Services, ApplicationRequestsAreRecordedAndReachThePlatformOnlyWhenOneIsInstalled) {
  eng::Application& app = engine.app();
  // The space and the semicolon would break this address apart if it were handled as a command
  // line instead of one string.
  const std::string address = "https://example.com/store/apps/details?id=x; touch gotcha";
  // With no platform installed the requests still succeed and are recorded, so game code need not
  // ask whether one is there.
  app.openUrl(address);
  app.vibrate();
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{address})) << "kept verbatim, as one address";
  EXPECT_EQ(app.vibrations(), 1);

  std::vector<std::string> seen;
  app.setPlatform(std::make_unique<PlatformProbe>(seen));
  app.openUrl("https://example.com/a");
  app.vibrate();
  EXPECT_EQ(seen, (std::vector<std::string>{"open https://example.com/a", "vibrate"}));
  EXPECT_EQ(app.openedUrls().size(), 2u) << "recorded as well";
  EXPECT_EQ(app.vibrations(), 2);
  EXPECT_FALSE(app.quitRequested());
  // Quitting sets a flag that is read back afterwards; the call itself returns and the engine
  // stays usable.
  app.quit();
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(Services, QualityLevelsAreANamedListAndAnIdPastAnEndIsHeldThereWithAWarning) {
  eng::QualitySettings& q = engine.quality();
  ASSERT_EQ(q.names().size(), 6u) << "ids 0 to 5, as the settings screen writes them";
  // The order matters: -3 follows level 2 and 9 follows level 0, so a setter that merely ignored a
  // bad id would keep the old level and fail.
  for (auto [asked, held] : {std::pair{0, 0}, {3, 3}, {5, 5}, {2, 2}, {-3, 0}, {9, 5}}) {
    // Cleared on each pass, so that a warning found below belongs to this id.
    engine.log().clear();
    q.setLevel(asked);
    EXPECT_EQ(q.level(), held) << asked;
    EXPECT_EQ(q.levelName(), q.names()[static_cast<size_t>(held)]);
    // The warning must appear exactly when the id was moved to an end, and it names the id asked
    // for, not the one held.
    EXPECT_EQ(engine.log().contains("quality level " + std::to_string(asked) + " does not exist"), asked != held);
  }
  // Passing false changes the level but leaves the expensive part pending.
  q.setLevel(1, false);
  EXPECT_EQ(q.level(), 1);
  EXPECT_FALSE(q.expensiveChangesApplied()) << "the costly changes were left for later";
  // The level is already 1, yet the call must still do the pending work. A shortcut for an
  // unchanged level would leave it undone.
  q.setLevel(1);
  EXPECT_TRUE(q.expensiveChangesApplied());
}

TEST(EngineLog, LinesCarryTheirLevelAndGoToTheFileToo) {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir holds
  // the real directory name afterwards.
  std::string dir = (std::filesystem::temp_directory_path() / "engine-log-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  std::string file = dir + "/engine.log";
  eng::Log log;
  ASSERT_TRUE(log.openFile(file));
  log.info("scene loaded: Menu");
  log.warning("slow frame");
  log.error("no scene at build index 9");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"[info] scene loaded: Menu", "[warning] slow frame",
                                                   "[error] no scene at build index 9"}));
  EXPECT_TRUE(log.contains("build index 9"));
  EXPECT_FALSE(log.contains("build index 8"));
  // The file is read while the log still has it open, so the lines must have been written out by
  // now and not be waiting in a buffer.
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "[info] scene loaded: Menu\n[warning] slow frame\n[error] no scene at build index 9\n");
  // Clearing empties the lines in memory and leaves the file alone; the count further down still
  // includes these three.
  log.clear();
  EXPECT_TRUE(log.lines().empty());

  // A long run keeps a bounded tail in memory; the file keeps every line, and no child inherits it.
  const size_t many = 10 * eng::Log::kKeptLines;
  for (size_t i = 0; i < many; ++i) log.info("line " + std::to_string(i));
  // The size may lie between one and two times kKeptLines, which lets the log trim in blocks
  // instead of on every line.
  EXPECT_LE(log.lines().size(), 2 * eng::Log::kKeptLines);
  EXPECT_GE(log.lines().size(), eng::Log::kKeptLines);
  EXPECT_EQ(log.lines().back(), "[info] line " + std::to_string(many - 1));
  // This is the oldest of the last kKeptLines lines, so it must have survived the trimming.
  EXPECT_TRUE(log.contains("line " + std::to_string(many - eng::Log::kKeptLines)));
  EXPECT_FALSE(log.contains("line 0\0"));
  std::ifstream again(file);
  size_t inFile = 0;
  for (std::string line; std::getline(again, line);) ++inFile;
  // The 3 are the lines written before clear().
  EXPECT_EQ(inFile, 3 + many);
  in.close();
  again.close();  // only the log's own descriptor is left on the file
  int found = 0, closeOnExec = 0;
  // On Linux this directory has one entry per open descriptor, named by its number and linking to
  // the open file.
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // The form taking an error code returns an empty path on failure, so an entry that cannot be
    // read is skipped instead of throwing.
    if (std::filesystem::read_symlink(e.path(), ec) != std::filesystem::path(file)) continue;
    ++found;
    // The entry's name is the descriptor number. FD_CLOEXEC makes the system close it when a child
    // process runs another program.
    closeOnExec += (::fcntl(std::stoi(e.path().filename().string()), F_GETFD) & FD_CLOEXEC) != 0;
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(closeOnExec, 1);
  std::filesystem::remove_all(dir);
}

class Registry : public Services {};

TEST_F(Registry, TypesAreFoundByNameAndByClassWithInheritedFieldsAndMethods) {
  const eng::TypeInfo* probeType = engine.types().find("Probe");
  ASSERT_NE(probeType, nullptr);
  // Both lookups give the same pointer, so type records can be compared by address, as is done
  // with the button below.
  EXPECT_EQ(engine.types().find<Probe>(), probeType);
  EXPECT_TRUE(probeType->isComponent);
  EXPECT_NE(probeType->field("numbers"), nullptr);
  EXPECT_EQ(probeType->field("nothing"), nullptr);
  EXPECT_EQ(engine.types().find("Nothing"), nullptr);
  // A second registration under the same name is a programming error and throws; it does not
  // replace the first.
  EXPECT_THROW(engine.types().add<Probe>("Probe"), std::logic_error);

  const eng::TypeInfo* button = engine.types().find("Button");
  EXPECT_NE(button->field("interactable"), nullptr) << "from Selectable";
  EXPECT_TRUE(button->isA("Selectable"));
  EXPECT_FALSE(button->isA("Toggle"));
  auto* b = engine.createObject("Go")->addComponent<eng::Button>();
  EXPECT_EQ(b->typeInfo(), button);
  // Searching by a base type's name also finds components of derived types.
  EXPECT_EQ(engine.findFirstByType("Selectable"), b);
}

TEST_F(Registry, CallingAMethodByNameChecksItsArgument) {
  Probe* p = probeOn("P");
  std::string why;
  EXPECT_TRUE(engine.callMethod(*p, "SetCount", eng::Value::ofInt(9), &why));
  EXPECT_EQ(p->count, 9);
  // An int is widened for a float parameter. The reverse is refused, as the 1.5 case in the table
  // shows, since it would lose the fraction.
  EXPECT_TRUE(engine.callMethod(*p, "SetSpeed", eng::Value::ofInt(2), &why));
  EXPECT_FLOAT_EQ(p->speed, 2);
  // An empty Value means no argument. The cases are an unknown method, a wrong type, a missing
  // argument and a surplus one.
  const struct {
    const char* method;
    eng::Value arg;
    const char* why;
  } cases[] = {
      {"Fly", {}, "type Probe has no bindable method Fly"},
      {"SetCount", eng::Value::ofFloat(1.5f), "Probe.SetCount takes an int, given a float"},
      {"SetCount", {}, "Probe.SetCount takes an int, given no argument"},
      {"Ping", eng::Value::ofBool(true), "Probe.Ping takes no argument, given a bool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Emptied so that a message left from the previous case cannot pass for this one's.
    why.clear();
    EXPECT_FALSE(engine.callMethod(*p, c.method, c.arg, &why));
    EXPECT_EQ(why, c.why);
  }
  // The count from the first call is intact: a refused call must not reach the method.
  EXPECT_EQ(p->count, 9);
}

TEST(CurrentEngine, IsTheNewestLiveEngineWhateverOrderEnginesGoIn) {
  // Needs the engines of earlier tests to be gone, since the current engine is shared by the whole
  // process.
  ASSERT_EQ(eng::Engine::currentOrNull(), nullptr);
  auto first = std::make_unique<eng::Engine>();
  auto second = std::make_unique<eng::Engine>();
  EXPECT_EQ(&eng::Engine::current(), second.get());
  first.reset();  // the older one goes first
  EXPECT_EQ(&eng::Engine::current(), second.get());
  // The rebuilt first is now the newer of the two, so dropping second must leave it current.
  first = std::make_unique<eng::Engine>();
  second.reset();
  EXPECT_EQ(eng::Engine::currentOrNull(), first.get());
  first.reset();
  EXPECT_EQ(eng::Engine::currentOrNull(), nullptr) << "never a dead engine";
  // With no engine alive, current() throws where currentOrNull() returns null.
  EXPECT_THROW(eng::Engine::current(), std::logic_error);
}

}  // namespace
