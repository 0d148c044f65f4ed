/*
 * Reads tab-separated manifest files into rows and refuses the first one that breaks a rule.
 * loadManifest splits each line, fills a Row and passes it to the check function for its kind;
 * these return an empty string for a good row and the complaint otherwise. Once all files are in,
 * a second pass checks the references between rows. Later stages lean on this: they look up
 * pictures and parse points without testing the result, so a rule loosened here must be matched
 * there.
 */
#include "manifest.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "art_registry.h"
#include "particles.h"
#include "pictures.h"
#include "sounds.h"

namespace assetgen {
namespace {

// The size test comes first because the subtraction would wrap around for a string shorter than
// `tail`.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A name becomes a file name in the resources folder: no folders, no hidden files, no control bytes.
std::string badName(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name[0] == '.') return "name starts with '.'";
  // The unsigned type matters: with a signed char, the bytes of UTF-8 letters would be negative,
  // fall below 0x20 and be refused as control characters.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return "name contains a path separator";
    if (c < 0x20 || c == 0x7f) return "name contains a control character";
  }
  return "";
}

// Leaves `k` untouched when the word is unknown; the match is exact, so "Picture" is refused.
bool parseKind(const std::string& s, Kind& k) {
  static const std::map<std::string, Kind> kinds = {{"picture", Kind::Picture},
                                                    {"sound", Kind::Sound},
                                                    {"music", Kind::Music},
                                                    {"particle", Kind::Particle},
                                                    {"shape", Kind::Shape}};
  auto it = kinds.find(s);
  if (it == kinds.end()) return false;
  k = it->second;
  return true;
}

// An absent key passes, since numeric fields are optional. Both limits are allowed values, and
// fractions pass even for keys that are later used as whole numbers.
std::string checkNumber(const Row& r, const std::string& key, double lo, double hi) {
  if (!r.has(key)) return "";
  double v;
  if (!parseNumber(r.get(key), v)) return key + " is not a number: '" + r.get(key) + "'";
  if (v < lo || v > hi) return key + " out of range";
  return "";
}

// Catches misspelt keys, which would otherwise be ignored silently and leave a default in force.
std::string checkKeys(const Row& r, const std::set<std::string>& allowed) {
  for (const auto& kv : r.fields)
    if (!allowed.count(kv.first)) return "unknown key '" + kv.first + "'";
  return "";
}

std::string checkPicture(const Row& r) {
  std::string e = checkKeys(r, {"size", "shape", "draw", "shown", "fill", "fill2", "line", "label", "frame",
                                "frames", "anim", "alpha", "poly", "touch"});
  if (!e.empty()) return e;
  if (!endsWith(r.name, ".png")) return "a picture name must end in .png";
  int w, h;
  if (!parseSize(r.get("size"), w, h)) return "size must be WxH (1..4096), got '" + r.get("size") + "'";
  // Comparing the two flags for equality refuses both cases at once: neither key given, and both
  // given.
  if (r.has("shape") == r.has("draw")) return "a picture needs exactly one of shape= and draw=";
  if (r.has("shape") && !isKnownShape(r.get("shape"))) return "unknown shape '" + r.get("shape") + "'";
  // Stays null for shape= rows, so the label test below refuses a label on them as well.
  const art::Drawer* drawer = r.has("draw") ? art::findDrawer(r.get("draw")) : nullptr;
  if (r.has("draw") && !drawer) return "unknown drawer '" + r.get("draw") + "'";
  // Children who cannot read yet: words only where a picture is a name (the game's, a language's).
  if (r.has("label") && !(drawer && drawer->words))
    return "label= only on the splash and the language buttons: pictures carry no words";
  // get() gives an empty string for a missing key, so an absent label and an empty one are refused
  // alike.
  if (drawer && drawer->words && r.get("label").empty()) return "this drawer draws the row's label=, which is missing";
  double sx, sy;
  if (r.has("shown") && !parseShown(r.get("shown"), sx, sy)) return "shown must be S or SXxSY (0.05..20)";
  for (const char* key : {"fill", "fill2", "line"}) {
    double rgb[3];
    if (r.has(key) && !parseColour(r.get(key), rgb)) return std::string(key) + " must be #RRGGBB";
  }
  // The shapes "none" and "soft" may go without a fill; any other shape needs one.
  if (r.has("shape") && r.get("shape") != "none" && r.get("shape") != "soft" && !r.has("fill"))
    return "picture without fill";
  for (const char* key : {"frame", "frames"}) {
    e = checkNumber(r, key, 1, 100);
    if (!e.empty()) return e;
  }
  if (r.has("frame") != r.has("frames")) return "frame and frames go together";
  // Both are known to be numbers from 1 to 100 here, so atoi is enough. Frame 3 of 2 is refused,
  // frame 2 of 2 is the last one allowed.
  if (r.has("frame") && std::atoi(r.get("frame").c_str()) > std::atoi(r.get("frames").c_str()))
    return "frame is past frames";
  if (r.has("anim") && !r.has("shape")) return "anim= is for shape= rows; a drawer animates its own frames";
  if (r.has("anim") && !isKnownAnim(r.get("anim"))) return "unknown anim '" + r.get("anim") + "'";
  e = checkNumber(r, "alpha", 0, 1);
  if (!e.empty()) return e;
  if (r.has("touch") && r.get("touch") != "1") return "touch= is 1 (a picture a child taps or takes) or absent";
  // For a draw= row get("shape") is empty, so poly= is refused there too by the branch below.
  if (r.get("shape") == "poly") {
    std::vector<std::pair<double, double>> pts;
    if (!parsePoints(r.get("poly"), pts) || pts.size() < 3) return "poly must be at least 3 points 'x,y x,y ...'";
  } else if (r.has("poly")) {
    return "poly is only for shape=poly";
  }
  return "";
}

