/*
 * Writes an XML property list as text, one tab-indented line per element, and checks finished text
 * with libplist. The constructor writes the header, the other calls append, and finish returns a
 * copy with the closing tag. Each begin call needs its end call, and inside a dict a key must
 * precede its value; nothing here enforces either.
 */
#include "plist_xml.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

PlistXml::PlistXml() {
  out_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
}

void PlistXml::line(const std::string& text) {
  out_.append(static_cast<size_t>(depth_), '\t');
  out_ += text;
  out_ += '\n';
}

void PlistXml::beginDict() { line("<dict>"), ++depth_; }
void PlistXml::endDict() { --depth_, line("</dict>"); }
void PlistXml::beginArray() { line("<array>"), ++depth_; }
void PlistXml::endArray() { --depth_, line("</array>"); }
void PlistXml::key(const std::string& k) { line("<key>" + escaped(k) + "</key>"); }
void PlistXml::integer(long long v) { line("<integer>" + std::to_string(v) + "</integer>"); }
void PlistXml::real(double v) { line("<real>" + number(v) + "</real>"); }
void PlistXml::string(const std::string& s) { line("<string>" + escaped(s) + "</string>"); }

std::string PlistXml::finish() { return out_ + "</plist>\n"; }

std::string PlistXml::number(double v) {
  // Tiny values become a plain 0, which also avoids "-0" and exponents such as 1e-07.
  if (std::fabs(v) < 5e-7) return "0";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

bool plistParses(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  // Well-formed XML is not enough: the root must be a dict, so an array at the top fails.
  bool ok = root && plist_get_node_type(root) == PLIST_DICT;
  if (root) plist_free(root);
  return ok;
}

}  // namespace assetgen
