// The asset manifest: one row per file the game loads, kind, name and key=value fields.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Picture, Sound, Music, Particle, Shape };

// One manifest row. `text` is the row as written (it feeds the change hash).
struct Row {
  std::string file;  // manifest file the row came from
  int line = 0;
  Kind kind = Kind::Picture;
  std::string name;
  std::map<std::string, std::string> fields;
  std::string text;

  // Whether the row gives `key`; its value, or `fallback` when it does not.
  bool has(const std::string& key) const { return fields.count(key) != 0; }
  std::string get(const std::string& key, const std::string& fallback = "") const;
};

// Every row in file order; names are unique.
struct Manifest {
  std::vector<Row> rows;
  std::map<std::string, size_t> byName;  // name -> index in rows

  // The row named `name`, or null; valid while the manifest lives.
  const Row* find(const std::string& name) const;
};

// Reads and checks every row of the given manifest files. On the first bad row returns false
// with `error` = "<file>:<line>: <what is wrong>"; `out` is then incomplete and must not be used.
bool loadManifest(const std::vector<std::string>& files, Manifest& out, std::string& error);

// Parses "#RRGGBB" into 0..1 components; false when malformed.
bool parseColour(const std::string& text, double rgb[3]);

// Parses a decimal number (the whole text); false when malformed.
bool parseNumber(const std::string& text, double& value);

// Parses "x,y x,y ..." into points; false when malformed.
bool parsePoints(const std::string& text, std::vector<std::pair<double, double>>& out);

// Splits "poly|poly|..." at the bars.
std::vector<std::string> splitPolys(const std::string& text);

}  // namespace assetgen
