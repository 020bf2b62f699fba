// The art package's animation and tileset definitions, read from the installed package's own files.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/defs.h"

namespace {

// The Debian package's data folder; ./test installs the package.
const std::string kArt = "/usr/share/games/flare/mods/fantasycore/";

// The path within the package is also passed as the name that error messages carry.
app::AnimationSet load(const std::string& file) { return app::parseAnimationSet(app::readDefsFile(kArt + file), file); }

TEST(WindowDefs, ReadsAnimationSetsOfThePackage) {
  // The frame and direction pick the one cell that is compared with the expected one.
  struct Case {
    std::string file, animation;
    int frames, durationMs;
    app::Playback playback;
    int frame, direction;
    app::SheetCell cell;
  };
  // The numbers are those of the installed package's files, so a package with other art data needs
  // other numbers here. The run and die cases ask for the last frame, 7 of 8 and 5 of 6, and run
  // also for the last direction, 7.
  const Case cases[] = {
      {"animations/enemies/goblin.txt", "stance", 4, 800, app::Playback::BackForth, 0, 0, {372, 116, 38, 32, 23, 28}},
      {"animations/enemies/goblin.txt", "run", 8, 533, app::Playback::Looped, 7, 7, {599, 456, 33, 32, 23, 28}},
      {"animations/enemies/goblin.txt", "die", 6, 400, app::Playback::PlayOnce, 5, 0, {180, 408, 38, 26, 22, 20}},
      // Offsets may be negative: a weapon layer reaches past the body's anchor.
      {"animations/avatar/male/battle_axe.txt", "stance", 4, 800, app::Playback::BackForth, 0, 1, {218, 372, 25, 34, -2, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " [" + c.animation + "]");
    app::AnimationSet set = load(c.file);
    EXPECT_FALSE(set.image.empty());
    const app::Animation* a = set.find(c.animation);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frames, c.frames);
    EXPECT_EQ(a->durationMs, c.durationMs);
    EXPECT_EQ(a->playback, c.playback);
    const app::SheetCell* cell = a->cell(c.frame, c.direction);
    ASSERT_NE(cell, nullptr);
    // Tying the six fields compares them in one go without needing an operator== on SheetCell.
    EXPECT_EQ(std::tie(cell->x, cell->y, cell->w, cell->h, cell->offsetX, cell->offsetY),
              std::tie(c.cell.x, c.cell.y, c.cell.w, c.cell.h, c.cell.offsetX, c.cell.offsetY));
    // Frames and directions count from 0, so the count itself is the first index past the end.
    // Such an index gives null and not a neighbouring cell.
    EXPECT_EQ(a->cell(c.frames, 0), nullptr);
    EXPECT_EQ(a->cell(0, app::kDirections), nullptr);
  }
}

TEST(WindowDefs, EveryCharacterAndWeaponFileOfThePackageReads) {
  // Reads whatever files the folders hold, not a fixed list, so each file placed directly in them
  // must be a valid animation set.
  for (const char* folder : {"animations/enemies", "animations/avatar/male", "animations/avatar/female", "animations/npcs"})
    for (auto& entry : std::filesystem::directory_iterator(kArt + folder))
      EXPECT_NO_THROW(app::parseAnimationSet(app::readDefsFile(entry.path().string()), entry.path().string())) << entry.path();
}

TEST(WindowDefs, ReadsTilesetsOfThePackage) {
  app::Tileset t = app::parseTileset(app::readDefsFile(kArt + "tilesetdefs/tileset_grassland.txt"), "grassland");
  EXPECT_EQ(t.image, "images/tilesets/tileset_grassland.png");
  // Fatal, because operator[] below would quietly insert an empty tile for a missing number, and
  // the checks would then fail on zeros.
  ASSERT_TRUE(t.tiles.count(16));
  EXPECT_EQ(t.tiles[16].w, 64);
  EXPECT_EQ(t.tiles[16].offsetY, 16);
  ASSERT_TRUE(t.tiles.count(48));  // a tall tile: a tree stands far above its ground point
  EXPECT_EQ(t.tiles[48].h, 93);
  EXPECT_EQ(t.tiles[48].offsetY, 80);
  // Every tileset of the package reads.
  for (const char* f : {"tileset_cave", "tileset_dungeon", "tileset_snowplains"})
    EXPECT_NO_THROW(app::parseTileset(app::readDefsFile(kArt + "tilesetdefs/" + f + ".txt"), f)) << f;
}

TEST(WindowDefs, FrameTimingFollowsThePlaybackKind) {
  // No cells are filled in: frameAt and finishedAt work from the frame count, the duration and the
  // playback kind alone.
  app::Animation a;
  a.frames = 4;
  a.durationMs = 400;  // 100 ms a frame
  struct Case {
    app::Playback playback;
    double seconds;
    int frame;
  };
  // Times lie in the middle of a frame, away from rounding at its edges. At 0.45 s four frames
  // have passed: Looped wraps to 0, while BackForth turns to 2 without showing 3 twice, then gives
  // 1 and 0. PlayOnce stays on the last frame. A time before the start gives frame 0; a plain
  // remainder of -10 steps by 4 would be -2.
  const Case cases[] = {
      {app::Playback::Looped, 0.0, 0},   {app::Playback::Looped, 0.35, 3},   {app::Playback::Looped, 0.45, 0},
      {app::Playback::PlayOnce, 0.35, 3}, {app::Playback::PlayOnce, 9.0, 3},  {app::Playback::BackForth, 0.35, 3},
      {app::Playback::BackForth, 0.45, 2}, {app::Playback::BackForth, 0.55, 1}, {app::Playback::BackForth, 0.65, 0},
      {app::Playback::Looped, -1.0, 0},
  };
  for (const Case& c : cases) {
    a.playback = c.playback;
    EXPECT_EQ(a.frameAt(c.seconds), c.frame) << static_cast<int>(c.playback) << " at " << c.seconds;
  }
  a.playback = app::Playback::PlayOnce;
  EXPECT_FALSE(a.finishedAt(0.39));
  // The end counts as finished: 0.4 s is exactly the 400 ms duration.
  EXPECT_TRUE(a.finishedAt(0.4));
}

TEST(WindowDefs, DamagedDefinitionsNameFileLineAndFault) {
  const std::string head = "image=images/x.png\n[run]\nframes=2\nduration=200ms\ntype=looped\n";
  struct Case {
    std::string text, message;
  };
  // A fault within a line is named with its line number. One that shows only when something is
  // absent, such as a section without frame lines or a file without an image, has no line to name.
  // The sideways type is reported at its own line although that section lacks frames as well.
  const Case cases[] = {
      {head + "frame=0,0,1,2,3\n", "bad.txt:6: frame needs 8 numbers, not 5"},
      {head + "frame=0,0,1,2,x,4,5,6\n", "bad.txt:6: frame is not a whole number: \"x\""},
      {head + "frame=2,0,1,2,3,4,5,6\n", "bad.txt:6: frame 2 is past the frame count"},
      {head + "frame=0,8,1,2,3,4,5,6\n", "bad.txt:6: direction 8 is not 0 to 7"},
      {head + "frame=0,0,1,2,0,4,5,6\n", "bad.txt:6: a frame needs a place in the sheet and a size above zero"},
      {head, "[run] has no frame lines"},
      {"image=a.png\n[run]\nframe=0,0,1,1,1,1,0,0\n", "[run] has no frame count above zero"},
      {"image=a.png\n[run]\nframes=1\ntype=sideways\n", "bad.txt:4: unknown animation type \"sideways\""},
      {"image=a.png\n[run]\nframes=1\nduration=fast\n", "duration is not a whole number"},
      {"[run]\nframes=1\nframe=0,0,1,1,1,1,0,0\n", "no image= line"},
      {"image=a.png\n[run\n", "bad.txt:2: a section line needs [name]"},
      {"image=a.png\njust words\n", "bad.txt:2: expected key=value"},
      {"", "no image= line"},
  };
  for (const Case& c : cases) {
    // EXPECT_THROW would check only the type; catching the error lets the test look at its
    // message. A text that parses reaches ADD_FAILURE, and the loop still goes on to the other
    // cases.
    try {
      app::parseAnimationSet(c.text, "bad.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const app::DefsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A second line for the same tile is refused even when its numbers are the same, so neither
  // definition silently wins.
  const Case tilesets[] = {
      {"img=t.png\ntile=1,0,0,64,32,32\n", "t.txt:2: tile needs 7 numbers, not 6"},
      {"img=t.png\ntile=1,0,0,64,32,32,16\ntile=1,0,0,64,32,32,16\n", "t.txt:3: tile 1 is defined twice"},
      {"tile=1,0,0,64,32,32,16\n", "no img= line"},
      {"img=t.png\n", "no tile= lines"},
  };
  for (const Case& c : tilesets) {
    try {
      app::parseTileset(c.text, "t.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const app::DefsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read raises the same error type as a damaged one, so a caller needs one
  // handler for both.
  EXPECT_THROW(app::readDefsFile(kArt + "no/such/file.txt"), app::DefsError);
}

TEST(WindowDefs, WindowsLineEndingsAndCommentsAreNoFault) {
  // A carriage return left on a line would become part of its value, as in "1s\r" or
  // "play_once\r", and the line would be refused. The duration is given in seconds here and in ms
  // in the cases above, so both units are covered.
  auto set = app::parseAnimationSet("# a comment\r\nimage=a.png\r\n[run]\r\nframes=1\r\nduration=1s\r\ntype=play_once\r\n"
                                    "frame=0,3,1,2,3,4,5,6\r\n", "crlf.txt");
  ASSERT_NE(set.find("run"), nullptr);
  EXPECT_EQ(set.find("run")->durationMs, 1000);
  // The frame line's second number is the direction, 3, so only that one has a cell.
  EXPECT_NE(set.find("run")->cell(0, 3), nullptr);
  EXPECT_EQ(set.find("run")->cell(0, 0), nullptr);  // no line gave direction 0
}

}  // namespace
