#include "tests/support/visibility.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace tbtest {

namespace {

// A pixel belongs to the node when the node alone covers it at least a quarter as much as the
// node's opacity lets it: its soft rim does not count, so a shape is not judged by its
// anti-aliasing, and a faint node (dust fading in) is judged by what covers it, not by how faint
// the level makes it.
constexpr double kOwnShare = 0.25;
// A picture drawn above takes a pixel when it is this opaque there (alpha 0..255).
constexpr int kCoverAlpha = 250;
// The share of its own pixels a node must show.
constexpr double kEnough = 0.5;

VisibilityCheck* gActive = nullptr;
const GameDriver* gActiveDriver = nullptr;

// A row names one check, or every check whose name starts so when it ends with '*'.
bool matches(const KnownHidden& k, int level, const std::string& what)
{
    if (k.level != level)
        return false;
    const std::string row = k.what;
    if (!row.empty() && row.back() == '*')
        return what.compare(0, row.size() - 1, row, 0, row.size() - 1) == 0;
    return what == row;
}

const std::vector<KnownHidden>* gKnownOverride = nullptr;

const std::vector<KnownHidden>& knownTable()
{
    return gKnownOverride ? *gKnownOverride : knownHidden();
}

bool isKnown(int level, const std::string& what)
{
    for (const KnownHidden& k : knownTable())
        if (matches(k, level, what))
            return true;
    return false;
}

std::string pictureOf(const engine::Node* node)
{
    engine::NodeDescription description;
    node->describe(description);
    if (!description.textureName.empty())
        return description.textureName;
    if (!description.particleFile.empty())
        return description.particleFile;
    return std::string();
}

// The picture of the node, or of its first descendant that has one (a menu item shows its image).
std::string firstPictureIn(const engine::Node* node)
{
    std::string picture = pictureOf(node);
    for (size_t i = 0; picture.empty() && i < node->getChildren().size(); ++i)
        picture = firstPictureIn(node->getChildren()[i]);
    return picture;
}

std::string nameOf(const engine::Node* node)
{
    const std::string picture = pictureOf(node);
    return picture.empty() ? node->className() : "\"" + picture + "\"";
}

// The nodes that draw, in the order the renderer visits them (invisible subtrees skipped).
void drawOrder(engine::Node* node, std::vector<engine::Node*>& out)
{
    if (!node->isVisible())
        return;
    const std::vector<engine::Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        drawOrder(children[i], out);
}

bool within(const engine::Node* node, const engine::Node* ancestor)
{
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

engine::Node* rootOf(engine::Node* node)
{
    while (node->getParent() != nullptr)
        node = node->getParent();
    return node;
}

std::string slug(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep)
            out += c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

engine::RefPtr<engine::Image> adopt(engine::Image* made)
{
    engine::RefPtr<engine::Image> image(made);
    made->release();  // the RefPtr holds the only reference
    return image;
}

// TB_VISIBILITY_IMAGES=all writes the pictures of every check, not only of those that fail.
bool allImages()
{
    const char* v = getenv("TB_VISIBILITY_IMAGES");
    return v != nullptr && std::string(v) == "all";
}

bool withinAny(const engine::Node* node, const std::vector<engine::Node*>& group)
{
    return std::any_of(group.begin(), group.end(), [node](const engine::Node* g) { return within(node, g); });
}

// The world box of a node's content.
engine::Rect worldBox(const engine::Node* node)
{
    const engine::Size s = node->getContentSize();
    return node->nodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

engine::AffineTransform intoBox(int x0, int y0)
{
    return engine::AffineTransform::translation(static_cast<float>(-x0), static_cast<float>(-y0));
}

// The pictures drawn after the object that cover its hidden pixels (screen column, row from the
// top), each drawn alone over the object's box: "name z Z (N px)", most first, three at most.
std::vector<std::string> coversOf(const std::vector<engine::Node*>& group, int x0, int y0, int bw, int bh,
                                  const std::vector<std::pair<int, int>>& hidden)
{
    std::vector<std::string> out;
    engine::Director& director = engine::Director::get();
    engine::Scene* scene = director.getRunningScene();
    if (scene == nullptr || hidden.empty())
        return out;
    std::vector<engine::Node*> order;
    drawOrder(scene, order);
    auto first = order.end();
    for (engine::Node* n : group)
        first = std::min(first, std::find(order.begin(), order.end(), n));
    if (first == order.end())
        return out;
    const int H = static_cast<int>(director.getWinSize().height);
    const engine::Rect box(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(bw),
                           static_cast<float>(bh));
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(bw, bh));
    if (!target)
        return out;
    std::vector<std::pair<long, std::string>> covers;
    for (auto it = first + 1; it != order.end(); ++it) {
        engine::Node* above = *it;
        if (withinAny(above, group) || !worldBox(above).intersectsRect(box))
            continue;
        // Its own picture only: its children come on their own turn.
        target->clear(0.0f, 0.0f, 0.0f, 0.0f);
        target->begin();
        above->draw(engine::Renderer::get(), intoBox(x0, y0) * above->nodeToWorldTransform());
        target->end();
        engine::RefPtr<engine::Image> alone = adopt(target->newImage());
        if (alone->empty())
            continue;
        const uint8_t* p = alone->data().data();
        long count = 0;
        for (const auto& px : hidden) {
            const int col = px.first - x0;
            const int glRow = H - 1 - px.second - y0;  // row in the box from the bottom
            const int row = bh - 1 - glRow;
            if (col >= 0 && col < bw && row >= 0 && row < bh)
                count += p[(static_cast<size_t>(row) * bw + col) * 4 + 3] >= kCoverAlpha ? 1 : 0;
        }
        if (count > 0)
            covers.emplace_back(count, nameOf(above) + " z " + std::to_string(above->getLocalZOrder()));
    }
    std::stable_sort(covers.begin(), covers.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    for (size_t i = 0; i < covers.size() && i < 3; ++i)
        out.push_back(covers[i].second + " (" + std::to_string(covers[i].first) + " px)");
    return out;
}

// One look at an object: the figures and the three pictures they come from.
struct Look {
    bool measured = false;
    bool inScene = false;
    ShownResult result;
    engine::RefPtr<engine::Image> screen;  // A: the screen as it is
    engine::RefPtr<engine::Image> hidden;  // B: the same without the object
    engine::RefPtr<engine::Image> alone;   // C: the object alone over its box
};

// What the screen shows now, upright: the host's shot, black first, then the running scene.
engine::RefPtr<engine::Image> shoot(engine::RenderTexture* screen)
{
    screen->clear(0.0f, 0.0f, 0.0f, 1.0f);
    screen->begin();
    screen->visitNode(engine::Director::get().getRunningScene());
    screen->end();
    return adopt(screen->newImage());
}

// The screen pixels no picture draws on: the scene rendered over a clear screen leaves them clear.
long barePixels(engine::RenderTexture* screen)
{
    screen->clear(0.0f, 0.0f, 0.0f, 0.0f);
    screen->begin();
    screen->visitNode(engine::Director::get().getRunningScene());
    screen->end();
    engine::RefPtr<engine::Image> image = adopt(screen->newImage());
    const std::vector<uint8_t>& px = image->data();
    long bare = 0;
    for (size_t i = 3; i < px.size(); i += 4)
        bare += px[i] == 0 ? 1 : 0;
    return bare;
}

// What an object shows now (no frame runs; its visibility is put back as it was).
Look lookAt(const std::vector<engine::Node*>& group, engine::RenderTexture* screen)
{
    Look look;
    const bool complete = !group.empty() && std::none_of(group.begin(), group.end(),
                                                         [](const engine::Node* n) { return n == nullptr; });
    if (!complete || screen == nullptr || !engine::Renderer::get().available())
        return look;
    look.measured = true;
    engine::Node* node = group.front();
    ShownResult& r = look.result;
    r.picture = pictureOf(node);
    engine::Director& director = engine::Director::get();
    const engine::Size win = director.getWinSize();
    const int W = static_cast<int>(win.width), H = static_cast<int>(win.height);

    // The object's box on screen, in whole pixels. World space is the space of its scene, which
    // the screen shows as it is.
    engine::Rect box = worldBox(node);
    for (const engine::Node* n : group)
        box = box.unionWithRect(worldBox(n));
    const int x0 = static_cast<int>(std::floor(box.getMinX()));
    const int y0 = static_cast<int>(std::floor(box.getMinY()));
    const int bw = std::max(0, static_cast<int>(std::ceil(box.getMaxX())) - x0);
    const int bh = std::max(0, static_cast<int>(std::ceil(box.getMaxY())) - y0);
    const bool inScene = look.inScene = std::all_of(group.begin(), group.end(), [&](engine::Node* n) {
        return rootOf(n) == director.getContentScene();
    });

    // A: the screen as it is. B: the same with the object (and its children) hidden. C: the
    // object alone over a transparent box, the pixels it would cover if nothing were above it.
    // Visibility is put back as it was: no frame runs, the game sees nothing of this.
    look.screen = shoot(screen);
    const engine::Image* a = look.screen.get();
    std::vector<bool> wasVisible;
    for (engine::Node* n : group) {
        wasVisible.push_back(n->isVisible());
        n->setVisible(false);
    }
    look.hidden = shoot(screen);
    const engine::Image* b = look.hidden.get();
    if (bw > 0 && bh > 0 && bw <= 4096 && bh <= 4096) {
        engine::RefPtr<engine::RenderTexture> alone(engine::RenderTexture::create(bw, bh));
        if (alone) {
            alone->clear(0.0f, 0.0f, 0.0f, 0.0f);
            alone->begin();
            // Drawn as it stands even where it is hidden now: the footprint is what it would cover.
            for (engine::Node* n : group) {
                const engine::Node* parent = n->getParent();
                const engine::AffineTransform toParent =
                    parent != nullptr ? parent->nodeToWorldTransform() : engine::AffineTransform::identity();
                n->setVisible(true);
                n->visit(engine::Renderer::get(), intoBox(x0, y0) * toParent);
                n->setVisible(false);
            }
            alone->end();
            look.alone = adopt(alone->newImage());
        }
    }
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->setVisible(wasVisible[i]);

    // "Half of its box in its own pixels": a carrot or a leaf fills only part of its box, the
    // rest is transparent and shows nothing whatever lies there. So the measure is the object's
    // own pixels (C) inside its box, and the share of them that the screen shows as the object's
    // (A differs from B there). A pixel off the screen is a pixel not shown.
    std::vector<std::pair<int, int>> hidden;  // screen pixels (column, row from the top)
    int opacity = 0;
    for (const engine::Node* n : group)
        opacity = std::max(opacity, static_cast<int>(n->getOpacity()));
    const int ownAlpha = std::max(1, static_cast<int>(std::lround(kOwnShare * opacity)));
    const engine::Image* c = look.alone.get();
    if (c != nullptr && !c->empty() && inScene) {
        const uint8_t* pa = a->data().data();
        const uint8_t* pb = b->data().data();
        const uint8_t* pc = c->data().data();
        for (int row = 0; row < bh; ++row) {
            // C's row from the top is GL row bh-1-row, screen GL row y0+bh-1-row.
            const int screenRow = H - 1 - (y0 + bh - 1 - row);
            for (int col = 0; col < bw; ++col) {
                if (pc[(static_cast<size_t>(row) * bw + col) * 4 + 3] < ownAlpha)
                    continue;
                ++r.footprint;
                const int x = x0 + col;
                if (x < 0 || x >= W || screenRow < 0 || screenRow >= H)
                    continue;
                // Shown when hiding the object changes the pixel at all: the renderer draws the same
                // frame twice bit for bit, so any change is the object's, even where its colour is
                // close to what lies behind it (a green button on a green bush still shows). Only
                // what is drawn over it takes its pixels away.
                const size_t at = (static_cast<size_t>(screenRow) * W + x) * 4;
                if (pa[at] != pb[at] || pa[at + 1] != pb[at + 1] || pa[at + 2] != pb[at + 2])
                    ++r.visible;
                else
                    hidden.emplace_back(x, screenRow);
            }
        }
    }
    r.ratio = r.footprint > 0 ? static_cast<double>(r.visible) / static_cast<double>(r.footprint) : 0.0;
    if (r.footprint == 0 || r.ratio < kEnough)
        r.coveredBy = coversOf(group, x0, y0, bw, bh, hidden);
    return look;
}

}  // namespace

GameDriver::Options visibilityOptions()
{
    GameDriver::Options options;
    options.gl = true;
    options.drawFrames = false;
    return options;
}

struct VisibilityCheck::Impl {
    GameDriver* driver = nullptr;
    int level = 0;
    engine::RefPtr<engine::RenderTexture> screen;
    std::string imageDir;

    std::string saveImages(const ShownResult& r, const engine::Image& a, const engine::Image& b,
                           const engine::Image& c)
    {
        if (imageDir.empty()) {
            const char* base = getenv("TMPDIR");
            std::string pattern =
                std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tb-visibility-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr)
                return "(no folder for the pictures)";
            imageDir = pattern;
        }
        char head[32];
        std::snprintf(head, sizeof head, "/level%02d-%02d-", r.level, r.index);
        const std::string stem = imageDir + head + slug(r.what);
        a.savePNG(stem + "-screen.png", false);
        b.savePNG(stem + "-hidden.png", false);
        c.savePNG(stem + "-alone.png", true);
        return stem + "-{screen,hidden,alone}.png";
    }
};

VisibilityCheck::VisibilityCheck(GameDriver& driver, int level) : impl_(new Impl)
{
    impl_->driver = &driver;
    impl_->level = level;
    EXPECT_EQ(gActive, nullptr) << "one visibility check at a time";
    EXPECT_TRUE(driver.hasGL()) << "the visibility check needs the offscreen GL view";
    const engine::Size win = engine::Director::get().getWinSize();
    impl_->screen = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    EXPECT_TRUE(impl_->screen) << "no render texture for the screen";
    gActive = this;
    gActiveDriver = &driver;
    // The road's buttons and cards, and any other item a body taps once it holds still.
    driver.setBeforeSteadyTap([this](engine::Node* node) {
        measure(node, "steady tap: " + (node != nullptr ? firstPictureIn(node) : std::string("nothing")));
    });
}

KnownHiddenOverride::KnownHiddenOverride(const std::vector<KnownHidden>& table)
{
    gKnownOverride = &table;
}

KnownHiddenOverride::~KnownHiddenOverride()
{
    gKnownOverride = nullptr;
}

VisibilityCheck::~VisibilityCheck()
{
    impl_->driver->setBeforeSteadyTap(nullptr);
    gActive = nullptr;
    gActiveDriver = nullptr;
    // A known row the playthrough never reaches names no check: it is stale or misspelt.
    if (!::testing::Test::HasFatalFailure()) {
        for (const KnownHidden& k : knownTable()) {
            if (k.level != impl_->level)
                continue;
            const bool seen = std::any_of(results_.begin(), results_.end(),
                                          [&](const ShownResult& r) { return matches(k, r.level, r.what); });
            EXPECT_TRUE(seen) << "level " << k.level << ": the known hidden \"" << k.what
                              << "\" is never checked (see tests/support/known_hidden.cpp)";
        }
    }
    double lowest = 1.0;
    std::string lowestWhat;
    for (const ShownResult& r : results_)
        if (r.ratio < lowest) {
            lowest = r.ratio;
            lowestWhat = r.what;
        }
    std::printf("[visibility] level %d: %zu checks, lowest %.2f%s%s\n", impl_->level, results_.size(), lowest,
                lowestWhat.empty() ? "" : " at ", lowestWhat.c_str());
    delete impl_;
}

VisibilityCheck* VisibilityCheck::active(const GameDriver& driver)
{
    return gActiveDriver == &driver ? gActive : nullptr;
}

ShownResult VisibilityCheck::measure(engine::Node* node, const std::string& what)
{
    return measure(std::vector<engine::Node*>{node}, what);
}

ShownResult VisibilityCheck::measure(const std::vector<engine::Node*>& group, const std::string& what)
{
    Look look = lookAt(group, impl_->screen.get());
    ShownResult& r = look.result;
    r.level = impl_->level;
    r.index = static_cast<int>(results_.size()) + 1;
    r.what = what;
    if (!look.measured) {
        ADD_FAILURE() << "level " << r.level << ": nothing to look at for \"" << what << "\"";
        results_.push_back(r);
        return r;
    }
    const bool shown = r.footprint > 0 && r.ratio >= kEnough;
    const bool known = isKnown(r.level, what);
    if ((!shown || allImages()) && look.alone)
        r.images = impl_->saveImages(r, *look.screen, *look.hidden, *look.alone);

    char figures[96];
    std::snprintf(figures, sizeof figures, "%.2f (%ld of %ld own pixels)", r.ratio, r.visible, r.footprint);
    std::string line = "level " + std::to_string(r.level) + ", check " + std::to_string(r.index) + " \"" + what +
                       "\", " + nameOf(group.front()) + ": " + figures;
    if (!look.inScene)
        line += ", not in the running scene";
    if (!r.coveredBy.empty()) {
        line += ", under";
        for (const std::string& cover : r.coveredBy)
            line += " " + cover;
    }
    if (!r.images.empty())
        line += "; pictures: " + r.images;
    std::printf("[visibility] %s%s\n", shown ? "" : (known ? "KNOWN HIDDEN " : "HIDDEN "), line.c_str());
    if (known) {
        EXPECT_FALSE(shown) << line << "\nit shows now: take {" << r.level << ", \"" << what
                            << "\"} off the table in tests/support/known_hidden.cpp";
    } else {
        EXPECT_TRUE(shown) << line << "\nless than half of the object the next touch is meant for shows";
    }
    results_.push_back(r);
    return r;
}

long VisibilityCheck::bareScreen(const std::string& what)
{
    const long bare = engine::Renderer::get().available() ? barePixels(impl_->screen.get()) : 0;
    std::printf("[visibility] level %d, \"%s\": %ld screen pixels bare\n", impl_->level, what.c_str(), bare);
    EXPECT_EQ(bare, 0) << "level " << impl_->level << ", " << what
                       << ": no picture draws on part of the screen (it shows black)";
    return bare;
}

void expectScreenCovered(GameDriver& d, const std::string& what)
{
    if (VisibilityCheck* check = VisibilityCheck::active(d))
        check->bareScreen(what);
}

ShownResult measureShown(const std::vector<engine::Node*>& group)
{
    const engine::Size win = engine::Director::get().getWinSize();
    engine::RefPtr<engine::RenderTexture> screen(
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)));
    return lookAt(group, screen.get()).result;
}

void expectShown(GameDriver& d, engine::Node* node, const std::string& what)
{
    if (VisibilityCheck* check = VisibilityCheck::active(d))
        check->measure(node, what);
}

void expectShown(GameDriver& d, const std::vector<engine::Node*>& group, const std::string& what)
{
    if (VisibilityCheck* check = VisibilityCheck::active(d))
        check->measure(group, what);
}

}  // namespace tbtest
