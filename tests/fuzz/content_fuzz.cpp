// Mutated content against the real game: every content file, every kind of damage. Each mutant must
// be refused with a message naming its file, or play; it must never crash or hang.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "support/fresh_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

const fs::path kContent = WARRIOR_CONTENT_DIR;
// Each kind of damage gets every file once, then more mutants while this much time remains.
constexpr std::chrono::seconds kBudgetPerKind{4};
// A mutant that plays longer than this has hung (the sanitizer build is many times slower).
constexpr int kHangSeconds = 60;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> contentFiles() {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(kContent))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(fs::relative(e.path(), kContent).string());
  std::sort(out.begin(), out.end());
  return out;
}

// Every value of the document, by JSON pointer, for structural mutations.
void pointers(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  out.push_back(at);
  if (j.is_object())
    for (auto& [k, v] : j.items()) pointers(v, at / k, out);
  else if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) pointers(j[i], at / i, out);
}

using Rng = std::mt19937;
size_t pick(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// Picks a value of the document that `want` accepts; null pointer when there is none.
std::optional<json::json_pointer> pickValue(const json& doc, Rng& rng, const std::function<bool(const json&)>& want) {
  std::vector<json::json_pointer> all, fit;
  pointers(doc, json::json_pointer(), all);
  for (auto& p : all)
    if (want(doc.at(p))) fit.push_back(p);
  if (fit.empty()) return std::nullopt;
  return fit[pick(rng, fit.size())];
}

// A member of some non-empty object of the document: the object's place and the member.
std::optional<std::pair<json::json_pointer, json::iterator>> pickMember(json& doc, Rng& rng) {
  auto at = pickValue(doc, rng, [](const json& v) { return v.is_object() && !v.empty(); });
  if (!at) return std::nullopt;
  json& o = doc[*at];
  return std::make_pair(*at, std::next(o.begin(), static_cast<long>(pick(rng, o.size()))));
}

// A placeholder text in the document, replaced in the dumped text by what JSON values cannot hold.
const std::string kRaw = "\x01raw\x01";
std::string withRaw(json doc, const json::json_pointer& at, const std::string& raw) {
  doc[at] = kRaw;
  std::string text = doc.dump();
  size_t p = text.find(json(kRaw).dump());
  return text.replace(p, json(kRaw).dump().size(), raw);
}

struct Kind {
  const char* name;
  // The mutated text of `text`, or nothing when this kind does not apply to the file.
  std::function<std::optional<std::string>(const std::string& text, Rng& rng)> mutate;
};

std::optional<std::string> structural(const std::string& text, Rng& rng,
                                      const std::function<std::optional<std::string>(json&, Rng&)>& fn) {
  json doc = json::parse(text);
  return fn(doc, rng);
}

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"Truncation", [](const std::string& t, Rng& rng) -> std::optional<std::string> { return t.substr(0, pick(rng, t.size())); }},
      {"ByteFlips",
       [](const std::string& t, Rng& rng) -> std::optional<std::string> {
         std::string out = t;
         for (size_t n = 1 + pick(rng, 4); n > 0; --n) out[pick(rng, out.size())] ^= static_cast<char>(1 << pick(rng, 8));
         return out;
       }},
      {"DeletedKey",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto it = pickMember(doc, r);
           if (!it) return std::nullopt;
           doc[it->first].erase(it->second.key());
           return doc.dump();
         });
       }},
      {"DuplicatedKey",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto it = pickMember(doc, r);
           if (!it) return std::nullopt;
           std::string pair = json(it->second.key()).dump() + ":" + it->second.value().dump();
           // The same key again, with another value of the same kind where there is one.
           std::string again = json(it->second.key()).dump() + ":" + (it->second.value().is_number() ? "12345" : it->second.value().dump());
           std::string text = doc.dump();
           return text.replace(text.find(pair), pair.size(), pair + "," + again);
         });
       }},
      {"SwappedType",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto at = pickValue(doc, r, [](const json&) { return true; });
           if (!at || at->empty()) return std::nullopt;
           const json others[] = {json("text"), json(7), json(2.5), json(true), json(nullptr), json::array({1, 2}),
                                  json::object({{"k", 1}})};
           json v;
           do v = others[pick(r, std::size(others))];
           while (v.type() == doc[*at].type());
           doc[*at] = v;
           return doc.dump();
         });
       }},
      {"HugeNumber",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto at = pickValue(doc, r, [](const json& v) { return v.is_number(); });
           if (!at) return std::nullopt;
           const char* huge[] = {"1e999", "-1e999", "1e300", "-3.5e38", "2147483647", "-2147483648", "2147483648",
                                 "9223372036854775807", "18446744073709551615", "1e-400"};
           return withRaw(doc, *at, huge[pick(r, std::size(huge))]);
         });
       }},
      {"DeepNesting",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto at = pickValue(doc, r, [](const json&) { return true; });
           if (!at || at->empty()) return std::nullopt;
           size_t depth = pick(r, 2) ? 200000 : 150;
           std::string deep;
           if (pick(r, 2)) {
             deep = std::string(depth, '[') + std::string(depth, ']');
           } else {
             for (size_t i = 0; i < depth; ++i) deep += "{\"name\": \"N\", \"children\": [";
             for (size_t i = 0; i < depth; ++i) deep += "]}";
           }
           return withRaw(doc, *at, deep);
         });
       }},
      {"LongString",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto at = pickValue(doc, r, [](const json& v) { return v.is_string(); });
           if (!at) return std::nullopt;
           const char* pieces[] = {"x", "\xc3\xa9", "/", ".", "%", " "};
           std::string piece = pieces[pick(r, std::size(pieces))], text;
           for (size_t n = size_t{1} << (10 + pick(r, 11)); text.size() < n;) text += piece;
           doc[*at] = text;
           return doc.dump();
         });
       }},
      {"UnknownTypeOrId",
       [](const std::string& t, Rng& rng) {
         return structural(t, rng, [](json& doc, Rng& r) -> std::optional<std::string> {
           auto at = pickValue(doc, r, [](const json& v) { return v.is_string() || v.is_number_integer(); });
           if (!at) return std::nullopt;
           json& v = doc[*at];
           const char* texts[] = {"NoSuchType", "templates/nope.json", "data/nope.json", "NoSuchMethod", "", "../x"};
           if (v.is_string()) v = texts[pick(r, std::size(texts))];
           else v = pick(r, 2) ? 987654 : -1;
           return doc.dump();
         });
       }},
  };
  return all;
}

