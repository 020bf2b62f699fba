// Scene and template files: every kind of value read as written, and any fault rejects the whole file.
#include "engine/audio.h"
#include "engine/support/probe.h"
#include "engine/ui.h"
#include "support/fresh_dir.h"

#include <fstream>

namespace {

using probe::Probe;
using probe::trace;
using Strings = std::vector<std::string>;

class SceneFiles : public probe::EngineTest {};

TEST_F(SceneFiles, EveryKindOfValueIsReadAsWrittenAndBindingsCallWithTheirArgument) {
  // The load finishes inside this call, so objects can be looked up at once without running a
  // frame.
  engine.loadSceneNow("Fields");
  eng::GameObject* manager = engine.findPath("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->tag(), "GameController");
  EXPECT_EQ(manager->localPosition(), (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(manager->localRotation(), (eng::Vec3{0, 90, 0}));
  EXPECT_EQ(manager->localScale(), (eng::Vec3{2, 2, 2}));
  eng::GameObject* go = engine.findPath("Canvas/Go");
  EXPECT_TRUE(go->rect.present);
  EXPECT_EQ(go->rect.x, 540);
  EXPECT_EQ(go->rect.h, 60);
  // 1, 0.25 and 0.5 have exact float forms, which is why the anchors can be compared with plain
  // equality.
  EXPECT_EQ(go->rect.anchorX, 1);
  EXPECT_EQ(go->rect.anchorY, 0.25f);
  EXPECT_FALSE(go->rect.stretch);
  EXPECT_TRUE(engine.findPath("Canvas")->rect.stretch);
  EXPECT_EQ(engine.findPath("Canvas")->rect.anchorX, 0.5f) << "centred unless anchored";
  EXPECT_FALSE(engine.findPath("Rider")->activeSelf());

  Probe* p = manager->getComponent<Probe>();
  EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(p->created()) << "a disabled behaviour is still created";
  EXPECT_EQ(p->label, "set");
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1) << "an int is a fine float";
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->other.get(), go);
  // The reference leads back to the very component that holds it, so a file may refer to the
  // object it is in the middle of describing.
  EXPECT_EQ(p->buddy.get(), p);
  EXPECT_EQ(p->clip.name, "theme");
  EXPECT_FLOAT_EQ(p->clip.length, 2.5f);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));

  // click() runs the bindings before it returns, with no frame in between: count goes from 3 to 4
  // and speed from 1 to 2. The values checked above must therefore be read before the click.
  ASSERT_TRUE(go->getComponent<eng::Button>()->click());
  EXPECT_EQ(p->count, 4);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "clicked");
  EXPECT_EQ(p->other.get(), engine.findPath("Canvas"));
  EXPECT_EQ(trace().back(), "Manager:Ping") << "a disabled target still hears its bindings";
  // Rider is inactive, as checked above, yet its trigger arrives, so bindings reach inactive
  // objects as well as disabled components.
  EXPECT_EQ(engine.findPath("Rider")->getComponent<eng::Animator>()->triggers, (Strings{"Gallop"}));
  // Checked last so that it covers both the load and the bindings run by the click.
  EXPECT_FALSE(engine.log().contains("[error]"));
}

// One faulty file and the pieces its error message must hold. The file is given without folder or
// extension, because the tests build the full path from it and also look for that path in the
// message.
struct Rejection {
  const char* file;
  const char* where;  // the object path and, where it applies, the component and field
  const char* what;
};

