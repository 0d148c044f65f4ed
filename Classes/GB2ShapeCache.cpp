/*
 * Turns body-shape property lists into Box2D fixture definitions kept by name, then puts them onto
 * bodies on request. addShapesWithFile checks the file, takes its pixel-to-metre ratio and, for
 * each fixture entry, calls readCommon for the shared values and then addPolygons or addCircle for
 * the geometry. The read helpers parse text strictly and leave their output untouched on failure,
 * so a bad fixture value drops that polygon or fixture and not the file. Lengths are divided by
 * the ratio while reading, so addFixturesToBody hands over ready definitions and needs no scale. A
 * file must be read before its names can be found.
 */
#include "GB2ShapeCache.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/plist.h"

using engine::PlistValue;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Lets blanks follow a number but nothing else: "12 " passes and "12px" does not, although strtol
// and strtod alone would stop at the p and still return 12.
bool onlyBlanksFrom(const char* p)
{
    while (*p != '\0' && isBlank(*p)) {
        ++p;
    }
    return *p == '\0';
}

// A leaf as a decimal number; false for anything else (missing key, garbage, overflow, NaN).
bool readReal(const PlistValue& v, double& out)
{
    if (!v.isText() || v.text().empty()) {
        return false;
    }
    const char* text = v.text().c_str();
    char* end = nullptr;
    // strtod signals a range error through errno and never clears it, so an ERANGE left by an
    // earlier call would otherwise reject a good number.
    errno = 0;
    double d = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !onlyBlanksFrom(end) || !std::isfinite(d)) {
        return false;
    }
    out = d;
    return true;
}

// A leaf as a decimal integer. A real with an integral value ("1.0") is taken as well.
bool readInteger(const PlistValue& v, long& out)
{
    if (!v.isText() || v.text().empty()) {
        return false;
    }
    const char* text = v.text().c_str();
    char* end = nullptr;
    errno = 0;
    // "12" is taken here. "1.0" stops at the point, so the blank check fails and the real-number
    // route below yields 1; "1.5" fails there too, as it differs from its floor.
    long n = std::strtol(text, &end, 10);
    if (end != text && errno != ERANGE && onlyBlanksFrom(end)) {
        out = n;
        return true;
    }
    double d = 0.0;
    if (readReal(v, d) && d == std::floor(d) && d >= static_cast<double>(LONG_MIN) &&
        d <= static_cast<double>(LONG_MAX)) {
        out = static_cast<long>(d);
        return true;
    }
    return false;
}

bool readPoint(const PlistValue& v, b2Vec2& out)
{
    engine::Vec2 p;
    if (!v.isText() || !engine::parsePointText(v.text(), p) || !std::isfinite(p.x) ||
        !std::isfinite(p.y)) {
        return false;
    }
    out.Set(p.x, p.y);
    return true;
}

// Twice the signed area of the triangle o, a, b: positive for a left turn at a, zero when all
// three lie on one line. For (0,0), (1,0), (1,1) it is 1.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D's polygon Set asserts (and substitutes a box) when the points, once welded, do not span
// a real area. Check that first: weld as Box2D does, then the hull must have 3 points and area.
bool spansArea(const std::vector<b2Vec2>& points)
{
    // This distance is in metres, so the points must already have been divided by the file's
    // ratio.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& p : points) {
        bool unique = std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < weld * weld;
        });
        if (unique) {
            kept.push_back(p);
        }
    }
    if (kept.size() < 3) {
        return false;
    }
    // Both hull passes depend on this order. The first walks left to right along the lower edge,
    // the second returns along the upper one, and each pops points that do not make a left turn,
    // which leaves the hull counter-clockwise and its area positive.
    std::sort(kept.begin(), kept.end(), [](const b2Vec2& a, const b2Vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::vector<b2Vec2> hull(2 * kept.size());
    size_t k = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], kept[i]) <= 0.0f) --k;
        hull[k++] = kept[i];
    }
    for (size_t i = kept.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0.0f) --k;
        hull[k++] = kept[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped. For (0,0),
    // (1,0), (2,0) the passes leave k at 3, the resize leaves 2 points, and the line is rejected.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) {
        return false;
    }
    float area = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i) {
        area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    }
    return 0.5f * area > 4.0f * b2_epsilon;
}

