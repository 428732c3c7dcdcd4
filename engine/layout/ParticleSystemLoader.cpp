/*
 * Turns layout properties into settings of a particle system. Plain numbers go through a table
 * that holds the range and the setter for each name, and values with special rules go through
 * handleOther(). Names neither of them takes fall back to the common node properties. The picture
 * and the blend function are claimed during the property pass and applied in finishNode(), which
 * reads them from the whole "properties" object.
 */
#include "engine/layout/ParticleSystemLoader.h"

#include <json/value.h>

#include <limits>

#include "engine/layout/LayoutPictures.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/layout/ParticleVisibleListener.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

// One numeric property: its name, its inclusive limits and the function that stores it. The
// lambdas in the table capture nothing, which lets them convert to this plain function pointer.
struct NumberProperty {
    const char* name;
    double min;
    double max;
    void (*apply)(ParticleSystem* system, float value);
};

constexpr double kMaxCoordinate = LayoutValues::kMaxCoordinate;
constexpr double kMaxDegrees = LayoutValues::kMaxDegrees;
constexpr double kMaxSeconds = LayoutValues::kMaxSeconds;

// A base value and its variance share one setter, so each entry passes the current value of the
// other half back in. "life" and "lifeVariance" can therefore come in either order without one
// resetting the other. For "duration", -0.5 is within the range and becomes kDurationInfinity,
// while 0 is stored as 0. A new plain number needs just a new row here.
const NumberProperty kNumberProperties[] = {
    // A negative duration emits until the system is stopped.
    {"duration", -1.0, kMaxSeconds,
     [](ParticleSystem* s, float v) { s->setDuration(v < 0.0f ? ParticleSystem::kDurationInfinity : v); }},
    {"emissionRate", 0.0, ParticleSystemLoader::kMaxEmissionRate,
     [](ParticleSystem* s, float v) { s->setEmissionRate(v); }},
    {"life", 0.0, kMaxSeconds, [](ParticleSystem* s, float v) { s->setLife(v, s->getLifeVariance()); }},
    {"lifeVariance", 0.0, kMaxSeconds, [](ParticleSystem* s, float v) { s->setLife(s->getLife(), v); }},
    {"speed", -kMaxCoordinate, kMaxCoordinate,
     [](ParticleSystem* s, float v) { s->setSpeed(v, s->getSpeedVariance()); }},
    {"speedVariance", 0.0, kMaxCoordinate, [](ParticleSystem* s, float v) { s->setSpeed(s->getSpeed(), v); }},
    {"angle", -kMaxDegrees, kMaxDegrees,
     [](ParticleSystem* s, float v) { s->setAngle(v, s->getAngleVariance()); }},
    {"angleVariance", 0.0, kMaxDegrees, [](ParticleSystem* s, float v) { s->setAngle(s->getAngle(), v); }},
    {"startSize", 0.0, kMaxCoordinate,
     [](ParticleSystem* s, float v) { s->setStartSize(v, s->getStartSizeVariance()); }},
    {"startSizeVariance", 0.0, kMaxCoordinate,
     [](ParticleSystem* s, float v) { s->setStartSize(s->getStartSize(), v); }},
    {"endSize", 0.0, kMaxCoordinate, [](ParticleSystem* s, float v) { s->setEndSize(v); }},
};

}  // namespace

ParticleSystemLoader* ParticleSystemLoader::create() {
    return createInitialized<ParticleSystemLoader>();
}

Node* ParticleSystemLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return ParticleSystem::create(kDefaultTotalParticles);
}

bool ParticleSystemLoader::onHandleProperty(Node* node, const LayoutProperty& property,
                                            LayoutReader* reader) {
    if (property.name == "picture" || property.name == "blendFunc") {
        // Must be claimed here, or handleProperty() would log both names as unknown.
        return true;  // applied by finishNode()
    }
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (!system) {
        // False leaves a node of another type to the common properties.
        return false;
    }
    // The order matters only for speed of lookup, as the two sets of names do not overlap.
    return handleNumber(system, property, reader) || handleOther(system, property, reader);
}

