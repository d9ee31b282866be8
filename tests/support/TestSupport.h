#pragma once
#include <QString>

class QTemporaryDir;

namespace TestSupport {
// Points HOME, the XDG folders and the runtime folder into `home`, and picks the offscreen
// platform unless one is set, so that a test binary touches none of the real user's files and
// parallel binaries never share one. Runs before the application exists.
void UsePrivateHome(const QTemporaryDir& home);
// The private folder that stands in for HOME during this test binary's run.
QString HomeDir();
// A fresh empty folder below HomeDir(), one per call.
QString NewTempDir();
}
