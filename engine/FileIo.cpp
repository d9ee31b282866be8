#include "engine/FileIo.h"

#include <QFile>
#include <QFileInfo>

namespace {

qint64 WriteLimit = -1;

void PutLe(std::uint8_t* at, std::uint32_t bits)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint32_t GetLe(const std::uint8_t* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return bits;
}

}

bool ReadBytes(QIODevice& file, void* data, qint64 size)
{
    auto* out = static_cast<char*>(data);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(out + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ReadUInt32(QIODevice& file, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!ReadBytes(file, bytes, 4))
        return false;
    value = GetLe(bytes);
    return true;
}

bool ReadInt32(QIODevice& file, std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadUInt32(file, bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ReadBool(QIODevice& file, bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadBytes(file, &byte, 1))
        return false;
    value = byte != 0;
    return true;
}

bool ReadChar(QIODevice& file, char& value) { return ReadBytes(file, &value, 1); }

bool WriteBytes(QIODevice& file, const void* data, qint64 size)
{
    const auto* in = static_cast<const char*>(data);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(in + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteUInt32(QIODevice& file, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutLe(bytes, value);
    return WriteBytes(file, bytes, 4);
}

bool WriteInt32(QIODevice& file, std::int32_t value)
{
    return WriteUInt32(file, static_cast<std::uint32_t>(value));
}

bool WriteBool(QIODevice& file, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return WriteBytes(file, &byte, 1);
}

bool WriteChar(QIODevice& file, char value) { return WriteBytes(file, &value, 1); }

bool IsRegularFile(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const QFileInfo info(QString::fromStdString(path));
    return info.isFile();
}

std::unique_ptr<QFile> OpenRegularFile(const std::string& path)
{
    if (!IsRegularFile(path))
        return nullptr;
    auto file = std::make_unique<QFile>(QString::fromStdString(path));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

TSafeFile::TSafeFile(const std::string& path)
    : QSaveFile(QString::fromStdString(path))
{
}

TSafeFile::~TSafeFile()
{
    // An uncommitted file is thrown away; the old one stays.
    if (isOpen())
        cancelWriting();
}

bool TSafeFile::Open()
{
    written = 0;
    writeFailed = false;
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TSafeFile::Commit()
{
    if (!isOpen())
        return false;
    if (writeFailed || error() != QFileDevice::NoError || !flush()) {
        cancelWriting();
        commit();
        return false;
    }
    return commit();
}

void TSafeFile::FailWritesAfter(qint64 bytes) { WriteLimit = bytes; }

qint64 TSafeFile::writeData(const char* data, qint64 size)
{
    if (WriteLimit >= 0 && written + size > WriteLimit) {
        // Like a full disk: what still fits goes out, then the writes fail.
        const qint64 room = WriteLimit - written;
        if (room > 0) {
            const qint64 n = QSaveFile::writeData(data, room);
            if (n > 0)
                written += n;
        }
        writeFailed = true;
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    const qint64 n = QSaveFile::writeData(data, size);
    if (n < 0)
        writeFailed = true;
    else
        written += n;
    return n;
}