std::string checkSound(const Row& r) {
  std::string e = checkKeys(r, {"say", "fx", "voice", "pitch", "len", "loop"});
  if (!e.empty()) return e;
  // Music must have fx=, and the exactly-one rule further down then rules out say= for it.
  if (r.kind == Kind::Music) {
    if (!endsWith(r.name, ".mp3")) return "the music must be an .mp3";
    if (!r.has("fx")) return "music without fx";
  } else if (!endsWith(r.name, ".mp3") && !endsWith(r.name, ".ogg") && !endsWith(r.name, ".m4a")) {
    return "a sound name must end in .mp3, .ogg or .m4a";
  }
  if (r.has("say") == r.has("fx")) return "a sound needs exactly one of say= and fx=";
  if (r.has("say") && r.get("say").empty()) return "say= is empty";
  if (r.has("fx") && !isKnownEffect(r.get("fx"))) return "unknown fx '" + r.get("fx") + "'";
  if (r.has("loop") && r.get("loop") != "0" && r.get("loop") != "1") return "loop must be 0 or 1";
  // An explicit loop=0 on a spoken sound is refused as well, since the test is for the key and not
  // its value.
  if (r.has("loop") && !r.has("fx")) return "only effects loop";
  e = checkNumber(r, "pitch", 0, 99);
  if (!e.empty()) return e;
  return checkNumber(r, "len", 0.05, 30);
}

std::string checkParticle(const Row& r) {
  if (!endsWith(r.name, ".plist")) return "a particle name must end in .plist";
  if (!r.has("preset")) return "particle without preset";
  if (!isKnownParticlePreset(r.get("preset"))) return "unknown preset '" + r.get("preset") + "'";
  if (!r.has("texture")) return "particle without texture";
  // The allowed keys come from isParticleKey rather than a list here; preset, texture and the two
  // colours are handled first because their values are not numbers.
  for (const auto& kv : r.fields) {
    if (kv.first == "preset" || kv.first == "texture") continue;
    if (kv.first == "color" || kv.first == "color2") {
      double rgb[3];
      if (!parseColour(kv.second, rgb)) return kv.first + " must be #RRGGBB";
      continue;
    }
    if (!isParticleKey(kv.first)) return "unknown key '" + kv.first + "'";
    double v;
    if (!parseNumber(kv.second, v)) return kv.first + " is not a number: '" + kv.second + "'";
  }
  return "";
}

std::string checkShape(const Row& r) {
  std::string e = checkKeys(r, {"body", "outline", "poly", "scale", "density", "friction", "restitution",
                                "category", "mask", "group", "sensor", "anchor"});
  if (!e.empty()) return e;
  if (!endsWith(r.name, ".plist")) return "a shape name must end in .plist";
  if (!r.has("body") || r.get("body").empty()) return "shape without body";
  if (r.has("outline") == r.has("poly")) return "a shape needs exactly one of outline= and poly=";
  if (r.has("poly")) {
    // An empty piece, as in "0,0 4,0 4,4|", has no points and is refused. bodyPolygons parses the
    // same text again and relies on this check.
    for (const std::string& one : splitPolys(r.get("poly"))) {
      std::vector<std::pair<double, double>> pts;
      if (!parsePoints(one, pts) || pts.size() < 3) return "poly must be at least 3 points 'x,y x,y ...'";
    }
  }
  for (const char* key : {"scale", "density", "friction", "restitution"}) {
    e = checkNumber(r, key, 0, 1000);
    if (!e.empty()) return e;
  }
  // These ranges are those of unsigned 16-bit values, and the one for group below is that of a
  // signed one, so what bodyPlist writes keeps its value at that width.
  for (const char* key : {"category", "mask"}) {
    e = checkNumber(r, key, 0, 65535);
    if (!e.empty()) return e;
  }
  e = checkNumber(r, "group", -32768, 32767);
  if (!e.empty()) return e;
  e = checkNumber(r, "sensor", 0, 1);
  if (!e.empty()) return e;
  if (r.has("anchor")) {
    std::vector<std::pair<double, double>> pts;
    // Exactly one point, because bodyPlist puts the text between braces as it stands.
    if (!parsePoints(r.get("anchor"), pts) || pts.size() != 1) return "anchor must be 'x,y'";
  }
  return "";
}

}  // namespace

