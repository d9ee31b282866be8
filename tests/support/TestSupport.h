#pragma once
#include <QString>

namespace TestSupport {
// The private folder that stands in for HOME during this test binary's run.
QString HomeDir();
// A fresh empty folder below HomeDir(), one per call.
QString NewTempDir();
}
