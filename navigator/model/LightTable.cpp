/*
 * Gives the light animation a single program-wide state, which is made on first use.
 */
#include "model/LightTable.h"

TLightAnimation& LightAnimation() {
    static TLightAnimation animation;
    return animation;
}
