// Whether a name still stands for an open file: the check the lock and the safe writer make before
// they trust what they opened.
#include "platform/FileIdentity.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

void Put(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("x");
}

}

TEST(FileIdentity, ANameStandsForTheOpenFileOnlyWhileItNamesThatVeryFile)
{
    struct Case {
        const char* what;
        // What happens to the name "file" (and its folder) after the file is opened.
        void (*change)(const std::string& dir);
        bool named;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, true},
        {"a second hard link made",
         [](const std::string& d) { ::link((d + "file").c_str(), (d + "other").c_str()); }, true},
        {"removed", [](const std::string& d) { ::unlink((d + "file").c_str()); }, false},
        {"another file put in its place",
         [](const std::string& d) {
             Put(d + "new");
             ::rename((d + "new").c_str(), (d + "file").c_str());
         },
         false},
        {"a link to it put in its place",
         [](const std::string& d) {
             ::rename((d + "file").c_str(), (d + "moved").c_str());
             ::symlink("moved", (d + "file").c_str());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = TestSupport::NewTempDir().toStdString() + "/";
        Put(dir + "file");
        const int fd = ::open((dir + "file").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        c.change(dir);
        EXPECT_EQ(StillNamed(fd, dir + "file"), c.named);
        ::close(fd);
    }
    EXPECT_FALSE(StillNamed(-1, "/"));
}
