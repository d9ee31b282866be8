#pragma once
// The one way the program writes a file: the new content goes into a temporary file beside the
// target ("<name>.tmp-XXXXXX"), every write and the flush to disk are checked, and only then is it
// renamed over the target, so that a failed or interrupted save leaves the old file whole. Only a
// regular file, or a link to one, is ever replaced; a link stays a link and its target gets the
// new content. A device, FIFO, socket, folder or broken link is refused and left alone.
#include <QIODevice>

#include <optional>
#include <string>

// Whether a save may replace a file that already stands at the target.
enum class TReplace {
    Allowed,
    // Only a new file may be made: the caller has not read whatever might stand there.
    Never,
};

class TSafeFile : public QIODevice {
public:
    explicit TSafeFile(std::string path, TReplace replace = TReplace::Allowed);
    ~TSafeFile() override;
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Creates the temporary file beside the target, after removing stale ones of earlier runs.
    // False when the target is refused or the folder does not allow the file.
    bool Open();
    // Flushes the new file to disk and renames it over the target; false, with the old file left
    // as it was, when any write or the flush failed, or the target changed into something that
    // must not be replaced. True once the target holds the new file: the flush of the folder's
    // entry that follows is tried, but cannot undo the rename, and does not change the answer.
    bool Commit();
    // Throws the new file away.
    void Cancel();
    // An uncommitted file is thrown away.
    void close() override;
    bool isSequential() const override { return true; }

    // Writes and reads at an offset of the new file, for writers whose library seeks back to finish
    // what it wrote (not to be mixed with write(), which goes on at its own position). A write
    // past the end leaves zeros in the gap; a failed or short write fails the commit as any does.
    // ReadAt answers the bytes read, 0 at the end, -1 on failure.
    bool WriteAt(qint64 offset, const char* data, qint64 size);
    qint64 ReadAt(qint64 offset, char* data, qint64 size) const;

    // The file that a commit replaces: the path, or the end of its chain of links.
    const std::string& Target() const { return TargetPath; }

    // Test seams, for every file from then on. Writes fail once this many bytes went to a file
    // (negative: never); every flush to disk fails while set, like a failing disk; only the
    // flushes of folders fail while FailFolderSyncs is set.
    static void FailWritesAfter(qint64 bytes);
    static void FailSyncs(bool fail);
    static void FailFolderSyncs(bool fail);

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Discard();
    // Writes at `offset`, or at the file's own position when it is negative.
    bool WriteOut(qint64 offset, const char* data, qint64 size);

    std::string Path;
    std::string TargetPath;
    std::string TempPath;
    TReplace Replace;
    int Fd = -1;
    qint64 Written = 0;
    bool WriteFailed = false;
};

// The file that a save to `path` would replace: the path itself when it names a regular file or
// nothing yet, the end of its chain of links when it is a link to a regular file; nothing when
// the save must be refused (a device, FIFO, socket, folder, broken link or a folder in the way).
std::optional<std::string> SaveTargetOf(const std::string& path);

// Removes the temporary files that interrupted saves of `path` left beside it: only names of
// the writer's own pattern for this very file, and only those no running save holds locked;
// where the file system keeps no locks, that cannot be told, and none is removed.
void RemoveStaleTemporaries(const std::string& path);

// Renames `from` to `to` only when nothing stands at `to`; false otherwise (errno EEXIST).
bool RenameNoReplace(const std::string& from, const std::string& to);

// How many names MoveAside tries: "<path><suffix>", then ".1" to ".99" after it.
inline constexpr int MaxKeptAside = 100;

// Keeps a file that must not be lost out of the way: renames `path` to the first of
// "<path><suffix>", "<path><suffix>.1", "<path><suffix>.2" ... that is free, never replacing what
// stands there (files kept aside before stay). Answers the new name; nothing when the file could
// not be moved, all those names being taken included, and then it stays where it was.
std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix);
