// The arrow keys as the device's tilt.
#pragma once

namespace desktop {

// An accelerometer reading in units of gravity.
struct Tilt {
    double x = 0.0, y = 0.0, z = -1.0;
};

// How far one held arrow tilts the device, in units of gravity.
constexpr double kArrowTilt = 0.5;

// The reading while these arrows are held: Left -0.5 x, Right +0.5 x, Up +0.5 y, Down -0.5 y
// (opposite arrows cancel), z = -sqrt(1 - x^2 - y^2) so the reading stays 1 g long; no arrow
// reads as the device lying flat, (0, 0, -1).
Tilt tiltForArrows(bool left, bool right, bool up, bool down);

}  // namespace desktop