// Searches the table by name. True means that the name was found, even if its value was refused
// and logged; false lets handleOther() try.
bool ParticleSystemLoader::handleNumber(ParticleSystem* system, const LayoutProperty& property,
                                        LayoutReader* reader) {
    for (const NumberProperty& entry : kNumberProperties) {
        if (property.name != entry.name) {
            continue;
        }
        float value = 0.0f;
        std::string error;
        if (LayoutValues::readNumber(property.value, entry.min, entry.max, &value, &error)) {
            entry.apply(system, value);
        } else {
            warnIgnored(reader, property.name, error);
        }
        return true;
    }
    return false;
}

bool ParticleSystemLoader::handleOther(ParticleSystem* system, const LayoutProperty& property,
                                       LayoutReader* reader) {
    const std::string& name = property.name;
    const Json::Value& value = property.value;
    std::string error;
    bool valid = true;
    int integer = 0;
    bool flag = false;
    Vec2 pair;
    Color4B color;
    if (name == "totalParticles") {
        // The range test runs only after a successful read, so it never judges a leftover integer.
        // Zero is refused, and kMaxTotalParticles itself is accepted.
        valid = LayoutValues::readInteger(value, &integer, &error) && integer >= 1 &&
                integer <= kMaxTotalParticles;
        if (valid) {
            system->setTotalParticles(integer);
        } else {
            // Replaces the reader's reason, because a whole number outside the range passes the
            // read and would otherwise have no reason to log.
            error = "expected a whole number from 1 to " + std::to_string(kMaxTotalParticles);
        }
    } else if (name == "seed") {
        valid = LayoutValues::readInteger(value, &integer, &error) && integer >= 0;
        if (valid) {
            // The check for negative numbers comes first because the cast would wrap them: -1
            // would become 4294967295.
            system->setSeed(static_cast<uint32_t>(integer));
        } else {
            error = "expected a whole number not below 0";
        }
    } else if (name == "gravity") {
        if ((valid = LayoutValues::readPair(value, -kMaxCoordinate, kMaxCoordinate, &pair, &error))) {
            system->setGravity(pair);
        }
    } else if (name == "startColor" || name == "endColor") {
        // Both colors share one read and one error path; the name then picks the setter.
        if ((valid = LayoutValues::readColor4(value, &color, &error))) {
            if (name == "startColor") {
                system->setStartColor(Color4F(color));
            } else {
                system->setEndColor(Color4F(color));
            }
        }
    } else if (name == "startFromVisible") {
        // valid takes the result of the read alone, and flag is tested after it. A plain false is
        // thus a good value that installs no listener and logs nothing.
        if ((valid = LayoutValues::readBool(value, &flag, &error)) && flag) {
            system->setVisibleListener(ParticleVisibleListener::create());
        }
    } else {
        // Not a particle property, so the name goes on to the common ones.
        return false;
    }
    if (!valid) {
        warnIgnored(reader, name, error);
    }
    return true;
}

Node* ParticleSystemLoader::finishNode(Node* node, const Json::Value& properties, Node* /*parent*/,
                                       const Size& /*parentSize*/, LayoutReader* reader) {
    auto* system = dynamic_cast<ParticleSystem*>(node);
    if (!system) {
        return node;
    }
    const Json::Value& picture = LayoutValues::member(properties, "picture");
    // An absent picture is allowed and passes without a warning.
    if (!picture.isNull()) {
        std::string file;
        std::string error;
        Texture2D* texture = nullptr;
        if (LayoutValues::readString(picture, &file, &error)) {
            texture = LayoutPictures::textureForFile(file, &error);
        }
        // Null covers both failures, a value that is not a string and a file that gives no
        // texture. In either case error holds the reason from the step that failed, and
        // setTexture() is not called.
        if (texture) {
            system->setTexture(texture);
        } else {
            warnIgnored(reader, "picture", error + "; the particles are plain squares");
        }
    }
    BlendFunc blend;
    // Takes the whole object because "blendFunc" was merely claimed earlier. The system keeps its
    // present blend function unless the read reports success.
    if (readBlendFuncOf(properties, reader, &blend)) {
        system->setBlendFunc(blend);
    }
    return node;
}

}  // namespace glanport
