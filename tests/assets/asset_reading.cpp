/*
 * Helpers for the asset tests: they find the resources, load the manifest, read plists and PNGs
 * into values a test can compare, and run shell commands. A failed read or command comes back as a
 * value, such as a null plist or -1, so the caller has to check it.
 */
#include "asset_reading.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assettest {

std::string resourcesDir() {
  const char* env = std::getenv("TB_RESOURCES_DIR");
  std::string dir = env ? env : "resources";
  if (dir.back() != '/') dir += '/';
  return dir;
}

const assetgen::Manifest& manifest() {
  static assetgen::Manifest m;
  static bool loaded = false;
  static std::string error;
  if (!loaded) {
    loaded = assetgen::loadManifest({std::string(TB_SOURCE_DIR) + "/resources/manifest.tsv"}, m, error);
    // Drops whatever a failed load left behind, so tests see an empty manifest, not a partial one.
    if (!loaded) m = assetgen::Manifest();
  }
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(error.empty()) << error;
  return m;
}

plist_t readPlist(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string xml = ss.str();
  plist_t root = nullptr;
  // root stays null when parsing fails. Otherwise the caller owns it and releases it with
  // plist_free.
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  return root;
}

std::string leafText(plist_t node) {
  if (!node) return "";
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      char* s = nullptr;
      plist_get_string_val(node, &s);
      std::string out = s ? s : "";
      // libplist hands out a copy that the caller must free.
      free(s);
      return out;
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      char buf[64];
      // Whole reals lose their point: 2.0 reads "2", the same as an integer 2.
      std::snprintf(buf, sizeof buf, "%.10g", d);
      return buf;
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return std::to_string(static_cast<long long>(v));
    }
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return b ? "1" : "0";
    }
    default: return "";
  }
}

bool parsePoint(const std::string& text, double& x, double& y) {
  char tail = 0;
  // The extra %c matches only when something follows the brace: "{3,4}" yields 2, "{3,4}x" yields
  // 3 and is refused.
  return std::sscanf(text.c_str(), "{%lf,%lf}%c", &x, &y, &tail) == 2;
}

int Png::alphaAt(int x, int y) const {
  // Rows are packed without padding: with w = 10, pixel (2, 1) has its alpha at (10 + 2) * 4 + 3 =
  // 51.
  return argb[static_cast<size_t>((y * w + x) * 4 + 3)];
}

Png readPng(const std::string& path) {
  Png p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    // Repainted as ARGB32, because a PNG may load in another pixel format.
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(img);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(img);
    p.w = cairo_image_surface_get_width(img);
    p.h = cairo_image_surface_get_height(img);
    int stride = cairo_image_surface_get_stride(img);
    const unsigned char* data = cairo_image_surface_get_data(img);
    // Copied row by row, as the stride may be wider than w * 4.
    for (int y = 0; y < p.h; ++y) p.argb.insert(p.argb.end(), data + y * stride, data + y * stride + p.w * 4);
    p.ok = true;
    cairo_surface_destroy(img);
  }
  // On failure cairo returns an error surface, not null, so this holds for both paths.
  cairo_surface_destroy(s);
  return p;
}

int runShell(const std::string& command, std::string& output) {
  output.clear();
  FILE* f = popen((command + " 2>&1").c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) output.append(buf, n);
  int status = pclose(f);
  // A command ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Closes the quote, adds an escaped one and reopens: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace assettest
