/*
 * Turns four arrow-key states into a gravity reading of length 1.
 */
#include "host/desktop/tilt_keys.h"

#include <cmath>

namespace desktop {

Tilt tiltForArrows(bool left, bool right, bool up, bool down)
{
    Tilt t;
    t.x = (right ? kArrowTilt : 0.0) - (left ? kArrowTilt : 0.0);
    t.y = (up ? kArrowTilt : 0.0) - (down ? kArrowTilt : 0.0);
    // Two tilted axes leave 0.5 under the root.
    t.z = -std::sqrt(1.0 - t.x * t.x - t.y * t.y);
    return t;
}

}  // namespace desktop