TEST_F(SceneFiles, AFaultyFileIsRejectedWholeNamingFileObjectPathAndName) {
  // A new kind of fault needs a file under bad and a row here. The place has to be complete up to
  // the colon that follows it in the message, while the last column may be just a part of the
  // explanation.
  const Rejection cases[] = {
      {"unknown_type", "Root/Child", "unknown component type 'Wizard'"},
      {"unknown_field", "Root/Child component 'Probe'", "unknown field 'colour'"},
      {"unknown_object_key", "Root/Child", "unknown key 'colour'"},
      {"unknown_id", "Root/Child component 'Probe' field 'other'", "unknown object id 99"},
      {"unknown_method", "Root/Child component 'Button' field 'onClick'", "unknown method 'Probe.Fly'"},
      {"unknown_binding_target", "Root/Child component 'Button' field 'onClick'", "unknown object id 42"},
      {"unknown_binding_type", "Root/Child component 'Button' field 'onClick'", "unknown type 'Ghost'"},
      {"unknown_clip", "Root/Child component 'Probe' field 'clip'", "unknown clip 'roar'"},
      {"duplicate_id", "Root", "duplicate id 1"},
      {"wrong_int", "Root/Child component 'Probe' field 'count'", "expected an int, got a text"},
      {"int_out_of_range", "Root/Child component 'Probe' field 'count'", "3000000000 is outside the int range"},
      {"wrong_float", "Root/Child component 'Probe' field 'speed'", "expected a number, got a bool"},
      {"wrong_list_entry", "Root/Child component 'Probe' field 'numbers'", "entry 1: expected an int, got a float"},
      {"wrong_enabled", "Root/Child component 'Probe'", "'enabled' must be true or false"},
      {"wrong_anchor", "Root/Child", "'anchor' must be [x, y], each from 0 to 1"},
      {"wrong_transform", "Root/Child transform position", "expected [x, y, z]"},
      {"wrong_arg", "Root/Child component 'Button' field 'onClick'", "Probe.SetCount takes an int, given a text"},
      {"wrong_component_ref", "Root/Child component 'Probe' field 'buddy'", "object 'Root' has no component"},
      {"float_out_of_range", "Root/Child component 'Probe' field 'speed'", "1e+300 is outside the float range"},
      {"wrong_enum", "Root/Child component 'Probe' field 'fill'",
       "expected one of 0 (Simple), 1 (Horizontal), 2 (Radial), got 7"},
      {"missing_template", "Root/Child component 'Probe' field 'prefab'", "templates/nope.json: file not found"},
      // Faults the JSON reader finds name the place as a JSON pointer.
      {"huge_number", "/objects/1/children/0/components/0/count", "number overflow parsing '1e999'"},
      {"duplicate_key", "/objects/1/children/0/components/0/count", "duplicate key 'count'"},
      {"unknown_material_field", "Root/Child component 'Renderer' field 'materials'", "entry 0: material: unknown field 'shine'"},
      {"missing_material", "Root/Child component 'Renderer' field 'materials'", "materials/silver.json: file not found"},
  };
  // This scene is the witness: it must still be the active one after every rejection below, which
  // shows that a file is checked before anything loaded is replaced.
  engine.loadSceneNow("Level");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Drops the hooks noted by the witness scene's own load, so that an empty trace below speaks
    // for the faulty file alone.
    trace().clear();
    std::string scene = std::string("bad/") + c.file;
    try {
      engine.loadSceneNow(scene);
      // Reached when nothing was thrown. ADD_FAILURE records the failure without leaving the test,
      // so the remaining rows still run.
      ADD_FAILURE() << "loaded";
    } catch (const eng::LoadError& e) {
      std::string msg = e.what();
      // A find result of 0 means that the message starts with the path, for example
      // "scenes/bad/duplicate_id.json: ".
      EXPECT_EQ(msg.find("scenes/" + scene + ".json: "), 0u) << msg;
      // The added colon pins the end of the place. For duplicate_id, "Root: " is not found in a
      // message that says "Root/Child: ", so blaming the child would fail the test.
      EXPECT_NE(msg.find(std::string(c.where) + ": "), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
    EXPECT_TRUE(trace().empty()) << "no hook of the rejected file ran";
    EXPECT_EQ(engine.activeScene()->name(), "Level");
    EXPECT_EQ(engine.findPath("Early"), nullptr);
  }
}

TEST_F(SceneFiles, ARejectedSceneRequestedFromTheGameIsLoggedAndTheGameGoesOn) {
  engine.loadSceneNow("Level");
  // Unlike loadSceneNow, this call queues the load and doesn't throw. The failure comes up during
  // the next frame and goes to the log.
  engine.loadScene("bad/not_json");
  frame();
  EXPECT_TRUE(engine.log().contains("scene load failed: scenes/bad/not_json.json: "));
  // Here the fault sits in a template that the scene uses, so the logged path is the template's
  // and not the scene's.
  engine.loadScene("bad/bad_template");
  frame();
  EXPECT_TRUE(engine.log().contains("templates/bad/unknown_type.json: Cart/Wheel: unknown component type 'Wizard'"))
      << "a faulty template names its own file";
  EXPECT_EQ(engine.activeScene()->name(), "Level");
  EXPECT_EQ(engine.findPath("Early"), nullptr);
}

TEST_F(SceneFiles, FaultyTemplatesAreRejectedWhenFirstLoadedAndNeverCached) {
  const Rejection cases[] = {
      {"unknown_type", "Cart/Wheel", "unknown component type 'Wizard'"},
      {"outside_id", "Cart component 'Probe' field 'other'", "unknown object id 1"},
      {"two_roots", "<file>", "a template file is an object with one key 'object'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = std::string("templates/bad/") + c.file + ".json";
    // The second attempt is the cache check: had the first one left a template behind,
    // loadTemplate would return it instead of throwing and the test would reach ADD_FAILURE.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        engine.assets().loadTemplate(path);
        ADD_FAILURE() << "loaded";
      } catch (const eng::LoadError& e) {
        std::string msg = e.what();
        // Stricter than the scene check: path and place together must open the message, as in
        // "templates/bad/unknown_type.json: Cart/Wheel: ".
        EXPECT_EQ(msg.find(path + ": " + c.where + ": "), 0u) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
      }
    }
  }
  EXPECT_TRUE(trace().empty());
}

