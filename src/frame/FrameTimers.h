#pragma once
// Ids of the main frame's own timers. The activities of the practice pages
// own theirs; these are the frame's.

namespace qm {

inline constexpr int kTimerDesktopTextExpiry = 13;     // 10 s after a desktop text
inline constexpr int kTimerMicrophoneMeter = 120;      // 100 ms while listening
inline constexpr int kTimerPlaybackDisplay = 301;      // 300 ms, from the end of start-up
inline constexpr int kTimerTextChannels = 661;         // 100 ms, desktop text and frame commands
inline constexpr int kTimerShowFrame = 1001;           // once, as soon as the event loop runs
inline constexpr int kTimerSecondStartup = 1002;       // once, 1 s after the frame shows
inline constexpr int kTimerNotices = 1006;             // 100 ms, notices and status text
inline constexpr int kTimerHideNotice = 1009;          // once, the notice's seconds
inline constexpr int kTimerPausePracticePlayers = 7100;  // once, 200 ms after a category switch

}  // namespace qm
