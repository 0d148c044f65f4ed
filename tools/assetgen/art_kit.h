// The art kit: the one way every drawn picture of the game is made.
//
// Style. Flat picture-book shapes for small children. Each shape gets a base tone, a shade along
// its lower right and a highlight along its upper left (light comes from the top left, always),
// and one dark ink outline whose width is the same on every picture as the child sees it (`lw`:
// 3 px, 2 px on pictures under 40 px, 1.5 px under 20; every helper here uses it). Things
// a child touches take the saturated palette; scenery takes `soft()` colours and a soft ink, so
// play objects stand out from what lies behind them. Characters and animals get `eyes()`; tools
// and food do not. No words: only drawers registered with words (the splash, the language
// buttons) may call `Art::words`, and the manifest refuses `label=` everywhere else.
//
// Families. A picture row names its drawer: `draw=NAME` or `draw=NAME:ARG` (ARG is free text
// for the drawer, e.g. `draw=ui.card:7`, `draw=ui.language:ar`). Each family lives in its own
// art_<family>.cpp (ui, scenery, creatures, food, plants, tools, vehicles) with a
// `register<Family>Art(Registry&)` function that adds its drawers, named `<family>.<thing>`;
// art_registry.cpp calls every family once. Whoever owns a family owns its file and its manifest
// rows, and touches nothing else. Shared forms go into this kit. Frames of one animation share
// one draw= value and differ by frame=.
//
// Coordinates. A drawer draws in pixels as the child sees them: origin at the picture's centre,
// y up. The row's `shown=S` or `shown=SXxSY` (the scale the game shows the sprite at, default 1)
// makes the drawing space `size * shown`, so a circle stays round on a sprite squashed to
// (0.75, 1) and outlines stay `lw` wide on screen. `A` and `B` are the half width and height
// inside which a drawer keeps its shapes so the outline stays on the picture; scenery that runs
// edge to edge may use the full `W/2`, `H/2`.
//
// Silhouettes. Pieces marked `solid()` are the picture's silhouette: a `shape` row with
// `outline=` makes its body from them (what collides is what is seen). Mark the few big pieces
// that make the outline, not the details, and keep them inside the picture.
//
// Frames. `frame`/`frames` come from the row; `t()` runs 0..1 over them. Frames of one
// animation keep the outline and move only what the animation is about.
//
// Touch targets fill their box: the level hit-tests the sprite's box and a child aims at what is
// drawn, so an object a child takes or taps covers well over half its picture (60% or more).
// Mark its row touch=1; the asset checks then hold it to that. Scenery never hides one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry.h"

