// Reading generated assets back in tests: property lists through libplist, PNGs through cairo.
#pragma once

#include <plist/plist.h>

#include <string>
#include <vector>

#include "manifest.h"

namespace assettest {

// The build's resources folder (TB_RESOURCES_DIR), with a trailing '/'.
std::string resourcesDir();

// The manifest files of the source tree, loaded; fails the test when they do not load.
const assetgen::Manifest& manifest();

// A property list read from a file; null when it does not read. The caller frees it.
plist_t readPlist(const std::string& path);

// Text of a leaf as the game reads it (strings as they are, numbers in decimal).
std::string leafText(plist_t node);

// Parses "{x,y}"; false when malformed.
bool parsePoint(const std::string& text, double& x, double& y);

struct Png {
  int w = 0, h = 0;
  std::vector<unsigned char> argb;  // premultiplied, cairo's byte order
  bool ok = false;
  // Alpha of the pixel at (x, y), counted from the top left.
  int alphaAt(int x, int y) const;
};
Png readPng(const std::string& path);

// Runs a command line through the shell; returns its exit status and fills `output` (stdout+stderr).
int runShell(const std::string& command, std::string& output);

// Quotes a text for the shell.
std::string shellQuote(const std::string& s);

}  // namespace assettest