// The scenes whose load reads `file`: a scene itself, or every scene that names it, directly or
// through a template or data file; the clip list and the build list reach every scene.
std::vector<std::string> scenesReading(const std::string& file, const std::vector<std::string>& files) {
  std::vector<std::string> scenes;
  for (auto& f : files)
    if (f.starts_with("scenes/") && f != "scenes/build.json") scenes.push_back(f.substr(7, f.size() - 12));
  if (file.starts_with("scenes/") && file != "scenes/build.json") return {file.substr(7, file.size() - 12)};
  if (file == "sounds/clips.json" || file == "scenes/build.json") return scenes;
  std::set<std::string> reach = {file};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& f : files)
      if (!reach.count(f))
        for (auto& r : std::set<std::string>(reach))
          if (readText(kContent / f).find("\"" + r + "\"") != std::string::npos) grew = reach.insert(f).second || grew;
  }
  std::vector<std::string> out;
  for (auto& s : scenes)
    if (reach.count("scenes/" + s + ".json")) out.push_back(s);
  return out;
}

struct Outcome {
  bool exited = false;
  int code = -1;
  std::string log, err;
};

// Plays the game headless on `content` for a few seconds of game time, from `scene` (or the start).
Outcome play(const fs::path& content, const fs::path& work, const std::string& scene) {
  fs::path logFile = work / "game.log", errFile = work / "stderr";
  std::vector<std::string> args = {WARRIOR_BINARY, "--headless", "--content", content.string(), "--data-dir",
                                   (work / "data").string(), "--frames", "150", "--log", logFile.string()};
  if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
  pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* e = std::freopen(errFile.c_str(), "w", stderr);
    FILE* o = std::freopen("/dev/null", "w", stdout);
    (void)e, (void)o;
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome r;
  int status = 0;
  auto deadline = Clock::now() + std::chrono::seconds(kHangSeconds);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.err = "hung: killed after " + std::to_string(kHangSeconds) + " s";
      return r;
    }
    ::usleep(2000);
  }
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
  r.log = readText(logFile);
  r.err = readText(errFile);
  return r;
}

