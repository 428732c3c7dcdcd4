/*
 * Builds the one shared factory on first use and never destroys it.
 */
#include "entry/ApplicationFactory.h"

ApplicationFactory& ApplicationFactory::it() {
    static ApplicationFactory* factory = new ApplicationFactory();
    return *factory;
}
