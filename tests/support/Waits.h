#pragma once
// How long a test waits for a real component (libvlc, espeak-ng, WebEngine,
// an X server, a child process) before it gives up. Such waits poll, so a
// quick machine never waits this long; a loaded two-core machine running the
// tests in parallel may need much of it.

namespace qm::test {

inline constexpr int kRealComponentWaitMs = 30000;

}  // namespace qm::test
