// Every asset name the game's code asks for is a row of the manifest.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "manifest.h"

namespace {

std::vector<std::string> sourceFiles(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 4 && (n.compare(n.size() - 4, 4, ".cpp") == 0 || n.compare(n.size() - 2, 2, ".h") == 0))
      out.push_back(dir + "/" + n);
  }
  closedir(d);
  return out;
}

// String literals of a C++ source that end in an asset extension (escapes kept as written).
std::vector<std::string> assetLiterals(const std::string& text) {
  static const std::regex lit("\"((?:[^\"\\\\\\n]|\\\\.)*\\.(?:png|mp3|m4a|ogg|plist))\"");
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), lit), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// Names the game writes at run time itself; they are not made by the generator.
const std::set<std::string> kWrittenByTheGame = {"Image_Save.png", "Image_Pizza.png"};

}  // namespace

TEST(CodeNames, LiteralScannerFindsNamesWithOddCharacters) {
  auto found = assetLiterals("play(\"OTHER BUTTON.mp3\"); f(\"DUSTBIN_!.plist\", \"x.txt\"); g(\"Let's Grow.mp3\");"
                             " s(\"GARDEN_%dview.png\");");
  EXPECT_EQ(found, (std::vector<std::string>{"OTHER BUTTON.mp3", "DUSTBIN_!.plist", "Let's Grow.mp3",
                                             "GARDEN_%dview.png"}));
}

TEST(CodeNames, EveryNameTheCodeLoadsIsInTheManifest) {
  assetgen::Manifest m;
  std::string error;
  ASSERT_TRUE(assetgen::loadManifest({std::string(TB_SOURCE_DIR) + "/resources/manifest.tsv"}, m, error)) << error;
  int checked = 0;
  for (const std::string& file : sourceFiles(std::string(TB_SOURCE_DIR) + "/Classes")) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const std::string& name : assetLiterals(ss.str())) {
      if (kWrittenByTheGame.count(name)) continue;
      ++checked;
      size_t pct = name.find("%d");
      if (pct == std::string::npos && name.find('%') == std::string::npos) {
        EXPECT_NE(m.find(name), nullptr) << file << " loads \"" << name << "\", which the manifest lacks";
        continue;
      }
      if (pct == std::string::npos || name.find('%', pct + 2) != std::string::npos) continue;  // other formats: none known
      // A formatted name: the numbers that exist must form one unbroken run.
      std::vector<int> present;
      for (int k = 0; k <= 20; ++k) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%s%d%s", name.substr(0, pct).c_str(), k, name.substr(pct + 2).c_str());
        if (m.find(buf)) present.push_back(k);
      }
      ASSERT_FALSE(present.empty()) << file << " formats \"" << name << "\", no number gives a manifest name";
      EXPECT_EQ(present.back() - present.front() + 1, static_cast<int>(present.size()))
          << file << ": \"" << name << "\" has a gap in its numbers";
    }
  }
  std::printf("checked %d asset names found in Classes/\n", checked);
}