// The values every fixture of a file entry shares; false (and reported) when one is missing.
bool readCommon(const PlistValue& f, b2FixtureDef& def, int& callbackValue)
{
    // Everything is read into locals first, so a failure at any key leaves def as it was.
    long category = 0, mask = 0, group = 0, sensor = 0;
    double friction = 0.0, density = 0.0, restitution = 0.0;
    if (!readInteger(f["filter_categoryBits"], category) || !readInteger(f["filter_maskBits"], mask) ||
        !readInteger(f["filter_groupIndex"], group) || !readReal(f["friction"], friction) ||
        !readReal(f["density"], density) || !readReal(f["restitution"], restitution) ||
        !readInteger(f["isSensor"], sensor)) {
        ENGINE_ASSERT(false, "Fixture lacks a required key or has a bad value; fixture skipped");
        return false;
    }
    // Box2D filters are 16 bits wide, so only the low 16 bits are kept. A mask of -1 becomes
    // 0xFFFF, and a group of 65535 turns into -1, just as -1 itself does.
    def.filter.categoryBits = static_cast<uint16>(static_cast<unsigned long>(category) & 0xFFFFu);
    def.filter.maskBits = static_cast<uint16>(static_cast<unsigned long>(mask) & 0xFFFFu);
    def.filter.groupIndex = static_cast<int16>(static_cast<uint16>(static_cast<unsigned long>(group) & 0xFFFFu));
    def.friction = static_cast<float>(friction);
    def.density = static_cast<float>(density);
    def.restitution = static_cast<float>(restitution);
    def.isSensor = sensor != 0;
    long cb = 0;
    callbackValue = 0;
    // This value is optional: when it is missing, malformed or outside the int range, the fixture
    // is kept with 0.
    if (f.has("userdataCbValue") && readInteger(f["userdataCbValue"], cb) && cb >= INT_MIN && cb <= INT_MAX) {
        callbackValue = static_cast<int>(cb);
    }
    return true;
}

void addPolygons(const PlistValue& f, const b2FixtureDef& common, int callbackValue, float ratio,
                 BodyDef& body)
{
    for (const PlistValue& polygon : f["polygons"].items()) {
        if (!polygon.isArray() || polygon.size() < 3 || polygon.size() > b2_maxPolygonVertices) {
            ENGINE_ASSERT(false, "Polygon needs 3 to 8 points; polygon skipped");
            continue;
        }
        std::vector<b2Vec2> points;
        bool ok = true;
        for (const PlistValue& item : polygon.items()) {
            b2Vec2 p;
            if (!readPoint(item, p)) {
                ok = false;
                break;
            }
            // The area check and Box2D both work in metres, so scaling comes first: at a ratio of
            // 32, the point (64, 96) becomes (2, 3).
            points.emplace_back(p.x / ratio, p.y / ratio);
        }
        if (!ok || !spansArea(points)) {
            ENGINE_ASSERT(false, "Polygon has a bad point or no area; polygon skipped");
            continue;
        }
        auto shape = std::make_unique<b2PolygonShape>();
        shape->Set(points.data(), static_cast<int32>(points.size()));
        FixtureDef record;
        record.fixture = common;
        // The raw pointer stays good after the moves below: moving a unique_ptr, also when the
        // vector grows, leaves the shape at its heap address. Record and shape must stay together,
        // as the definition does not own what it points to.
        record.fixture.shape = shape.get();
        record.shape = std::move(shape);
        record.callbackValue = callbackValue;
        body.fixtures.push_back(std::move(record));
    }
}

