// Opening addresses from the window: only web addresses, one argument, no shell, no zombie left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/shared/open_address.h"
#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks app::openAddress by handing it a small shell script as the opener and reading back what
// that script wrote. The fixture makes the script in a fresh folder, and argsSeen waits for its
// "args" file, since the opener runs as a process of its own. Refusals and start failures are
// checked through the return value and the log. Zombies are counted from /proc, so the tests need
// Linux.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Children of this process that have ended and not been reaped.
int zombieChildren() {
  int n = 0;
  for (auto& e : fs::directory_iterator("/proc")) {
    std::string stat = slurp(e.path() / "stat");
    // The command name stands in parentheses and may itself hold spaces or ")", so the fields are
    // counted from the last one. From "812 (a) b) Z 800" the rest is "Z 800": state Z, parent 800.
    auto close = stat.rfind(')');
    // Entries of /proc that are no process, or whose process has just gone, read as empty text and
    // are passed over.
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    n += state == 'Z' && ppid == ::getpid();
  }
  return n;
}

class OpenAddress : public ::testing::Test {
 protected:
  OpenAddress() : dir_(test_support::freshDir("open-address")) {
    // A stand-in opener that writes how many arguments it got and each one on a line.
    opener_ = dir_ / "opener";
    // The script writes to args.tmp and then renames it, so argsSeen can't read a half-written
    // file. The first line is the argument count. The temporary stream closes at the end of the
    // statement, before the script can be run.
    std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir_ / "args.tmp").string()
                           << "\"\nmv \"" << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string() << "\"\n";
    ::chmod(opener_.c_str(), 0755);
  }
  ~OpenAddress() override { fs::remove_all(dir_); }

  // What the opener was given, once it has run (empty if it never ran within a few seconds).
  std::string argsSeen(int waitMs = 5000) {
    // With the default of 5000 this looks up to 500 times, 10 ms apart. A file that never came
    // reads as empty text.
    for (int t = 0; t < waitMs && !fs::exists(dir_ / "args"); t += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return slurp(dir_ / "args");
  }

  fs::path dir_, opener_;
  eng::Log log_;
};

TEST_F(OpenAddress, AWebAddressReachesTheOpenerAsOneArgumentAndTheOpenerIsReaped) {
  const std::string address = "https://example.com/store/apps/details?id=a;b&c=$(touch x) 'q'";
  EXPECT_FALSE(app::isWebAddress(address)) << "raw spaces are no part of an address";
  // Only the spaces are escaped. The characters a shell would act on stay in, so the exact match
  // below fails if one ever handles the address.
  const std::string escaped = "https://example.com/store/apps/details?id=a;b&c=$(touch%20x)%20'q'|`id`";
  ASSERT_TRUE(app::openAddress(escaped, log_, opener_.string()));
  EXPECT_EQ(argsSeen(), "1\n" + escaped + "\n") << "one argument, exactly as given: no shell saw it";
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  int zombies = 1;
  // The script renames its file before it exits, so the opener may still be running or not yet
  // reaped when "args" appears.
  for (int t = 0; t < 5000 && (zombies = zombieChildren()) > 0; t += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(zombies, 0);
  EXPECT_TRUE(log_.contains("opening " + escaped));
}

TEST_F(OpenAddress, TheOpenerInheritsNoneOfTheGamesFiles) {
  // A file the game holds open without close-on-exec, as a library's fopen does.
  int opened = ::open((dir_ / "held").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(opened, 0);
  constexpr int kHeld = 57;
  // dup2 leaves close-on-exec off on the copy, so a plain fork and exec would pass descriptor 57
  // on. The fixed number is what the test looks for in the child's list.
  ASSERT_EQ(::dup2(opened, kHeld), kHeld);
  ::close(opened);
  // Rewriting the file keeps the mode set by the fixture. $$ is the script's own process, so the
  // list shows what the opener was given and not what ls opened.
  std::ofstream(opener_) << "#!/bin/sh\nls /proc/$$/fd > \"" << (dir_ / "fds.tmp").string() << "\"\nmv \""
                         << (dir_ / "fds.tmp").string() << "\" \"" << (dir_ / "args").string() << "\"\n";
  ASSERT_TRUE(app::openAddress("https://example.com/", log_, opener_.string()));
  std::string fds = argsSeen();
  ::close(kHeld);
  std::istringstream lines(fds);
  std::vector<int> listed;
  for (int fd; lines >> fd;) listed.push_back(fd);
  // Without this, an opener that never ran would give an empty list and pass the count below.
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(std::count(listed.begin(), listed.end(), kHeld), 0) << fds;
}

TEST_F(OpenAddress, AnythingButAnHttpOrHttpsAddressIsLoggedAndRefused) {
  for (std::string bad : {"", "file:///etc/passwd", "ftp://example.com/x", "javascript:alert(1)", "-version",
                          "--help", "https://", "https:///path", "http:/example.com", "example.com",
                          "https://example.com/a b", "https://example.com/\nx", "https://example.com/\x7f"}) {
    SCOPED_TRACE(bad);
    // Cleared each time so that every address has to log its own refusal.
    log_.clear();
    EXPECT_FALSE(app::openAddress(bad, log_, opener_.string()));
    EXPECT_TRUE(log_.contains("is not an http or https address"));
  }
  // One look after the loop covers all the refused addresses. The wait is short because it runs to
  // its end whenever the test passes.
  EXPECT_EQ(argsSeen(200), "") << "the opener never ran";
  // The scheme may be in capitals, and neither a path nor the lack of a port is required.
  for (std::string good : {"http://example.com", "HTTPS://Example.com/Store?id=1", "https://example.com:8080/"})
    EXPECT_TRUE(app::isWebAddress(good)) << good;
}

TEST_F(OpenAddress, AnOpenerThatCannotStartIsLogged) {
  // The missing program must show up in openAddress's own result, not just in a child that ends
  // unseen.
  EXPECT_FALSE(app::openAddress("https://example.com/", log_, (dir_ / "no-such-opener").string()));
  EXPECT_TRUE(log_.contains("cannot start"));
}

}  // namespace
