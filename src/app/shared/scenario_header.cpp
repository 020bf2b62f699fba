// Scenario headers: read before the first scene, written at the top of a recorded play.
#include "app/shared/scenario_header.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

namespace app {

namespace {

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

// The rest of `line` after `field` and the spaces that follow it; false when it is another line.
bool fieldOf(const std::string& line, std::string_view field, std::string& rest) {
  if (line.compare(0, field.size(), field) != 0) return false;
  size_t at = line.find_first_not_of(' ', field.size());
  rest = at == std::string::npos ? "" : line.substr(at);
  return true;
}

// A key or text that a plain `KEY=VALUE` cannot carry goes in double quotes with C escapes.
std::string escaped(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  return out + '"';
}

// Reads an escaped text from s[at] (its opening quote); sets `at` past the closing one.
bool unescape(const std::string& s, size_t& at, std::string& out) {
  if (at >= s.size() || s[at] != '"') return false;
  for (++at; at < s.size(); ++at) {
    char c = s[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at >= s.size()) return false;
    switch (s[at]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        unsigned v = 0;
        if (at + 2 >= s.size() || std::sscanf(s.substr(at + 1, 2).c_str(), "%2x", &v) != 1) return false;
        out += static_cast<char>(v);
        at += 2;
        break;
      }
      default: out += s[at];
    }
  }
  return false;
}

bool plainKey(const std::string& key) {
  return !key.empty() && key.find_first_of("=\"\\# \t\r\n") == std::string::npos;
}

// KEY=VALUE of a `# pref:` line; the quoted form ("KEY"=VALUE, a text value quoted the same way)
// carries any key and text.
std::optional<std::pair<std::string, PrefValue>> prefLine(const std::string& kv) {
  if (kv.empty() || kv[0] != '"') {
    auto eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    auto v = parsePrefValue(kv.substr(eq + 1));
    if (!v) return std::nullopt;
    return std::pair(kv.substr(0, eq), *v);
  }
  size_t at = 0;
  std::string key;
  if (!unescape(kv, at, key) || at >= kv.size() || kv[at] != '=') return std::nullopt;
  ++at;
  if (at < kv.size() && kv[at] == '"') {
    PrefValue text;
    text.kind = PrefValue::Kind::Text;
    if (!unescape(kv, at, text.s) || at != kv.size()) return std::nullopt;
    return std::pair(key, text);
  }
  auto v = parsePrefValue(kv.substr(at));
  if (!v) return std::nullopt;
  return std::pair(key, *v);
}

}  // namespace

bool windowSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  auto [wEnd, wErr] = std::from_chars(text.data(), text.data() + x, w);
  auto [hEnd, hErr] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (wErr != std::errc() || hErr != std::errc() || wEnd != text.data() + x || hEnd != text.data() + text.size() ||
      w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow)
    return false;
  width = w, height = h;
  return true;
}

ScenarioHeader readScenarioHeader(std::istream& in, std::vector<std::string>& problems) {
  // Read by hand, not by regular expression: a header line can be as long as a stored name.
  ScenarioHeader h;
  std::string line, rest;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isBlank(line)) continue;
    if (line[0] != '#') break;  // the header ends where the commands begin
    std::string where = "line " + std::to_string(n) + ": ";
    if (fieldOf(line, "# scene:", rest)) {
      size_t end = rest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
      if (end != 0 && !rest.empty()) h.scene = rest.substr(0, end), h.sceneLine = n;
    } else if (fieldOf(line, "# seed:", rest)) {
      unsigned long long s = 0;
      auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), s);
      if (ec == std::errc() && end == rest.data() + rest.size() && !rest.empty() && s <= 0xffffffffULL)
        h.seed = static_cast<unsigned>(s);
      else
        problems.push_back(where + "# seed: not a seed: " + rest.substr(0, 80));
    } else if (fieldOf(line, "# window:", rest)) {
      if (!windowSize(rest, h.width, h.height)) problems.push_back(where + "# window: expected WIDTHxHEIGHT, each from " +
                                                                   std::to_string(kMinWindow) + " to " +
                                                                   std::to_string(kMaxWindow) + ": " + rest.substr(0, 80));
    } else if (fieldOf(line, "# pref:", rest) && !rest.empty()) {
      if (auto kv = prefLine(rest)) h.prefs.push_back(std::move(*kv));
      else problems.push_back(where + "# pref: " + rest.substr(0, 80) + (rest.size() > 80 ? "...: " : ": ") +
                              "expected KEY=VALUE, " + kPrefValueForms);
    }
  }
  return h;
}

std::string headerText(const ScenarioHeader& h) {
  std::ostringstream out;
  if (!h.scene.empty()) out << "# scene: " << h.scene << '\n';
  if (h.seed) out << "# seed: " << *h.seed << '\n';
  if (h.width > 0 && h.height > 0) out << "# window: " << h.width << 'x' << h.height << '\n';
  for (const auto& [key, value] : h.prefs) {
    bool text = value.kind == PrefValue::Kind::Text;
    if (plainKey(key) && !(text && value.s.find_first_of("\r\n") != std::string::npos))
      out << "# pref: " << key << '=' << prefText(value) << '\n';
    else
      out << "# pref: " << escaped(key) << '=' << (text ? escaped(value.s) : prefText(value)) << '\n';
  }
  return out.str();
}

std::vector<std::pair<std::string, PrefValue>> profileOf(const eng::PrefsStore& store) {
  std::vector<std::pair<std::string, PrefValue>> out;
  for (const auto& [key, type, text] : store.dump()) {
    PrefValue v;
    if (type == "int") v.i = store.getInt(key);
    else if (type == "float") v.kind = PrefValue::Kind::Float, v.f = floatOf(text);
    else v.kind = PrefValue::Kind::Text, v.s = store.getString(key);
    out.emplace_back(key, v);
  }
  return out;
}

float floatOf(const std::string& stored) {
  // The stored value itself, not the getter's, which reads a value that is not finite as its default.
  if (stored == "nan") return std::nanf("");
  return std::strtof(stored.c_str(), nullptr);
}

std::string exactFloat(float f) {
  if (std::isnan(f)) return "nan";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);  // the shortest text that reads back as f
  return std::string(buf, res.ptr);
}

std::string prefText(const PrefValue& v, bool quoted) {
  switch (v.kind) {
    case PrefValue::Kind::Int: return std::to_string(v.i);
    case PrefValue::Kind::Float: {
      std::string s = exactFloat(v.f);
      if (std::isfinite(v.f) && s.find('.') == std::string::npos) {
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
