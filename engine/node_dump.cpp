/*
 * Renders a node subtree as JSON text. dumpNode writes one object per node and recurses into the
 * children in draw order, while Writer keeps track of commas, depth and the optional indentation.
 * Values are appended straight to the writer's string, so each key must be followed by exactly one
 * value.
 */
#include "engine/node_dump.h"

#include <cmath>
#include <cstdio>

#include "engine/node.h"

namespace engine {

namespace {

void appendNumber(std::string& out, double v) {
  // JSON has no NaN or infinity, hence null. Nine significant digits are enough to tell any two
  // floats apart, so 0.1f shows up as 0.100000001.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  out += buf;
}

void appendString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

class Writer {
 public:
  explicit Writer(bool pretty) : pretty_(pretty) {}
  std::string out;

  void key(const char* k) {
    separator();
    appendString(out, k);
    out += pretty_ ? ": " : ":";
  }
  void open(char c) {
    out += c;
    ++depth_;
    first_ = true;
  }
  void close(char c) {
    --depth_;
    // first_ is still true only when nothing was written since open, so an empty list stays on one
    // line as []. Setting it to false afterwards makes the next sibling start with a comma.
    if (pretty_ && !first_) newline();
    out += c;
    first_ = false;
  }
  void element() { separator(); }
  void numbers(std::initializer_list<double> values) {
    out += '[';
    bool first = true;
    for (double v : values) {
      if (!first) out += pretty_ ? ", " : ",";
      appendNumber(out, v);
      first = false;
    }
    out += ']';
  }
  void done() { first_ = false; }

 private:
  void separator() {
    if (!first_) out += ',';
    if (pretty_) newline();
    first_ = false;
  }
  void newline() {
    out += '\n';
    out.append(static_cast<size_t>(depth_) * 2, ' ');
  }
  bool pretty_;
  int depth_ = 0;
  bool first_ = true;
};

void dumpNode(const Node* n, Writer& w) {
  w.open('{');
  w.key("class");
  appendString(w.out, n->className());
  w.key("tag");
  appendNumber(w.out, n->getTag());
  w.key("z");
  appendNumber(w.out, n->getLocalZOrder());
  w.key("position");
  w.numbers({n->getPositionX(), n->getPositionY()});
  w.key("anchor");
  w.numbers({n->getAnchorPoint().x, n->getAnchorPoint().y});
  w.key("scaleX");
  appendNumber(w.out, n->getScaleX());
  w.key("scaleY");
  appendNumber(w.out, n->getScaleY());
  w.key("rotation");
  appendNumber(w.out, n->getRotation());
  w.key("opacity");
  appendNumber(w.out, n->getOpacity());
  w.key("color");
  w.numbers({static_cast<double>(n->getColor().r), static_cast<double>(n->getColor().g),
             static_cast<double>(n->getColor().b)});
  w.key("visible");
  w.out += n->isVisible() ? "true" : "false";
  w.key("contentSize");
  w.numbers({n->getContentSize().width, n->getContentSize().height});
  Size s = n->getContentSize();
  // Goes through the whole chain of ancestors, so the box is in world space even if the dump
  // starts below the root.
  Rect box = n->nodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
  w.key("worldBox");
  w.numbers({box.origin.x, box.origin.y, box.size.width, box.size.height});
  w.key("vertexZ");
  appendNumber(w.out, n->getVertexZ());
  NodeDescription d;
  n->describe(d);
  if (!d.textureName.empty()) {
    w.key("texture");
    appendString(w.out, d.textureName);
  }
  if (!d.particleFile.empty()) {
    w.key("particleFile");
    appendString(w.out, d.particleFile);
  }
  // Tests for presence, not for the value: a system that stopped emitting still prints false,
  // while a node that sets nothing omits the key.
  if (d.particleActive) {
    w.key("particleActive");
    w.out += *d.particleActive ? "true" : "false";
  }
  if (d.progressPercent) {
    w.key("progress");
    appendNumber(w.out, *d.progressPercent);
  }
  w.key("children");
  w.open('[');
  for (const Node* c : n->getChildren()) {
    w.element();
    dumpNode(c, w);
  }
  w.close(']');
  w.close('}');
}

}  // namespace

std::string dumpNodeTree(const Node* root, bool pretty) {
  if (!root) return "null";
  Writer w(pretty);
  dumpNode(root, w);
  return w.out;
}

}  // namespace engine
