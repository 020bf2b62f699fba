// Scenario headers: read before the first scene, written at the top of a recorded play.
#include "app/shared/scenario_header.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace app {

namespace {

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

ScenarioHeader readScenarioHeader(std::istream& in, std::vector<std::string>& problems) {
  // The same forms as the scenario tests' harness matches.
  static const std::regex scene("^# scene: *([A-Za-z0-9_]+)"), seed("^# seed: *(.*)$"), pref("^# pref: *([^ ].*)$");
  ScenarioHeader h;
  std::string line;
  std::smatch m;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isBlank(line)) continue;
    if (line[0] != '#') break;  // the header ends where the commands begin
    std::string where = "line " + std::to_string(n) + ": ";
    if (std::regex_search(line, m, scene)) {
      h.scene = m[1];
    } else if (std::regex_search(line, m, seed)) {
      std::string v = m[1];
      try {
        size_t used = 0;
        long long s = std::stoll(v, &used);
        if (used != v.size() || s < 0 || s > 0xffffffffLL) throw std::out_of_range(v);
        h.seed = static_cast<unsigned>(s);
      } catch (const std::exception&) {
        problems.push_back(where + "# seed: not a seed: " + v);
      }
    } else if (std::regex_search(line, m, pref)) {
      std::string kv = m[1];
      auto eq = kv.find('=');
      auto v = eq == std::string::npos || eq == 0 ? std::nullopt : parsePrefValue(kv.substr(eq + 1));
      if (v) h.prefs.emplace_back(kv.substr(0, eq), *v);
      else problems.push_back(where + "# pref: " + kv + ": expected KEY=VALUE, " + kPrefValueForms);
    }
  }
  return h;
}

std::string headerText(const ScenarioHeader& h) {
  std::ostringstream out;
  if (!h.scene.empty()) out << "# scene: " << h.scene << '\n';
  if (h.seed) out << "# seed: " << *h.seed << '\n';
  for (const auto& [key, value] : h.prefs) {
    if (value.kind == PrefValue::Kind::Text && value.s.find_first_of("\r\n") != std::string::npos)
      out << "# (the profile's " << key << " holds a line break, which a header cannot carry)\n";
    else
      out << "# pref: " << key << '=' << prefText(value) << '\n';
  }
  return out.str();
}

std::vector<std::pair<std::string, PrefValue>> profileOf(const eng::PrefsStore& store) {
  std::vector<std::pair<std::string, PrefValue>> out;
  for (const auto& [key, type, text] : store.dump()) {
    PrefValue v;
    if (type == "int") v.i = store.getInt(key);
    else if (type == "float") v.kind = PrefValue::Kind::Float, v.f = store.getFloat(key);
    else v.kind = PrefValue::Kind::Text, v.s = store.getString(key);
    out.emplace_back(key, v);
  }
  return out;
}

std::string exactFloat(float f) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::stof(buf) == f) break;
  }
  return buf;
}

std::string prefText(const PrefValue& v, bool quoted) {
  switch (v.kind) {
    case PrefValue::Kind::Int: return std::to_string(v.i);
    case PrefValue::Kind::Float: {
      std::string s = exactFloat(v.f);
      if (s.find('.') == std::string::npos) {
        auto e = s.find('e');
        s.insert(e == std::string::npos ? s.size() : e, ".0");  // a float is written with a point
      }
      return s;
    }
    case PrefValue::Kind::Text: break;
  }
  if (!quoted) return '"' + v.s + '"';
  std::string out = "\"";
  for (char c : v.s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace app
