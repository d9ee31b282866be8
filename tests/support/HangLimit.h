#pragma once
// How long a test waits for what it waits for (a window, a dialog, a read, a process) before it
// calls the wait hung. Tests order events by waiting for them; this bound only ends a run that
// would otherwise never end, so it stays far above what any wait takes on a busy computer under
// the sanitizers.
namespace TestSupport {
inline constexpr int HangMs = 120'000;
}
