#pragma once

namespace engine {
class Platform;
}

// Frame cost of a busy 3D world against a clear-and-present frame, printed
// as a ratio; heap allocations per world frame.
int RunWorldFrames(engine::Platform& platform);
