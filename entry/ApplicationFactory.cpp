#include "entry/ApplicationFactory.h"

#include "entry/RendererContextHooks.h"

ApplicationFactory& ApplicationFactory::it() {
    static ApplicationFactory* factory = [] {
        auto* made = new ApplicationFactory();
        installRendererContextHooks(*made);
        return made;
    }();
    return *factory;
}