// Why the run is not acceptable for a mutant of `file`, or empty: it played without an error, or
// every way it was refused or complained names the file.
std::string verdict(const Outcome& r, const std::string& file) {
  if (!r.err.empty() && r.err.starts_with("hung")) return r.err;
  if (!r.exited) return "crashed with signal " + std::to_string(-r.code) + "\n" + r.err;
  if (r.code != 0 && r.code != 2) return "exit " + std::to_string(r.code) + "\n" + r.err;
  // A content error names a content file; other errors are the game's own reports while it plays
  // on (an ad network without a key, say).
  std::istringstream lines(r.log);
  bool named = false, contentError = false;
  std::string unnamed;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("[error]") || line.find(".json") == std::string::npos) continue;
    contentError = true;
    if (line.find(file) != std::string::npos) named = true;
    else if (unnamed.empty()) unnamed = line.substr(0, 300);
  }
  if (r.code == 2 && !named) return "refused to start without naming " + file + "\n" + r.log.substr(0, 600) + r.err;
  if (contentError && !named) return "a content error that does not name " + file + ": " + unnamed;
  return {};
}

class ContentFuzz : public ::testing::TestWithParam<size_t> {};

TEST_P(ContentFuzz, EveryMutantIsRefusedNamingItsFileOrPlays) {
  const Kind& kind = kinds()[GetParam()];
  const auto files = contentFiles();
  ASSERT_FALSE(files.empty());
  const fs::path root = test_support::freshDir(std::string("content-fuzz-") + kind.name);
  const auto start = Clock::now();
  int mutants = 0, refused = 0;
  for (unsigned round = 0; round == 0 || Clock::now() - start < kBudgetPerKind; ++round) {
    for (const auto& file : files) {
      if (round > 0 && Clock::now() - start >= kBudgetPerKind) break;
      Rng rng(std::hash<std::string>{}(file) ^ (round * 7919u) ^ static_cast<unsigned>(GetParam()));
      const std::string original = readText(kContent / file);
      std::optional<std::string> mutant = kind.mutate(original, rng);
      if (!mutant || *mutant == original) continue;
      const fs::path work = root / std::to_string(mutants++);
      const fs::path content = work / "content";
      fs::create_directories(work / "data");
      fs::copy(kContent, content, fs::copy_options::recursive);
      std::ofstream(content / file, std::ios::binary) << *mutant;
      bool bad = false;
      for (const auto& scene : scenesReading(file, files)) {
        fs::remove_all(work / "data");
        Outcome r = play(content, work, file == "scenes/build.json" ? "" : scene);
        std::string why = verdict(r, file);
        if (r.log.find(".json") != std::string::npos && r.log.find("[error]") != std::string::npos) ++refused;
        if (!why.empty()) {
          ADD_FAILURE() << kind.name << " of " << file << " (round " << round << ", scene " << scene
                        << "): " << why << "\nmutant kept in " << work;
          bad = true;
          break;
        }
        if (file == "scenes/build.json") break;
      }
      if (!bad) fs::remove_all(work);
    }
  }
  std::cout << kind.name << ": " << mutants << " mutants, " << refused << " runs refused or logged an error\n";
  if (!HasFailure()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentFuzz, ::testing::Range<size_t>(0, 9),
                         [](const auto& info) { return std::string(kinds()[info.param].name); });

}  // namespace
