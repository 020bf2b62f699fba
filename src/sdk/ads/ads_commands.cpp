// Scenario commands for the simulated ad inventory.
#include "sdk/ads/ads_commands.h"

#include <cmath>
#include <map>

#include "engine/world.h"
#include "sdk/ads/ad_inventory.h"

namespace sdk {

namespace {

// Turns the words of one "ads" line into a change on the world's AdInventory. runAdsCommand puts
// the usage text in why before it checks anything, so a bare return false already carries a
// message, and why is cleared only on success. The second word picks the setting and the third its
// value, which is looked up in a table or parsed before any setter is called. A refused line
// therefore leaves the inventory's settings as they were.
const std::string kUsage = std::string("expected: ") + kAdsUsage;

// Any other word leaves out untouched and gives false, so "ads click maybe" falls through to the
// usage error.
bool yesNo(const std::string& w, bool& out) {
  if (w == "yes") out = true;
  else if (w == "no") out = false;
  else return false;
  return true;
}

std::string unquote(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

}  // namespace

bool runAdsCommand(eng::World world, const std::vector<std::string>& words, std::string& why) {
  static const std::map<std::string, Network> networks{
      {"A", Network::A}, {"B", Network::B}, {"C", Network::C}, {"D", Network::D}};
  static const std::map<std::string, AdFill> fills{
      {"loaded", AdFill::Loaded}, {"empty", AdFill::Empty}, {"fails", AdFill::Fails}};
  static const std::map<std::string, VideoEnd> ends{{"finished", VideoEnd::Finished},
                                                    {"skipped", VideoEnd::Skipped},
                                                    {"failed", VideoEnd::Failed},
                                                    {"destroyed", VideoEnd::Destroyed}};
  why = kUsage;
  if (words.size() < 3 || words[0] != "ads") return false;
  AdInventory& inv = AdInventory::of(world);
  const std::string& what = words[1];
  const std::string& arg = words[2];
  // The one four-word form comes before the three-word check. With its text left out, "ads D
  // event" goes on to the networks table, where "event" is no fill, and gets the usage error.
  if (words.size() == 4 && what == "D" && arg == "event") {
    std::string text = unquote(words[3]);
    inv.post([inv = &inv, text] { inv->sendNetworkDEvent(text); });
    why.clear();
    return true;
  }
  if (words.size() != 3) return false;
  bool flag = false;
  if (auto n = networks.find(what); n != networks.end()) {
    auto f = fills.find(arg);
    if (f == fills.end()) return false;
    inv.setFill(n->second, f->second);
  } else if (what == "next") {
    auto e = ends.find(arg);
    if (e == ends.end()) return false;
    inv.setNextEnd(e->second);
  } else if (what == "length") {
    float seconds = 0;
    try {
      size_t used = 0;
      // stof stops at the first character it can't use: "5x" gives 5 with used 1 against a size of
      // 2, so it is refused. It throws on "abc" or "1e99".
      seconds = std::stof(arg, &used);
      if (used != arg.size()) return false;
    } catch (...) {
      return false;
    }
    // stof also reads "inf" and "nan", and nan <= 0 is false, so the finite test has to stand
    // beside the sign test.
    if (!std::isfinite(seconds) || seconds <= 0) {
      why = "ads length: expected a positive number of seconds, got " + arg;
      return false;
    }
    inv.setVideoLength(seconds);
  } else if (what == "validated" && yesNo(arg, flag)) {
    inv.setServerValidates(flag);
  } else if (what == "click" && yesNo(arg, flag)) {
    inv.setClickThrough(flag);
  } else {
    return false;
  }
  why.clear();
  return true;
}

}  // namespace sdk
