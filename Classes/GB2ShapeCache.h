// Named body outlines read from body-shape property lists, put onto Box2D bodies on request.
#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// One fixture of a cached body: the Box2D definition and the shape it points to (owned here).
struct FixtureDef {
    b2FixtureDef fixture;
    std::unique_ptr<b2Shape> shape;
    int callbackValue = 0;
};

// One named body: its fixtures in file order and its anchor point as stored (never applied).
struct BodyDef {
    b2Vec2 anchorPoint{0.0f, 0.0f};
    std::vector<FixtureDef> fixtures;
};

class GB2ShapeCache {
public:
    // The process-wide cache, created empty on first use, never destroyed. Frame-loop thread only.
    static GB2ShapeCache* sharedGB2ShapeCache();

    // Reads the body-shape file `plist` (a bare asset name or a path) and adds its bodies; a body
    // name already cached is replaced (the old definition is freed). Bad files, fixtures and
    // polygons are reported through the assertion log and skipped; the rest is read.
    void addShapesWithFile(const std::string& plist);

    // Creates on `body` every fixture of the cached body `name`, in file order. An unknown name or
    // a null body is reported and creates nothing.
    void addFixturesToBody(b2Body* body, const std::string& name);

    // The cached body `name`, or null. Valid until that name is read again.
    const BodyDef* bodyDef(const std::string& name) const;
    size_t bodyCount() const { return bodyDefs.size(); }
    // Pixels per metre of the file read last; 0 before any.
    float getPtmRatio() const { return ptmRatio; }

    // Tests only: forgets every body and the ratio.
    void clearForTests();

private:
    GB2ShapeCache() = default;
    GB2ShapeCache(const GB2ShapeCache&) = delete;
    GB2ShapeCache& operator=(const GB2ShapeCache&) = delete;

    std::map<std::string, std::unique_ptr<BodyDef>> bodyDefs;
    float ptmRatio = 0.0f;
};