void addCircle(const PlistValue& f, const b2FixtureDef& common, int callbackValue, float ratio,
               BodyDef& body)
{
    const PlistValue& circle = f["circle"];
    double radius = 0.0;
    b2Vec2 position;
    if (!readReal(circle["radius"], radius) || !readPoint(circle["position"], position)) {
        ENGINE_ASSERT(false, "Circle lacks its radius or position; fixture skipped");
        return;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = static_cast<float>(radius) / ratio;
    // The centre is relative to the body's origin, so it is scaled like the polygon points and not
    // placed in the world.
    shape->m_p.Set(position.x / ratio, position.y / ratio);
    FixtureDef record;
    record.fixture = common;
    record.fixture.shape = shape.get();
    record.shape = std::move(shape);
    record.callbackValue = callbackValue;
    body.fixtures.push_back(std::move(record));
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache()
{
    static GB2ShapeCache* cache = new GB2ShapeCache();
    return cache;
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist)
{
    // Looked up before reading so that a missing file and an unreadable or empty one give
    // different log lines.
    if (engine::FileUtils::get().fullPathFor(plist).empty()) {
        ENGINE_ASSERT(false, "Shape-file not found");
        engine::log("GB2ShapeCache: no shape file \"%s\"", plist.c_str());
        return;
    }
    PlistValue dict = engine::readPlistFile(plist);
    if (!dict.isDict() || dict.size() == 0) {
        ENGINE_ASSERT(false, "plist file empty or not existing");
        engine::log("GB2ShapeCache: nothing read from \"%s\"", plist.c_str());
        return;
    }

    const PlistValue& metadata = dict["metadata"];
    long format = 0;
    // Unlike the ratio check below, this one has no return: after the report the file is still
    // read with the same keys.
    if (!readInteger(metadata["format"], format) || format != 1) {
        ENGINE_ASSERT(false, "Format not supported");
    }
    double ratio = 0.0;
    // The float test catches a ratio that is finite as a double but not as a float, such as 1e300;
    // dividing by infinity would shrink every length to 0.
    if (!readReal(metadata["ptm_ratio"], ratio) || !(ratio > 0.0) || !std::isfinite(static_cast<float>(ratio))) {
        ENGINE_ASSERT(false, "ptm_ratio missing or not above 0; nothing read");
        engine::log("GB2ShapeCache: no usable ptm_ratio in \"%s\"", plist.c_str());
        return;
    }
    // Stored only once the file has passed its checks, so a rejected file leaves the previous
    // ratio and bodies in place. Bodies from earlier files are already in metres and do not change
    // with it.
    ptmRatio = static_cast<float>(ratio);

    for (const PlistValue::Entry& entry : dict["bodies"].entries()) {
        const PlistValue& bodyData = entry.second;
        auto body = std::make_unique<BodyDef>();
        // The anchor point stays as written in the file, without division by the ratio; a missing
        // or malformed one becomes (0, 0).
        if (!readPoint(bodyData["anchorpoint"], body->anchorPoint)) {
            body->anchorPoint.SetZero();
        }
        for (const PlistValue& f : bodyData["fixtures"].items()) {
            b2FixtureDef common;
            int callbackValue = 0;
            if (!readCommon(f, common, callbackValue)) {
                continue;
            }
            const std::string& type = f["fixture_type"].text();
            if (type == "POLYGON") {
                addPolygons(f, common, callbackValue, ptmRatio, *body);
            } else if (type == "CIRCLE") {
                addCircle(f, common, callbackValue, ptmRatio, *body);
            } else {
                ENGINE_ASSERT(false, "Unknown fixtureType");
            }
        }
        // The body is stored even if all its fixtures were skipped, and is then found by name but
        // adds nothing. Replacing an entry does not disturb Box2D bodies built from the old one,
        // since they hold their own copies of the shapes.
        bodyDefs[entry.first] = std::move(body);
    }
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name)
{
    auto it = bodyDefs.find(name);
    if (it == bodyDefs.end() || body == nullptr) {
        ENGINE_ASSERT(false, "Body not in the shape cache (or no Box2D body); nothing created");
        engine::log("GB2ShapeCache: no fixtures made for \"%s\"", name.c_str());
        return;
    }
    for (const FixtureDef& record : it->second->fixtures) {
        // CreateFixture clones the shape, so one cached record can serve many bodies.
        // callbackValue is not passed on to the fixture and has to be looked up through bodyDef.
        body->CreateFixture(&record.fixture);
    }
}

const BodyDef* GB2ShapeCache::bodyDef(const std::string& name) const
{
    // find is used because operator[] would insert an empty entry for an unknown name and raise
    // bodyCount.
    auto it = bodyDefs.find(name);
    return it == bodyDefs.end() ? nullptr : it->second.get();
}

void GB2ShapeCache::clearForTests()
{
    bodyDefs.clear();
    ptmRatio = 0.0f;
}