namespace assetgen {

struct PictureStyle;

inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
inline Pt operator*(double k, Pt a) { return {a.x * k, a.y * k}; }

namespace art {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};
constexpr Rgb rgb(uint32_t v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb shadeOf(Rgb c);               // the tone on the side away from the light
Rgb lightOf(Rgb c);               // the tone on the side towards the light
Rgb soft(Rgb c);                  // the scenery version of a palette colour: paler, calmer

// The palette. Use these (or soft() of them) rather than new colours, so the game stays one book.
namespace pal {
inline constexpr Rgb ink = rgb(0x3b2a2c);  // every outline
inline constexpr Rgb white = rgb(0xffffff), cream = rgb(0xfff4dc), paper = rgb(0xfbe9c8);
inline constexpr Rgb red = rgb(0xe8403a), tomato = rgb(0xe94b35), strawberry = rgb(0xe23452);
inline constexpr Rgb pink = rgb(0xf472a8), rose = rgb(0xf7a8c4), purple = rgb(0x8d5bd6), lilac = rgb(0xb89af0);
inline constexpr Rgb orange = rgb(0xf58b1f), carrot = rgb(0xf47a22), pumpkin = rgb(0xf59a16);
inline constexpr Rgb yellow = rgb(0xffc928), sun = rgb(0xffd43b), butter = rgb(0xffe58a);
inline constexpr Rgb leaf = rgb(0x4cb944), lime = rgb(0x9bd34a), pine = rgb(0x2f8a43), mint = rgb(0x7fd6a0);
inline constexpr Rgb blue = rgb(0x2f8fe0), water = rgb(0x4fb3f2), sky = rgb(0x9fd8ff), navy = rgb(0x2d4b8f);
inline constexpr Rgb wood = rgb(0xb9773e), bark = rgb(0x8a5630), soil = rgb(0x7a4b2a), sand = rgb(0xe3bf7e);
inline constexpr Rgb steel = rgb(0xb8c4cf), iron = rgb(0x6f7c8a), charcoal = rgb(0x3e4450);
inline constexpr Rgb skin = rgb(0xffcfa0), skinShade = rgb(0xf0a979), blush = rgb(0xff8f8f);
// Scenery bases (already soft).
inline constexpr Rgb skyTop = rgb(0xa9dcff), skyLow = rgb(0xd9f1ff), cloud = rgb(0xffffff);
inline constexpr Rgb grass = rgb(0xa4d86e), meadow = rgb(0xbfe38c), hillFar = rgb(0xcde9a6);
inline constexpr Rgb earth = rgb(0xb98a5c), wall = rgb(0xf8e6c8), floor = rgb(0xdcb58a);
}  // namespace pal

// How a piece is painted.
enum class Look {
  Toned,  // base, shade and highlight, ink outline
  Plain,  // one tone, ink outline
  Flat,   // one tone, no outline (spots, stripes, shadows, glints)
  Line,   // an open path stroked `width` wide with round ends; inked unless told otherwise
};

struct Piece {
  Poly poly;  // drawing space (see the top of this file)
  Rgb colour;
  Look look = Look::Toned;
  bool solid = false;
  double width = 0;  // for Look::Line
  bool inked = true;
  double alpha = 1;
  int clip = -1;  // drawn only inside piece `clip` (which must come earlier), and inside its clip
  Rgb ink = pal::ink;
};

struct Words {
  std::string text, lang;  // lang: a BCP 47 tag ("zh-CN", "ar"), picks the right glyph forms
  Pt centre;
  double size = 0, maxWidth = 0;  // pixels; the words shrink to fit maxWidth
  Rgb colour, ink = pal::ink;
};

class Art;

// A handle on the piece just added, to finish it: a.shape(...).solid().clip(body).
class Ref {
 public:
  Ref(Art* art, int index) : art_(art), index_(index) {}
  Ref& solid(bool on = true);
  Ref& clip(int piece);
  Ref& alpha(double a);
  Ref& ink(Rgb c);
  Ref& softInk();  // the calmer outline of scenery
  operator int() const { return index_; }

 private:
  Art* art_;
  int index_;
};

class Art {
 public:
  // Clips every piece added since `first` that has no clip of its own to `piece` (a scene drawn
  // inside a window or a frame).
  void clipSince(size_t first, int piece);
  // Turns (radians, counter-clockwise) or scales every piece added since `first` about `about`,
  // line widths with it: parts drawn in a frame of their own, then placed.
  void turnSince(size_t first, double radians, Pt about = {0, 0});
  void scaleSince(size_t first, double k, Pt about = {0, 0});

  // `words`: whether this drawer may put words on its picture.
  Art(const PictureStyle& style, const std::string& arg, bool words);

  double W = 0, H = 0;   // the drawing space, edge to edge
  double A = 0, B = 0;   // half width and height to keep shapes in
  double lw = 3;         // the outline width
  double sx = 1, sy = 1; // the shown scale
  int frame = 0, frames = 0;
  std::string arg;
  std::string label;  // the row's label= (word drawers only)

  double t() const;  // 0 on the first frame .. 1 on the last; 0 for a still
  int argInt(int fallback) const;
  Rgb fill(Rgb fallback) const;   // the row's fill= when given
  Rgb fill2(Rgb fallback) const;  // the row's fill2= when given

  Ref shape(const Poly& p, Rgb c);  // Toned
  Ref plain(const Poly& p, Rgb c);
  Ref flat(const Poly& p, Rgb c);
  Ref line(const Poly& path, double width, Rgb c, bool inked = true);
  // Words centred at `centre` (word drawers only; anything else records an error).
  void words(const std::string& text, Pt centre, double size, double maxWidth, Rgb colour,
             const std::string& lang = "");

  std::vector<Piece> pieces;
  std::vector<Words> texts;
  std::string error;  // set when a drawer asks for something the kit refuses

 private:
  friend class Ref;
  Ref add(Piece p);
  const PictureStyle& style_;
  bool allowWords_;
};

// ---- Outlines (closed unless said otherwise; drawing space, y up) ----
Poly circle(Pt c, double r);
Poly ellipse(Pt c, double rx, double ry, double turn = 0);  // turn: radians, counter-clockwise
Poly rect(double x0, double y0, double x1, double y1);
Poly rrect(double x0, double y0, double x1, double y1, double r);
Poly capsule(Pt a, Pt b, double r);              // a stadium round the segment a-b
Poly taper(Pt a, Pt b, double ra, double rb);    // a limb, handle or stem, ra wide at a
Poly star(Pt c, double r, double inner, int points, double turn = 0);
Poly gear(Pt c, double r, double toothDepth, int teeth);
Poly heart(Pt c, double r);
Poly teardrop(Pt tip, Pt round, double r);       // pointed at `tip`
Poly leafShape(Pt base, Pt tip, double width, double bend = 0);  // pointed at both ends
Poly blob(Pt c, double rx, double ry, int lobes, double depth, double turn = 0);  // scalloped round
Poly puffs(const std::vector<Pt>& centres, const std::vector<double>& radii);     // outline of joined discs
Poly arc(Pt c, double rx, double ry, double a0, double a1);  // open: from angle a0 to a1 (radians)
Poly band(Pt c, double r0, double r1, double a0, double a1);  // closed ring segment
Poly rounded(const Poly& corners, double r);                   // a polygon with its corners rounded
Poly smooth(const std::vector<Pt>& ctrl, int steps = 8);      // closed curve through the points
Poly smoothOpen(const std::vector<Pt>& ctrl, int steps = 8);  // open curve through the points
Poly ribbon(const Poly& path, double w0, double w1);          // a closed outline round a path, w0 wide at its start, w1 at its end (stems, branches, tails)
Poly ridge(double x0, double x1, double base, const std::vector<Pt>& tops, int steps = 8);  // land: a curve over x0..x1, closed down to y = base

// ---- Moving outlines ----
Poly moved(const Poly& p, Pt by);
Poly scaled(const Poly& p, double kx, double ky, Pt about = {0, 0});
Poly turned(const Poly& p, double radians, Pt about = {0, 0});
Poly mirroredX(const Poly& p, double x = 0);  // left-right, winding kept
Poly reversedPath(const Poly& p);
Pt lerp(Pt a, Pt b, double t);
Pt polar(Pt c, double r, double angle);
struct Box {
  double x0, y0, x1, y1;
};
Box bounds(const Poly& p);

// ---- Common forms (they add their own pieces) ----
// Eyes: two whites with pupils looking along `look` (-1..1 each way) and a glint; `open` 0 closes
// them into lids of `lid` colour (a blink), 1 is wide open.
void eyes(Art& a, Pt c, double r, double gap, Pt look = {0, 0}, double open = 1, Rgb lid = pal::skin);
void eye(Art& a, Pt c, double r, Pt look = {0, 0}, double open = 1, Rgb lid = pal::skin);
void smile(Art& a, Pt c, double w, double depth);  // a happy mouth line
void cheeks(Art& a, Pt c, double gap, double r);
void wheel(Art& a, Pt c, double r, Rgb tyre = pal::charcoal, Rgb hub = pal::steel, double spin = 0);
void stem(Art& a, const std::vector<Pt>& path, double width, Rgb c = pal::leaf);
void leaf(Art& a, Pt base, Pt tip, double width, Rgb c = pal::leaf, bool vein = true);
void grassTufts(Art& a, double x0, double x1, double y, double height, Rgb c, int count);
void glint(Art& a, Pt c, double r);  // a white spark on shiny things
// A child's hand seen from the back, pointing with the index finger: the fingertip at `tip`, the
// finger pointing along `pointing` (radians, pi/2 = up), `size` from fingertip to cuff. `pressing`
// adds the little marks of a tap.
void hand(Art& a, Pt tip, double size, double pointing, bool pressing = false);
// A chunky numeral: digits 0-9 drawn as strokes, `height` tall, centred at `c`.
void numeral(Art& a, int digit, Pt c, double height, Rgb fillColour, Rgb inkColour = pal::ink);
void number(Art& a, int value, Pt c, double height, Rgb fillColour, Rgb inkColour = pal::ink);
// A dashed open path (gesture trails in hints).
void dashes(Art& a, const Poly& path, double width, double dash, double gap, Rgb c);

// ---- Rendering (used by pictures.cpp) ----
// Paints the pieces and words onto a cairo context whose user space is the picture in pixels.
// False with `error` when a word cannot be shaped with the installed fonts.
bool paint(void* cairoContext, const Art& art, double w, double h, std::string& error);
// Frees the text machinery's caches (call once at exit, before fontconfig is shut down).
void shutdownText();

// ---- Shared forms from the families ----
// The level-3 guest chosen by a wall frame, as a portrait: guest 1 (the green monster, `shirt` 1
// striped or 2 the jumper with a star) or guest 2 (the hippo), the same drawing as the guest at
// the table: the head `size` tall, its top 0.74 size above c, the chest and shirt down to about
// 0.9 size below (the body runs on lower: clip it to the frame's window). Drawn with the creatures
// (art_creatures.cpp).
void guestPortrait(Art& a, int guest, int shirt, Pt c, double size);

// ---- Food forms (shared by the food family and the seed bags) ----
// The five vegetables, kinds as the levels number them: 1 carrot (an orange taper under a leafy
// top), 2 onion (a purple bulb with a pointed neck, a green sprout and roots), 3 potato (a lumpy
// brown oval with eyes), 4 pumpkin (a wide ribbed orange round with a stem), 5 tomato (a red
// round under a green star). Each is drawn as large as fits the box `w` x `h` centred at `c`,
// keeping its own proportions; `solid` marks its silhouette. Returns the body piece.
int vegetable(Art& a, int kind, Pt c, double w, double h, bool solid = false);
// A strawberry hanging tip down from its green cap, `r` its half height, `turn` radians from
// upright; unripe ones are pale green. Returns the berry piece.
int strawberry(Art& a, Pt c, double r, bool ripe = true, double turn = 0, bool solid = false);
// `p` with the disc (centre, r) taken out of its edge: a bite. The disc must cut one stretch of
// the outline; otherwise `p` comes back as it was.
Poly bitten(const Poly& p, Pt centre, double r);

}  // namespace art
}  // namespace assetgen
