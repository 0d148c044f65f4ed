// Builds an XML property list as a libplist tree, with numbers kept to short decimal values (0.6,
// not 0.6000001), and lets libplist write the text.
#pragma once

#include <plist/plist.h>

#include <string>
#include <vector>

namespace assetgen {

// One document in memory; the caller writes the text finish() returns. Not copyable: it owns
// the tree.
class PlistXml {
 public:
  PlistXml();
  ~PlistXml();
  PlistXml(const PlistXml&) = delete;
  PlistXml& operator=(const PlistXml&) = delete;

  // The root is a dict; open containers must be closed in order; inside a dict every value
  // follows its own key, and keys go nowhere else. A document that breaks one of these rules
  // gives an empty finish().
  void beginDict();
  void endDict();
  void beginArray();
  void endArray();
  void key(const std::string& k);
  void integer(long long v);
  // Stores the value of number(v), so the file reads back as that short decimal.
  void real(double v);
  void string(const std::string& s);
  // The finished document, or "" when a container is still open or a rule above was broken.
  std::string finish();

  // Shortest decimal text that reads back as the same double (at most 6 significant digits kept).
  static std::string number(double v);

 private:
  // Hangs `node` under the open container, which takes it over (it is freed when refused).
  void add(plist_t node);
  bool inside(plist_type type) const;
  plist_t root_ = nullptr;
  std::vector<plist_t> open_;
  std::string key_;
  bool hasKey_ = false;
  bool broken_ = false;
};

// True when libplist reads `xml` back as a dictionary (a last check before a file is written).
bool plistParses(const std::string& xml);

}  // namespace assetgen
