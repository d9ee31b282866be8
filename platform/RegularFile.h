#pragma once
// Opening the program's own files for reading: only regular files (links followed), since a
// FIFO or a device would block or never end, and within a size limit where a whole file is read.
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QFile;

// Whether a path (UTF-8) names a regular file, links followed.
bool IsRegularFile(const std::string& path);

// A descriptor open for reading when the path names a regular file, and that file's size in
// `size` when asked; -1 otherwise. The caller owns the descriptor.
int OpenRegularFileDescriptor(const std::string& path, std::int64_t* size = nullptr);

// The file open for reading when the path names a regular file; null otherwise.
std::unique_ptr<QFile> OpenRegularFile(const std::string& path);

// The whole content of a regular file of at most `maxSize` bytes; nothing for anything else,
// and for a larger file, which is refused before it is read.
std::optional<QByteArray> ReadRegularFile(const std::string& path, qint64 maxSize);
