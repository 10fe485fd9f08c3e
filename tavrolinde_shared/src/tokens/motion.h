// Animation durations that fall to zero when the platform asks for reduced motion.
#pragma once

#include <chrono>

namespace tavro {

namespace Motion {

// True when the platform's accessibility settings ask for animations to be disabled; false when the
// setting is off or unknown.
bool reduced();

// Zero while reduced() is true, else `duration`.
std::chrono::milliseconds resolve(std::chrono::milliseconds duration);
int resolveMs(int durationMs);

}  // namespace Motion

}  // namespace tavro
