/*
 * Maps registry key paths onto text files that hold one "name=type:bytes" line per value, with %XX
 * escapes. Open and Create turn the path into a file through KeyFile and RootFolder, then Load
 * parses that file into Entries and Index. Each change goes through Add or an erase, then Save,
 * which rewrites the whole file through TSafeFile. When the save fails, the in-memory entries are
 * put back. Index maps each lower-cased name to its position in Entries, so it must be rebuilt
 * whenever Entries is shortened or replaced.
 */
#include "platform/Registry.h"

#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {

// Empty means the root's default folder; SetRootFolder fills these.
std::string UserRootOverride;
std::string MachineRootOverride;

// Only ASCII letters are lowered, so names differing in case outside A to Z, such as UTF-8
// letters, stay distinct.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Value names compare without regard to case: this is the form they are looked up by.
std::string LowerName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Bytes outside plain printable ASCII, and the characters the line format uses, become %XX:
// "#" too, since a line that begins with it is a comment.
void Escape(std::string& out, std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        // Example: the name "a=b" is written as "a%3Db", a zero byte as "%00", and "%" itself as
        // "%25", so Unescape never takes a literal percent for an escape.
        if (b >= 0x20 && b <= 0x7E && b != '%' && b != '=' && b != '#') {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow '%'. Example: in "ab%4" (size 4), i is 2 and i + 2 is 4, so
        // this fails; Load then skips the whole line.
        if (i + 2 >= text.size())
            return false;
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool ValidComponent(std::string_view c)
{
    // An empty component, ".", "..", a slash or NUL is refused, so a key path cannot climb out of
    // the root folder or reach past its own name.
    return !c.empty() && c != "." && c != ".." && c.find('/') == std::string_view::npos
        && c.find('\0') == std::string_view::npos;
}

}

std::string RegKey::RootFolder(HKey root)
{
    if (root == HKey::LocalMachine)
        return MachineRootOverride.empty() ? std::string("/etc/xdg") : MachineRootOverride;
    if (!UserRootOverride.empty())
        return UserRootOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

void RegKey::SetRootFolder(HKey root, std::string folder)
{
    (root == HKey::LocalMachine ? MachineRootOverride : UserRootOverride) = std::move(folder);
}

std::string RegKey::KeyFile(HKey root, std::string_view path)
{
    // Example: "Software\Gorlunde\Tovak" drops the prefix whatever its case and gives
    // "<root>/Gorlunde/Tovak.reg"; "a\\b" has an empty part and gives nothing.
    constexpr std::string_view software = "software\\";
    if (path.size() >= software.size() && SameName(path.substr(0, software.size()), software))
        path.remove_prefix(software.size());
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        const std::string_view part = path.substr(0, cut);
        if (!ValidComponent(part))
            return {};
        parts.push_back(part);
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + 1);
    }
    const std::string base = RootFolder(root);
    // RootFolder may be empty when Qt finds no config location; then there is no file.
    if (parts.empty() || base.empty())
        return {};
    std::string file = base;
    for (std::string_view part : parts) {
        file += '/';
        file += part;
    }
    return file + ".reg";
}

std::unique_ptr<RegKey> RegKey::Open(HKey root, std::string_view path)
{
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<RegKey> key(new RegKey);
    key->File = KeyFile(root, path);
    // Writable stays false, so every change through a key opened this way fails.
    if (key->File.empty() || !key->Load())
        return nullptr;
    return key;
}

std::unique_ptr<RegKey> RegKey::Create(HKey root, std::string_view path)
{
    // Only the current user's root is ever written.
    if (root != HKey::CurrentUser)
        return nullptr;
    std::unique_ptr<RegKey> key(new RegKey);
    key->File = KeyFile(root, path);
    if (key->File.empty())
        return nullptr;
    key->Writable = true;
    // A key file that stands there is written again only once it was read; a new one is made
    // only where nothing stands yet.
    const QFileInfo info(QString::fromStdString(key->File));
    // A broken link is not reported by exists() but is caught by isSymLink(). It goes to Load,
    // which fails on it, so no file is created through the link.
    if (info.exists() || info.isSymLink()) {
        if (!key->Load())
            return nullptr;
    } else if (!key->Save()) {
        return nullptr;
    }
    key->Loaded = true;
    return key;
}

