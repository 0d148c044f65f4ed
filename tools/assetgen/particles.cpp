/*
 * Builds the property list of a particle system by taking a named preset and laying the row's own
 * values over it. Every preset grows from base(), which gives each key a number, so the output is
 * complete even where a preset and a row say nothing. The list in keys() ties it together: it sets
 * the writing order, what base() fills and which numeric keys a row may give. The two query
 * functions let the manifest check a row first, which particlePlist relies on for the preset name.
 */
#include "particles.h"

#include "plist_xml.h"

#include <map>
#include <vector>

namespace assetgen {
namespace {

// Every key of the format, in the order written. Integers are written as <integer>.
const std::vector<std::string>& keys() {
  // Built on first use; C++ makes that safe when several threads arrive at once, as they can while
  // files are generated in parallel. A key added here is at once accepted in rows, set to 0 by
  // base() and written out.
  static const std::vector<std::string> k = {
      "maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle", "angleVariance",
      "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
      "tangentialAcceleration", "tangentialAccelVariance", "emitterType", "maxRadius", "maxRadiusVariance",
      "minRadius", "rotatePerSecond", "rotatePerSecondVariance", "startParticleSize", "startParticleSizeVariance",
      "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd",
      "rotationEndVariance", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
      "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha",
      "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha", "finishColorVarianceRed",
      "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha", "sourcePositionx",
      "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "blendFuncSource",
      "blendFuncDestination"};
  return k;
}

// A new key that holds a count or a code must be named here as well, or it is written as a real
// number.
bool isInteger(const std::string& key) {
  return key == "maxParticles" || key == "emitterType" || key == "blendFuncSource" || key == "blendFuncDestination";
}

using Values = std::map<std::string, double>;

// GL blend factors: 1 ONE, 770 SRC_ALPHA, 771 ONE_MINUS_SRC_ALPHA.
Values base() {
  Values v;
  // Zero for every key first, so the lines below name only what differs.
  for (const std::string& k : keys()) v[k] = 0;
  v["maxParticles"] = 40;
  v["duration"] = 0.6;
  v["particleLifespan"] = 1.0;
  v["particleLifespanVariance"] = 0.3;
  v["angle"] = 90;
  // 90 plus or minus 180 covers the full circle, so particles fly in all directions unless a
  // preset narrows this.
  v["angleVariance"] = 180;
  v["speed"] = 120;
  v["speedVariance"] = 40;
  v["startParticleSize"] = 24;
  v["startParticleSizeVariance"] = 8;
  v["finishParticleSize"] = 8;
  v["startColorRed"] = v["startColorGreen"] = v["startColorBlue"] = v["startColorAlpha"] = 1;
  v["finishColorRed"] = v["finishColorGreen"] = v["finishColorBlue"] = 1;
  // Start alpha is 1 and finish alpha 0, so particles fade out by default.
  v["finishColorAlpha"] = 0;
  // ONE with ONE_MINUS_SRC_ALPHA is the usual pair for textures with premultiplied alpha.
  v["blendFuncSource"] = 1;
  v["blendFuncDestination"] = 771;
  return v;
}

// Looks: a burst of stars, a falling stream (rain, water, sand, seeds), leaves that tumble down,
// sparkles that twinkle in place, steam that rises, notes that float up.
const std::map<std::string, Values>& presets() {
  // The function runs once and its result is kept. Some presets are copies of earlier ones, so the
  // order matters, and a change to one also reaches its copies.
  static const std::map<std::string, Values> p = [] {
    std::map<std::string, Values> m;
    Values burst = base();
    burst["maxParticles"] = 60;
    burst["duration"] = 0.4;
    burst["speed"] = 260;
    burst["speedVariance"] = 80;
    burst["gravityy"] = -250;
    burst["rotatePerSecond"] = 0;
    burst["rotationEnd"] = 360;
    burst["rotationEndVariance"] = 180;
    burst["startColorVarianceRed"] = burst["startColorVarianceGreen"] = burst["startColorVarianceBlue"] = 0.3;
    m["burst"] = burst;
    Values stream = base();
    stream["maxParticles"] = 80;
    stream["duration"] = -1;
    stream["particleLifespan"] = 0.9;
    stream["particleLifespanVariance"] = 0.2;
    // Points the opposite way from base()'s 90, within a narrow fan of 262 to 278.
    stream["angle"] = 270;
    stream["angleVariance"] = 8;
    stream["speed"] = 140;
    stream["speedVariance"] = 20;
    stream["gravityy"] = -300;
    stream["sourcePositionVariancex"] = 6;
    stream["startParticleSize"] = 12;
    stream["startParticleSizeVariance"] = 4;
    stream["finishParticleSize"] = 10;
    stream["finishColorAlpha"] = 0.6;
    m["stream"] = stream;
    // Keeps the stream's direction, gravity and sizes, but has more particles, spread wider and
    // moving faster for a shorter life.
    Values rain = stream;
    rain["maxParticles"] = 120;
    rain["sourcePositionVariancex"] = 90;
    rain["speed"] = 260;
    rain["particleLifespan"] = 0.7;
    m["rain"] = rain;
    Values leaves = base();
    leaves["maxParticles"] = 25;
    leaves["duration"] = 0.8;
    leaves["particleLifespan"] = 2.2;
    leaves["particleLifespanVariance"] = 0.5;
    leaves["angle"] = 270;
    // A wide fan of 210 to 330, with low speed and weak gravity, makes the fall slow and
    // scattered.
    leaves["angleVariance"] = 60;
    leaves["speed"] = 60;
    leaves["speedVariance"] = 30;
    leaves["gravityy"] = -60;
    leaves["tangentialAccelVariance"] = 40;
    leaves["sourcePositionVariancex"] = 60;
    leaves["sourcePositionVariancey"] = 30;
    leaves["startParticleSize"] = 26;
    leaves["finishParticleSize"] = 20;
    leaves["rotationEnd"] = 360;
    leaves["rotationEndVariance"] = 270;
    leaves["finishColorAlpha"] = 0.2;
    m["leaves"] = leaves;
    Values sparkle = base();
    sparkle["maxParticles"] = 30;
    sparkle["duration"] = 0.5;
    sparkle["particleLifespan"] = 0.8;
    sparkle["speed"] = 40;
    sparkle["speedVariance"] = 30;
    sparkle["sourcePositionVariancex"] = 40;
    sparkle["sourcePositionVariancey"] = 40;
    sparkle["startParticleSize"] = 20;
    sparkle["finishParticleSize"] = 2;
    // With base()'s source factor of 1 this makes ONE, ONE: colours add up, so overlapping
    // sparkles get brighter. The copies ambient and shine inherit it.
    sparkle["blendFuncDestination"] = 1;
    m["sparkle"] = sparkle;
    Values steam = base();
    steam["maxParticles"] = 30;
    steam["duration"] = -1;
    steam["particleLifespan"] = 1.8;
    steam["angle"] = 90;
    steam["angleVariance"] = 15;
    steam["speed"] = 40;
    steam["speedVariance"] = 10;
    steam["sourcePositionVariancex"] = 60;
    steam["startParticleSize"] = 30;
    // Twice the start size, so the puffs grow as they fade, where base() lets particles shrink.
    steam["finishParticleSize"] = 60;
    steam["startColorAlpha"] = 0.5;
    m["steam"] = steam;
    // Starts from steam for the upward drift, then undoes its growth and its half-transparent
    // start.
    Values notes = steam;
    notes["maxParticles"] = 8;
    notes["particleLifespan"] = 2.5;
    notes["speed"] = 50;
    notes["angleVariance"] = 30;
    notes["sourcePositionVariancex"] = 20;
    notes["startParticleSize"] = 28;
    notes["finishParticleSize"] = 28;
    notes["startColorAlpha"] = 1;
    notes["startColorVarianceRed"] = notes["startColorVarianceGreen"] = notes["startColorVarianceBlue"] = 0.5;
    m["notes"] = notes;
    Values ambient = sparkle;
    ambient["duration"] = -1;
    ambient["maxParticles"] = 40;
    ambient["particleLifespan"] = 4;
    ambient["speed"] = 15;
    // Plus or minus 512 and 384 spreads the particles over an area of 1024 by 768 around the
    // source.
    ambient["sourcePositionVariancex"] = 512;
    ambient["sourcePositionVariancey"] = 384;
    ambient["startParticleSize"] = 14;
    ambient["finishParticleSize"] = 4;
    m["ambient"] = ambient;
    Values shine = sparkle;
    shine["duration"] = -1;
    shine["maxParticles"] = 12;
    shine["sourcePositionVariancex"] = 30;
    shine["sourcePositionVariancey"] = 30;
    m["shine"] = shine;
    return m;
  }();
  return p;
}

}  // namespace

bool isKnownParticlePreset(const std::string& preset) { return presets().count(preset) != 0; }

bool isParticleKey(const std::string& key) {
  for (const std::string& k : keys())
    if (k == key) return true;
  return false;
}

std::string particlePlist(const Row& row) {
  // A copy, so a row's changes never reach the shared preset. at() throws for an unknown name, so
  // the row must have passed the manifest check.
  Values v = presets().at(row.get("preset"));
  double rgb[3];
  // One colour sets both ends, so the particle keeps its hue for life. Alpha is not touched, and
  // the preset's fade stays.
  if (row.has("color") && parseColour(row.get("color"), rgb)) {
    v["startColorRed"] = rgb[0], v["startColorGreen"] = rgb[1], v["startColorBlue"] = rgb[2];
    v["finishColorRed"] = rgb[0], v["finishColorGreen"] = rgb[1], v["finishColorBlue"] = rgb[2];
  }
  // Must follow color, because it replaces the finish that color has just set.
  if (row.has("color2") && parseColour(row.get("color2"), rgb))
    v["finishColorRed"] = rgb[0], v["finishColorGreen"] = rgb[1], v["finishColorBlue"] = rgb[2];
  // Single keys come last and win over the colour shorthands: color=#FF0000 with
  // finishColorRed=0.5 starts at red 1 and ends at 0.5. The shorthands and the texture are not
  // particle keys, so the loop passes them by.
  for (const auto& kv : row.fields) {
    double d;
    if (isParticleKey(kv.first) && parseNumber(kv.second, d)) v[kv.first] = d;
  }
  PlistXml x;
  x.beginDict();
  // Walks the key list rather than the map, which would give alphabetical order.
  for (const std::string& k : keys()) {
    x.key(k);
    // The cast drops any fraction, so maxParticles=40.9 is written as 40.
    if (isInteger(k))
      x.integer(static_cast<long long>(v[k]));
    else
      x.real(v[k]);
  }
  // Written apart from the loop because it is text, while the values map holds only numbers. The
  // name is that of a picture row, checked when the manifest was loaded.
  x.key("textureFileName");
  x.string(row.get("texture"));
  x.endDict();
  return x.finish();
}

}  // namespace assetgen
