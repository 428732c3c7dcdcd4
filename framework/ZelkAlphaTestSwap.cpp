/*
 * Records each lent sprite's shader and threshold, sets the alpha-test pair, and puts the records
 * back in the destructor. Sprites are kept as raw pointers, so they must outlive this object.
 */
#include "framework/ZelkAlphaTestSwap.h"

#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/sprite/Sprite.h"

using glanport::GLProgram;
using glanport::Sprite;

ZelkAlphaTestSwap::ZelkAlphaTestSwap(glanport::Renderer& renderer, float alphaThreshold)
    : _renderer(renderer),
      _alphaTest(renderer.getProgramCache().getProgram(glanport::GLProgramCache::kTexturedColorAlphaTest)),
      _alphaThreshold(alphaThreshold) {}

ZelkAlphaTestSwap::~ZelkAlphaTestSwap() {
    for (const Saved& entry : _saved) {
        entry.sprite->setShaderProgram(entry.program);
        entry.sprite->setAlphaThreshold(entry.threshold);
    }
}

// Lend a sprite only once: a second record would hold the alpha-test shader, and the destructor
// would apply that one last.
void ZelkAlphaTestSwap::lendTo(Sprite* sprite) {
    GLProgram* program = sprite->getShaderProgram();
    // The sprite may hold the only other reference, which the swap would drop.
    _saved.push_back({sprite, glanport::RetainPtr<GLProgram>(program), sprite->getAlphaThreshold()});
    sprite->setShaderProgram(_alphaTest);
    sprite->setAlphaThreshold(_alphaThreshold);
}

void ZelkAlphaTestSwap::lendToStandardSprites(Sprite* sprite) {
    GLProgram* program = sprite->getShaderProgram();
    // A sprite without a shader counts as standard too, and its saved null is what it gets back.
    if (!program || program == _renderer.getTexturedProgram()) {
        lendTo(sprite);
    }
}