// A content folder of its own, for files written by the test.
class GeneratedContent : public ::testing::Test {
 protected:
  // Both folders must exist before write() is used, since an ofstream does not create directories
  // and would drop the text without an error.
  GeneratedContent() : dir(test_support::freshDir("scene-files")) {
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sounds");
  }
  // Runs after a failed test too. The engines are locals of the test bodies, so they are gone
  // before their content folder is removed.
  ~GeneratedContent() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is written out before an
  // engine reads it. Opening also empties an existing file, which lets one test write the same
  // file again and again.
  void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
  // Turns the outcome into text, with "loaded" for success, so that tests can compare or search
  // it. Exceptions other than LoadError pass through and fail the test.
  std::string loadError(eng::Engine& engine, const std::string& scene) {
    try {
      engine.loadSceneNow(scene);
    } catch (const eng::LoadError& e) {
      return e.what();
    }
    return "loaded";
  }
  std::filesystem::path dir;
};

// Objects nested `depth` deep through their children.
std::string nested(int depth) {
  // Built with two flat loops, since recursion could itself run out of stack at the depths asked
  // for. Depth 2 gives an object N whose children hold another N with an empty children list.
  std::string out = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) out += "{\"name\": \"N\", \"children\": [";
  for (int i = 0; i < depth; ++i) out += "]}";
  return out + "]}";
}

TEST_F(GeneratedContent, DeepNestingIsRefusedWithTheFileInsteadOfExhaustingTheStack) {
  eng::Engine engine(eng::EngineConfig{dir, 1});
  // Two limits are at work. Each object adds two JSON levels, itself and its children array, so
  // 101 objects make 2 + 2 * 101 = 204 levels: under the reader's 512, but over the 100 allowed
  // for children. 200000 objects make 400002 levels and are stopped by the reader, which is why
  // that error gives its place as a JSON pointer instead of object names.
  write("scenes/Deep.json", nested(100));
  write("scenes/Deeper.json", nested(101));
  write("scenes/Abyss.json", nested(200000));
  EXPECT_EQ(loadError(engine, "Deep"), "loaded");
  std::string deeper = loadError(engine, "Deeper");
  // A path this deep makes a long message, so the failure output is cut.
  EXPECT_EQ(deeper.find("scenes/Deeper.json: N/N/N/"), 0u) << deeper.substr(0, 200);
  EXPECT_NE(deeper.find("'children' nest deeper than 100 levels"), std::string::npos) << deeper.substr(0, 200);
  std::string abyss = loadError(engine, "Abyss");
  EXPECT_EQ(abyss.find("scenes/Abyss.json: /objects/0/children/0/"), 0u) << abyss.substr(0, 200);
  EXPECT_NE(abyss.find("nests deeper than 512 levels"), std::string::npos) << abyss.substr(0, 400);
  EXPECT_LT(abyss.size(), 400u) << "the place is cut short";
}

TEST_F(GeneratedContent, AFaultyClipListIsLoggedWithItsFileAndClipAndKeepsNoClip) {
  // The first two rows differ in who refuses the number. 1e999 doesn't fit a double, so the JSON
  // reader rejects it and names a pointer; 1e300 fits a double but not a float, whose largest
  // value is about 3.4e38, so the clip check rejects it and names the clip.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"click": 0.2, "roar": 1e999})", "sounds/clips.json: /roar: not valid JSON"},
      {R"({"click": 0.2, "roar": 1e300})", "sounds/clips.json: clip 'roar': the number 1e+300 is outside the float range"},
      {R"({"click": 0.2, "roar": -1})", "sounds/clips.json: clip 'roar': a length is a number of seconds"},
      {R"({"click": 0.2, "click": 0.3})", "sounds/clips.json: /click: duplicate key 'click'"},
  };
  for (auto [text, message] : cases) {
    SCOPED_TRACE(text);
    write("sounds/clips.json", text);
    // A new engine for each row starts with its own log and clip list, so no message or clip from
    // an earlier row can satisfy the checks. It is built after the file is written.
    eng::Engine engine(eng::EngineConfig{dir, 1});
    // The entry for click has a usable length in every row, so a null here comes from dropping the
    // list and not from that entry.
    EXPECT_EQ(engine.assets().clip("click"), nullptr) << "a faulty list is rejected whole";
    EXPECT_TRUE(engine.log().contains(message)) << testing::PrintToString(engine.log().lines());
  }
}

}  // namespace
