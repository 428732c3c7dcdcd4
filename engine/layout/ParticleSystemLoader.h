#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

class ParticleSystem;

// "ParticleSystem": an emitter with its particle parameters, an optional "picture" and "blendFunc", and
// "startFromVisible": the system starts over each time it is shown after having been hidden.
class ParticleSystemLoader : public NodeLoader {
public:
    static constexpr int kDefaultTotalParticles = 100;
    // Every particle is kept in memory; a document asking for more is surely damaged.
    static constexpr int kMaxTotalParticles = 10000;
    static constexpr double kMaxEmissionRate = 10000.0;

    static ParticleSystemLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
    // The picture is set before the blend function, since a new texture resets the blend function.
    Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                     LayoutReader* reader) override;

private:
    // The plain numbers; false when the name is not one of them.
    static bool handleNumber(ParticleSystem* system, const LayoutProperty& property, LayoutReader* reader);
    static bool handleOther(ParticleSystem* system, const LayoutProperty& property, LayoutReader* reader);
};

}  // namespace glanport
