/*
 * Turns a shape row into convex polygons and writes them out as a property list. bodyPolygons
 * takes the outlines either from the row's own points or from the solid parts of the picture it
 * refers to, scales and rounds them, and has decompose cut them up; bodyPlist then prints the
 * pieces with the row's physics values. Both count on a row that loadManifest has accepted, since
 * neither the point parsing nor the picture lookup is checked again here.
 */
#include "bodies.h"

#include "plist_xml.h"

#include <cmath>
#include <cstdio>

#include "pictures.h"

namespace assetgen {
namespace {

std::string num(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Drops points that lie within `tol` of the line their neighbours make, so a finely drawn
// outline gives a body of few pieces (Douglas-Peucker on the closed outline).
void simplifyRun(const Poly& p, size_t a, size_t b, double tol, std::vector<bool>& keep) {
  if (b <= a + 1) return;
  double best = -1;
  size_t at = a;
  const Pt& pa = p[a];
  // `b` may equal p.size(), which stands for the first point again and so closes the outline.
  const Pt& pb = p[b % p.size()];
  double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
  for (size_t i = a + 1; i < b; ++i) {
    // When both ends coincide there is no line to measure from; the distance to the end point is
    // used instead, which also avoids dividing by zero.
    double d = len < 1e-9 ? std::hypot(p[i].x - pa.x, p[i].y - pa.y)
                          : std::fabs((pb.x - pa.x) * (pa.y - p[i].y) - (pa.x - p[i].x) * (pb.y - pa.y)) / len;
    if (d > best) best = d, at = i;
  }
  if (best <= tol) return;
  keep[at] = true;
  simplifyRun(p, a, at, tol, keep);
  simplifyRun(p, at, b, tol, keep);
}

Poly simplified(const Poly& p, double tol) {
  if (p.size() <= 8) return p;
  // Split at the point farthest from the first, so both halves are open runs.
  size_t far = 0;
  double best = -1;
  for (size_t i = 1; i < p.size(); ++i) {
    double d = std::hypot(p[i].x - p[0].x, p[i].y - p[0].y);
    if (d > best) best = d, far = i;
  }
  std::vector<bool> keep(p.size(), false);
  // The two split points are kept whatever the tolerance; simplifyRun only decides about points
  // between them.
  keep[0] = keep[far] = true;
  simplifyRun(p, 0, far, tol, keep);
  simplifyRun(p, far, p.size(), tol, keep);
  Poly out;
  for (size_t i = 0; i < p.size(); ++i)
    if (keep[i]) out.push_back(p[i]);
  // A very thin outline can shrink to its two split points, which is no polygon, so the full
  // outline is returned then.
  return out.size() >= 3 ? out : p;
}

// A number field of the row, or `fallback` when the key is absent or its text does not parse.
double field(const Row& row, const std::string& key, double fallback) {
  double v;
  return row.has(key) && parseNumber(row.get(key), v) ? v : fallback;
}

}  // namespace

bool bodyPolygons(const Row& row, const Manifest& manifest, std::vector<Poly>& out, std::string& error) {
  std::vector<Poly> outlines;
  if (row.has("poly")) {
    for (const std::string& one : splitPolys(row.get("poly"))) {
      std::vector<std::pair<double, double>> pts;
      parsePoints(one, pts);
      Poly p;
      for (auto& q : pts) p.push_back({q.first, q.second});
      outlines.push_back(p);
    }
  } else {
    // Not null: loadManifest refuses a shape whose outline is not a picture row.
    const Row* pic = manifest.find(row.get("outline"));
    // The kit draws curves finely; its outlines are thinned so a body keeps few pieces.
    const bool kit = pic->has("draw");
    for (const Part& part : pictureParts(pictureStyle(*pic)))
      if (part.solid) outlines.push_back(kit ? simplified(part.poly, 0.75) : part.poly);
    if (outlines.empty()) {
      error = "picture '" + row.get("outline") + "' has no solid outline";
      return false;
    }
  }
  // With scale 2 a coordinate of 3.333 becomes 6.666 and is stored as 6.67.
  double scale = field(row, "scale", 1);
  for (Poly& p : outlines) {
    for (Pt& q : p) {
      // Two decimals in the file: round here so the checks below see what is written.
      q.x = std::round(q.x * scale * 100) / 100;
      q.y = std::round(q.y * scale * 100) / 100;
    }
    std::string why;
    if (!decompose(p, out, why)) {
      error = "outline cannot be made into convex pieces: " + why;
      return false;
    }
  }
  // Looks at everything in `out`, also at pieces that were there before the call, so callers pass
  // an empty vector.
  for (const Poly& p : out)
    if (p.size() < 3 || p.size() > kMaxPolygonVertices || !isConvexCCW(p) || signedArea(p) < 1.0) {
      error = "a piece is not a convex polygon of 3..8 points with area";
      return false;
    }
  return true;
}

std::string bodyPlist(const Row& row, const std::vector<Poly>& polygons) {
  PlistXml x;
  x.beginDict();
  x.key("bodies");
  x.beginDict();
  x.key(row.get("body"));
  x.beginDict();
  x.key("anchorpoint");
  x.string("{" + row.get("anchor", "0.5,0.5") + "}");
  x.key("fixtures");
  x.beginArray();
  x.beginDict();
  // Written as signed decimals (a group of -1 stays -1); the reader truncates to 16 bits.
  x.key("filter_categoryBits");
  // The cast drops a fraction: a category of 2.7 is written as 2.
  x.integer(static_cast<long long>(field(row, "category", 1)));
  x.key("filter_maskBits");
  x.integer(static_cast<long long>(field(row, "mask", 65535)));
  x.key("filter_groupIndex");
  x.integer(static_cast<long long>(field(row, "group", 0)));
  x.key("friction");
  x.real(field(row, "friction", 0.5));
  x.key("density");
  x.real(field(row, "density", 1));
  x.key("restitution");
  x.real(field(row, "restitution", 0.1));
  x.key("isSensor");
  x.integer(static_cast<long long>(field(row, "sensor", 0)));
  x.key("fixture_type");
  x.string("POLYGON");
  x.key("polygons");
  x.beginArray();
  for (const Poly& p : polygons) {
    x.beginArray();
    for (const Pt& q : p) x.string("{" + num(q.x) + "," + num(q.y) + "}");
    x.endArray();
  }
  x.endArray();
  x.endDict();
  x.endArray();
  x.endDict();
  x.endDict();
  x.key("metadata");
  x.beginDict();
  x.key("format");
  x.integer(1);
  x.key("ptm_ratio");
  x.real(kPtmRatio);
  x.endDict();
  x.endDict();
  return x.finish();
}

}  // namespace assetgen
