/*
 * Cuts a closed outline into convex pieces of limited size. decompose() rejects crossing or empty
 * outlines and tidies the rest with cleaned(), which also makes them counter-clockwise, as the
 * later steps require. A convex outline is at most split into a fan; another is cut into
 * triangles, which are then joined again as long as the result stays convex and small. Small
 * tolerances make nearly equal points and nearly straight corners count as equal and straight.
 */
#include "geometry.h"

#include <cmath>

namespace assetgen {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. For (0,0), (1,0), (0,1) it is 1.
double cross(const Pt& o, const Pt& a, const Pt& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool same(const Pt& a, const Pt& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// Point strictly inside triangle abc (counter-clockwise).
bool insideTriangle(const Pt& p, const Pt& a, const Pt& b, const Pt& c) {
  return cross(a, b, p) > 1e-9 && cross(b, c, p) > 1e-9 && cross(c, a, p) > 1e-9;
}

// True when each segment has its ends strictly on both sides of the other. Touching at an end or
// lying along each other does not count.
bool segmentsCross(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
  double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
         ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

bool selfCrossing(const Poly& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a point, and so do the first and the last.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// Ear clipping: the outline must be simple and counter-clockwise.
bool triangulate(const Poly& p, std::vector<Poly>& tris) {
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const Pt& a = p[idx[(i + idx.size() - 1) % idx.size()]];
      const Pt& b = p[idx[i]];
      const Pt& c = p[idx[(i + 1) % idx.size()]];
      // A corner that is straight or turns inward cannot be an ear.
      if (cross(a, b, c) <= 1e-9) continue;
      bool ear = true;
      for (size_t k = 0; k < idx.size() && ear; ++k) {
        const Pt& q = p[idx[k]];
        if (same(q, a) || same(q, b) || same(q, c)) continue;
        if (insideTriangle(q, a, b, c)) ear = false;
      }
      if (!ear) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      // The removal gives both neighbours a new corner, so the search starts over.
      break;
    }
    if (!clipped || ++guard > 100000) return false;
  }
  // Needs at least three points on entry, which decompose() has checked.
  tris.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
  return true;
}

// Joins two pieces along a shared edge (a[i]->a[i+1] equals b[j+1]->b[j]); empty when none is shared.
Poly joined(const Poly& a, const Poly& b) {
  // Both pieces run counter-clockwise, so a shared edge has opposite directions in them. Triangles
  // (0,0), (1,0), (1,1) and (0,0), (1,1), (0,1) share the diagonal and give the four corners of
  // the square, with the shared points taken once.
  for (size_t i = 0; i < a.size(); ++i) {
    const Pt& p = a[i];
    const Pt& q = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      if (!same(b[j], q) || !same(b[(j + 1) % b.size()], p)) continue;
      Poly out;
      for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);  // q ... p
      for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);      // b after p, before q
      return out;
    }
  }
  return {};
}

// A convex outline with too many points becomes a fan of convex pieces sharing its first point.
void splitConvex(const Poly& p, std::vector<Poly>& out) {
  if (p.size() <= kMaxPolygonVertices) {
    out.push_back(p);
    return;
  }
  size_t i = 1;
  while (i < p.size() - 1) {
    Poly piece{p[0]};
    // With a limit of 8, ten points give p0 to p7, then p0, p7, p8, p9. The next piece starts at
    // the point where this one ended, so no gap is left between them.
    size_t end = std::min(p.size() - 1, i + kMaxPolygonVertices - 2);
    for (size_t k = i; k <= end; ++k) piece.push_back(p[k]);
    out.push_back(piece);
    i = end;
  }
}

}  // namespace

// Positive for a counter-clockwise outline, negative for a clockwise one; the unit square gives 1.
double signedArea(const Poly& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& u = p[i];
    const Pt& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

bool isConvexCCW(const Poly& p) {
  if (p.size() < 3 || signedArea(p) <= 0) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-9) return false;
  // Straight corners pass, as a cross product of about zero is allowed.
  return true;
}

Poly cleaned(const Poly& in) {
  Poly p;
  for (const Pt& q : in)
    if (p.empty() || !same(p.back(), q)) p.push_back(q);
  while (p.size() > 1 && same(p.front(), p.back())) p.pop_back();
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Pt& a = p[(i + p.size() - 1) % p.size()];
      const Pt& c = p[(i + 1) % p.size()];
      double len = std::hypot(c.x - a.x, c.y - a.y);
      // The cross product divided by len is the distance of the point from the line through its
      // neighbours, so the limit grows with len; the 1 keeps it above zero when both neighbours
      // coincide. In (0,0), (5,0), (10,0) the middle point goes.
      if (std::fabs(cross(a, p[i], c)) <= 1e-7 * (len + 1)) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  if (signedArea(p) < 0) p = Poly(p.rbegin(), p.rend());
  return p;
}

bool decompose(const Poly& outline, std::vector<Poly>& out, std::string& error) {
  if (outline.size() >= 4 && selfCrossing(outline)) {
    error = "outline crosses itself";
    return false;
  }
  Poly p = cleaned(outline);
  if (p.size() < 3 || std::fabs(signedArea(p)) < 1e-6) {
    error = "outline has fewer than 3 distinct points or no area";
    return false;
  }
  // Checked again because cleaning changes the edges: a crossing exactly at a point on a straight
  // side is a mere touch until that point is removed.
  if (selfCrossing(p)) {
    error = "outline crosses itself";
    return false;
  }
  std::vector<Poly> pieces;
  // out is written just on success, after the pieces already in it.
  if (isConvexCCW(p)) {
    splitConvex(p, out);
    return true;
  }
  if (!triangulate(p, pieces)) {
    error = "outline could not be split into triangles";
    return false;
  }
  // Merge neighbours while the union stays convex and small enough.
  bool merged = true;
  // Each merge removes one piece, so this ends; the search restarts because the new piece may fit
  // others.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        Poly u = joined(pieces[i], pieces[j]);
        if (u.empty()) continue;
        Poly c = cleaned(u);
        // Counted after cleaning, so points left on a straight side do not use up the limit.
        if (c.size() > kMaxPolygonVertices || !isConvexCCW(c)) continue;
        pieces[i] = c;
        // j is greater than i, so the merged piece keeps its place.
        pieces.erase(pieces.begin() + static_cast<long>(j));
        merged = true;
      }
  }
  // A triangle that merged with nothing gets its first cleaning here.
  for (Poly& piece : pieces) out.push_back(cleaned(piece));
  return true;
}

}  // namespace assetgen
