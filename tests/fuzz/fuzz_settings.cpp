// The settings file reader on any bytes: no crash, nothing larger than the limit is taken, and
// whatever was read writes out and reads back to the same file, each name once whatever its case.
// A file too large to write leaves the one that was read as it was.
#include "FuzzSupport.h"
#include "WorkLimit.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* KeyPath = "software\\Gorlunde\\Tovak";

QByteArray Contents(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TFuzzWorkLimit limit(data, size);
    // In memory where the system offers it: every save flushes its file to disk.
    static QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/fuzz_settings-XXXXXX")
                                                          : QDir::tempPath() + "/fuzz_settings-XXXXXX");
    static const std::string file = [] {
        RegKey::SetRootFolder(HKey::CurrentUser, folder.path().toStdString());
        const std::string path = RegKey::KeyFile(HKey::CurrentUser, KeyPath);
        QDir().mkpath(folder.path() + "/Gorlunde");
        return path;
    }();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(QString::fromStdString(file));
        FuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(input) == input.size());
    }

    const std::unique_ptr<RegKey> read = RegKey::Open(HKey::CurrentUser, KeyPath);
    FuzzCheck((read != nullptr) == (static_cast<std::int64_t>(size) <= RegKey::MaxFileSize));
    if (!read)
        return 0;
    const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, KeyPath);
    FuzzCheck(key != nullptr);
    const std::uint8_t probe[] = {1, 0, '%'};
    if (!key->SetBinary("FuzzProbe", probe)) {
        FuzzCheck(Contents(file) == input);
        return 0;
    }
    const QByteArray once = Contents(file);
    FuzzCheck(static_cast<std::int64_t>(once.size()) <= RegKey::MaxFileSize);
    const std::unique_ptr<RegKey> again = RegKey::Create(HKey::CurrentUser, KeyPath);
    FuzzCheck(again != nullptr);
    const std::optional<RegValue> value = again->Query("fUZZpROBE");
    FuzzCheck(value && value->Type == REG_BINARY
              && value->Data == std::vector<std::uint8_t>(probe, probe + 3));
    FuzzCheck(again->SetBinary("FUZZPROBE", probe));
    FuzzCheck(Contents(file) == once);
    return 0;
}