bool RegKey::Load()
{
    // A file that is not regular, or is larger than MaxFileSize, fails as a whole.
    const std::optional<QByteArray> bytes = ReadRegularFile(File, MaxFileSize);
    if (!bytes)
        return false;
    const QByteArray& all = *bytes;
    Entries.clear();
    Index.clear();
    std::string_view rest(all.constData(), static_cast<std::size_t>(all.size()));
    std::string valueName, data;
    // A line that cannot be read is passed over; the others still count.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without "\n" consumes the rest.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view rhs = line.substr(eq + 1);
        const std::size_t colon = rhs.find(':');
        // At most 10 digits keep the uint64 sum from overflowing (9999999999 fits), so the range
        // check below sees the true value. Example: "4294967296:" is skipped.
        if (colon == std::string_view::npos || colon == 0 || colon > 10)
            continue;
        std::uint64_t type = 0;
        bool digits = true;
        for (char c : rhs.substr(0, colon)) {
            if (c < '0' || c > '9')
                digits = false;
            else
                type = type * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // Escape writes '=' as %3D, so the first '=' always separates the name. A name met twice
        // keeps the later value through Add.
        if (!digits || type > 0xFFFFFFFFu || !Unescape(line.substr(0, eq), valueName)
            || !Unescape(rhs.substr(colon + 1), data))
            continue;
        Add(valueName,
            RegValue{static_cast<std::uint32_t>(type), std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    return true;
}

bool RegKey::Save() const
{
    if (!Writable)
        return false;
    const QString name = QString::fromStdString(File);
    if (!QDir().mkpath(QFileInfo(name).path()))
        return false;
    // The header begins with '#', so Load skips it.
    std::string text = "# Tovak settings: name=type:bytes, with %XX for other bytes\n";
    for (const Entry& e : Entries) {
        Escape(text, e.Name);
        text += '=';
        text += std::to_string(e.Value.Type);
        text += ':';
        Escape(text,
               std::string_view(reinterpret_cast<const char*>(e.Value.Data.data()), e.Value.Data.size()));
        text += '\n';
    }
    // Refuses to write what Load would refuse to read back.
    if (static_cast<std::int64_t>(text.size()) > MaxFileSize)
        return false;
    // The target may be replaced only once this key read or made it.
    TSafeFile file(File, Loaded ? TReplace::Allowed : TReplace::Never);
    return file.Open()
        && file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
        && file.Commit();
}

RegKey::Entry* RegKey::Find(std::string_view name)
{
    const auto found = Index.find(LowerName(name));
    // The pointer is invalidated by any push_back on Entries.
    return found == Index.end() ? nullptr : &Entries[found->second];
}

const RegKey::Entry* RegKey::Find(std::string_view name) const
{
    return const_cast<RegKey*>(this)->Find(name);
}

std::optional<RegValue> RegKey::Query(std::string_view name) const
{
    if (const Entry* e = Find(name))
        return e->Value;
    return std::nullopt;
}

bool RegKey::Read(std::string_view name, void* buffer, std::uint32_t& size, std::uint32_t* type) const
{
    const Entry* e = Find(name);
    // Example: a 5-byte value with size 4 fails and leaves size at 4.
    if (!e || e->Value.Data.size() > size)
        return false;
    // An empty value copies nothing, so the buffer is not touched.
    if (!e->Value.Data.empty())
        std::memcpy(buffer, e->Value.Data.data(), e->Value.Data.size());
    size = static_cast<std::uint32_t>(e->Value.Data.size());
    if (type)
        *type = e->Value.Type;
    return true;
}

// A name met again replaces the value it had and keeps its place.
void RegKey::Add(std::string name, RegValue value)
{
    if (Entry* e = Find(name)) {
        e->Value = std::move(value);
        return;
    }
    // Entries.size() before the push is the new entry's position.
    Index.emplace(LowerName(name), Entries.size());
    Entries.push_back({std::move(name), std::move(value)});
}

void RegKey::Reindex()
{
    Index.clear();
    for (std::size_t i = 0; i < Entries.size(); ++i)
        Index.emplace(LowerName(Entries[i].Name), i);
}

bool RegKey::SetValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data)
{
    if (!Writable)
        return false;
    // The copy lets a failed save restore the entries, because Add may have appended one or
    // replaced a value.
    std::vector<Entry> before = Entries;
    Add(std::string(name), RegValue{type, std::vector<std::uint8_t>(data.begin(), data.end())});
    if (Save())
        return true;
    Entries = std::move(before);   // what is held stays what the file holds
    Reindex();
    return false;
}

bool RegKey::SetString(std::string_view name, std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Example: "abc" is stored as the 4 bytes 61 62 63 00.
    bytes.push_back(0);
    return SetValue(name, REG_SZ, bytes);
}

bool RegKey::SetBinary(std::string_view name, std::span<const std::uint8_t> data)
{
    return SetValue(name, REG_BINARY, data);
}

bool RegKey::DeleteValue(std::string_view name)
{
    if (!Writable)
        return false;
    const Entry* e = Find(name);
    if (!e)
        return false;
    std::vector<Entry> before = Entries;
    // Erasing shifts every later entry, so their Index positions are stale until Reindex.
    Entries.erase(Entries.begin() + (e - Entries.data()));
    Reindex();
    if (Save())
        return true;
    Entries = std::move(before);
    Reindex();
    return false;
}