// `fallback` is for an absent key only; a key given with nothing after the "=" returns the empty
// string.
std::string Row::get(const std::string& key, const std::string& fallback) const {
  auto it = fields.find(key);
  return it == fields.end() ? fallback : it->second;
}

// The map holds indexes and not pointers because `rows` moves its elements when it grows. For the
// same reason a pointer returned here must not be kept across adding a row.
const Row* Manifest::find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &rows[it->second];
}

bool parseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would make a good
  // number fail.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // `end` must have reached the end of the text, which refuses "12px"; isfinite refuses "inf" and
  // "nan", which strtod accepts.
  return errno == 0 && end && *end == 0 && std::isfinite(value);
}

// Reads two hex digits per component: in "#FF8000" the middle pair is 8 * 16 + 0 = 128, giving 128
// / 255, about 0.50. After a bad digit the components before it have already been written, so
// `rgb` is usable only on true.
bool parseColour(const std::string& text, double rgb[3]) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[static_cast<size_t>(1 + 2 * i + k)];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    rgb[i] = v / 255.0;
  }
  return true;
}

// Adds to `out` without clearing it, and points read before a bad one stay there. The split is at
// the first comma, so "1,2,3" fails on its second half "2,3"; text without any point is false too.
bool parsePoints(const std::string& text, std::vector<std::pair<double, double>>& out) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    size_t comma = tok.find(',');
    if (comma == std::string::npos) return false;
    double x, y;
    if (!parseNumber(tok.substr(0, comma), x) || !parseNumber(tok.substr(comma + 1), y)) return false;
    out.emplace_back(x, y);
  }
  return !out.empty();
}

// Gives one more piece than there are bars, empty ones included: "a|" yields "a" and "", and empty
// text yields one empty piece.
std::vector<std::string> splitPolys(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool loadManifest(const std::vector<std::string>& files, Manifest& out, std::string& error) {
  for (const std::string& file : files) {
    // Opened as binary so that line ends arrive alike on every platform; a carriage return is
    // removed below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = file + ": cannot be read";
      return false;
    }
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
      // Counted before blank lines and # lines are skipped, so messages give the line number an
      // editor shows.
      ++lineNo;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
      };
      if (text.empty() || text[0] == '#') continue;
      std::vector<std::string> cols;
      size_t start = 0;
      while (true) {
        size_t tab = text.find('\t', start);
        cols.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      Row r;
      r.file = file;
      r.line = lineNo;
      // Stored after the carriage return is gone, so changing only the line ends does not change
      // the row's hash.
      r.text = text;
      if (cols.size() < 2) return fail("expected kind<TAB>name<TAB>key=value...");
      if (!parseKind(cols[0], r.kind)) return fail("unknown kind '" + cols[0] + "'");
      r.name = cols[1];
      std::string bad = badName(r.name);
      if (!bad.empty()) return fail(bad);
      for (size_t i = 2; i < cols.size(); ++i) {
        // An empty column is allowed, so extra tabs may be used to line fields up.
        if (cols[i].empty()) continue;
        // Only the first "=" separates, so a value may contain more of them: "say=a=b" gives the
        // value "a=b".
        size_t eq = cols[i].find('=');
        if (eq == std::string::npos || eq == 0) return fail("field '" + cols[i] + "' is not key=value");
        std::string key = cols[i].substr(0, eq);
        if (r.fields.count(key)) return fail("key '" + key + "' given twice");
        r.fields[key] = cols[i].substr(eq + 1);
      }
      std::string what;
      switch (r.kind) {
        case Kind::Picture: what = checkPicture(r); break;
        case Kind::Sound:
        case Kind::Music: what = checkSound(r); break;
        case Kind::Particle: what = checkParticle(r); break;
        case Kind::Shape: what = checkShape(r); break;
      }
      if (!what.empty()) return fail(what);
      // `out` is shared by all files, so a name may appear only once across the whole set,
      // whatever the kinds.
      if (out.byName.count(r.name)) {
        const Row& first = out.rows[out.byName[r.name]];
        return fail("'" + r.name + "' already given at line " + std::to_string(first.line));
      }
      // The index is taken before the push, when the size is still the position the new row will
      // get; `r` is moved from afterwards and must not be read again.
      out.byName[r.name] = out.rows.size();
      out.rows.push_back(std::move(r));
    }
  }
  // References between rows: a particle's texture and a shape's outline are pictures of the manifest.
  for (const Row& r : out.rows) {
    auto fail = [&](const std::string& what) {
      error = r.file + ":" + std::to_string(r.line) + ": " + what;
      return false;
    };
    const char* key = r.kind == Kind::Particle ? "texture" : r.kind == Kind::Shape ? "outline" : nullptr;
    // Skips kinds without references, and shapes that give their own poly= in place of an outline.
    if (!key || !r.has(key)) continue;
    const Row* ref = out.find(r.get(key));
    if (!ref || ref->kind != Kind::Picture) return fail(std::string(key) + " '" + r.get(key) + "' is not a picture row");
  }
  return true;
}

}  // namespace assetgen
