// A small writer of XML property lists with short, exact number texts (0.6, not 0.5999...).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Builds one document in memory; the caller writes the text finish() returns.
class PlistXml {
 public:
  PlistXml();
  // Open containers must be closed in order; keys are only allowed directly inside a dict.
  void beginDict();
  void endDict();
  void beginArray();
  void endArray();
  void key(const std::string& k);
  void integer(long long v);
  void real(double v);
  void string(const std::string& s);
  // The finished document; every container must be closed.
  std::string finish();

  // Shortest decimal text that reads back as the same double (at most 6 significant digits kept).
  static std::string number(double v);

 private:
  void line(const std::string& text);
  std::string out_;
  int depth_ = 0;
};

// True when libplist reads `xml` back as a dictionary (a last check before a file is written).
bool plistParses(const std::string& xml);

}  // namespace assetgen
