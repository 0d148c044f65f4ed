/*
 * Collects calls into a libplist tree and turns it into XML at the end. Values and containers pass
 * through add(), which places them by the innermost entry of open_ and the pending key. The first
 * broken rule sets broken_ for good, so callers need not check each step, only whether finish()
 * returned an empty string.
 */
#include "plist_xml.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

PlistXml::PlistXml() = default;

PlistXml::~PlistXml() {
  if (root_) plist_free(root_);
}

bool PlistXml::inside(plist_type type) const {
  return !open_.empty() && plist_get_node_type(open_.back()) == type;
}

void PlistXml::add(plist_t node) {
  if (!broken_ && open_.empty()) {
    // Only the root dict stands outside every container.
    broken_ = root_ || plist_get_node_type(node) != PLIST_DICT;
    if (!broken_) root_ = node;
  } else if (!broken_ && inside(PLIST_DICT)) {
    // libplist would replace a value given twice; a repeated key is a fault of the caller.
    broken_ = !hasKey_ || plist_dict_get_item(open_.back(), key_.c_str());
    if (!broken_) plist_dict_set_item(open_.back(), key_.c_str(), node);
    hasKey_ = false;
  } else if (!broken_) {
    plist_array_append_item(open_.back(), node);
  }
  // An accepted node belongs to the tree and is freed with root_; a refused one has no other
  // owner.
  if (broken_ && node != root_) plist_free(node);
}

void PlistXml::beginDict() {
  plist_t d = plist_new_dict();
  add(d);
  // A refused container has already been freed, so it must not be pushed.
  if (!broken_) open_.push_back(d);
}

void PlistXml::beginArray() {
  plist_t a = plist_new_array();
  add(a);
  if (!broken_) open_.push_back(a);
}

void PlistXml::endDict() {
  // A pending key here means that its value never came.
  if (!inside(PLIST_DICT) || hasKey_) broken_ = true;
  else open_.pop_back();
}

void PlistXml::endArray() {
  if (!inside(PLIST_ARRAY)) broken_ = true;
  else open_.pop_back();
}

void PlistXml::key(const std::string& k) {
  if (!inside(PLIST_DICT) || hasKey_) broken_ = true;
  key_ = k;
  hasKey_ = true;
}

// libplist keeps an integer as its 64-bit pattern and writes it back signed.
void PlistXml::integer(long long v) { add(plist_new_uint(static_cast<uint64_t>(v))); }
// Going through text drops rounding noise: 0.1 + 0.2 is stored as 0.3.
void PlistXml::real(double v) { add(plist_new_real(std::strtod(number(v).c_str(), nullptr))); }
void PlistXml::string(const std::string& s) { add(plist_new_string(s.c_str())); }

std::string PlistXml::finish() {
  if (broken_ || !root_ || !open_.empty()) return "";
  char* xml = nullptr;
  uint32_t size = 0;
  plist_to_xml(root_, &xml, &size);
  std::string out = xml ? std::string(xml, size) : std::string();
  if (xml) plist_to_xml_free(xml);
  return out;
}

std::string PlistXml::number(double v) {
  // Tiny values, negative ones too, become a plain "0" rather than "-0" or an exponent.
  if (std::fabs(v) < 5e-7) return "0";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

bool plistParses(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  bool ok = root && plist_get_node_type(root) == PLIST_DICT;
  if (root) plist_free(root);
  return ok;
}

}  // namespace assetgen
