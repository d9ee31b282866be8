#pragma once
// Checked binary input and output for the program's own files (options files and saved games):
// little-endian fields, one at a time, each read or write answering whether it was complete; a
// reader that opens only regular files; and a writer that replaces a file only once the new one
// is whole on disk.
#include <QIODevice>
#include <QSaveFile>

#include <cstdint>
#include <memory>
#include <string>

class QFile;

bool ReadBytes(QIODevice& file, void* data, qint64 size);
bool ReadInt32(QIODevice& file, std::int32_t& value);
bool ReadUInt32(QIODevice& file, std::uint32_t& value);
// One byte: false for 0, true for anything else.
bool ReadBool(QIODevice& file, bool& value);
bool ReadChar(QIODevice& file, char& value);

bool WriteBytes(QIODevice& file, const void* data, qint64 size);
bool WriteInt32(QIODevice& file, std::int32_t value);
bool WriteUInt32(QIODevice& file, std::uint32_t value);
// One byte, 0 or 1.
bool WriteBool(QIODevice& file, bool value);
bool WriteChar(QIODevice& file, char value);

// Opens a path (UTF-8) for reading when it names a regular file; a folder, a FIFO or a device
// would block or mislead the readers. Null when it cannot be opened.
std::unique_ptr<QFile> OpenRegularFile(const std::string& path);

// Whether a path names a regular file (links followed).
bool IsRegularFile(const std::string& path);

// A file written beside its target and renamed over it by Commit, so that a failed save leaves
// the old file whole. Unbuffered, so that every write reports its own outcome: a buffered write
// error would only show when the file is closed.
class TSafeFile : public QSaveFile {
public:
    explicit TSafeFile(const std::string& path);
    ~TSafeFile() override;

    // Creates the temporary file; false when the folder does not allow it.
    bool Open();
    // Renames the new file over the old one when every write was complete; false otherwise, and
    // the old file stays as it was.
    bool Commit();

    // Test seam: every file fails its writes once this many bytes were written to it (negative:
    // never).
    static void FailWritesAfter(qint64 bytes);

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 written = 0;
    bool writeFailed = false;
};
