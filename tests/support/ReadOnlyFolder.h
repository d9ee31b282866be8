#pragma once
// Makes a folder refuse new files for as long as the object lives: by its permissions, and where
// the tests run with the rights to ignore those (as root), by the file system's immutable flag.
#include <string>

namespace TestSupport {

class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(std::string path);
    ~TReadOnlyFolder();
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    // Whether a file can no longer be made in the folder; a test that needs it passes over its
    // case when this system offers no way.
    bool Refuses() const { return Refusing; }

private:
    std::string Path;
    bool Immutable = false;
    bool Refusing = false;
};

}
