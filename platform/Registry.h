#pragma once
// The settings store that stands in for the registry. A key path such as
// "software\Gorlunde\Tovak" is one file: for the current user "$XDG_CONFIG_HOME/Gorlunde/Tovak.reg",
// for the machine "/etc/xdg/Gorlunde/Tovak.reg", which is never written. Each value keeps its type
// and its exact bytes; value names compare without regard to case. Every change rewrites the file
// atomically and answers whether that worked.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class HKey { CurrentUser, LocalMachine };

// Value types, with the registry's numbers.
enum RegType : std::uint32_t { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4 };

struct RegValue {
    std::uint32_t Type = REG_NONE;
    std::vector<std::uint8_t> Data;
};

class RegKey {
public:
    // The most the program writes into a key file: five texts of at most a path's length (4096
    // bytes: SaveDir, SavePrfx, ScrptDir, SelProf, TovOpts), the 36-, 60-, 28- and 1-byte
    // blocks, every byte escaped as "%XX" at worst, their names and the first line: about 62 KB.
    // A larger file is no key file of ours; none larger is written either, so that what is
    // written reads back.
    static constexpr std::int64_t MaxFileSize = 64 * 1024;

    // Opens an existing key for reading; null when it does not exist or is not a readable file.
    static std::unique_ptr<RegKey> Open(HKey root, std::string_view path);
    // Opens a key for writing, creating it when needed; null for the machine's keys and for a
    // path that does not name a key.
    static std::unique_ptr<RegKey> Create(HKey root, std::string_view path);

    // A value with its type and bytes; nothing when there is no such value.
    std::optional<RegValue> Query(std::string_view name) const;
    // Reads a value into a buffer as the registry does: it fails when the value is missing or
    // larger than `size`; on success `size` becomes the value's byte count.
    bool Read(std::string_view name, void* buffer, std::uint32_t& size, std::uint32_t* type = nullptr) const;

    bool SetValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
    // A REG_SZ value of the text's bytes and a terminating zero.
    bool SetString(std::string_view name, std::string_view text);
    bool SetBinary(std::string_view name, std::span<const std::uint8_t> data);
    bool DeleteValue(std::string_view name);

    // The file that holds this key.
    const std::string& FilePath() const { return File; }

    // The folder that holds each root's keys: $XDG_CONFIG_HOME (or ~/.config) and /etc/xdg.
    static std::string RootFolder(HKey root);
    // Tests point a root elsewhere; an empty folder restores the default.
    static void SetRootFolder(HKey root, std::string folder);
    // The file of a key path, or empty when the path does not name a key.
    static std::string KeyFile(HKey root, std::string_view path);

private:
    struct Entry {
        std::string Name;
        RegValue Value;
    };
    RegKey() = default;
    bool Load();
    bool Save() const;
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    void Add(std::string name, RegValue value);
    void Reindex();

    std::string File;
    bool Writable = false;
    bool Loaded = false;          // the file was read, or made, by this key: a save may replace it
    std::vector<Entry> Entries;   // in the order of the file
    // Where each name stands in Entries, by its lower-case form.
    std::unordered_map<std::string, std::size_t> Index;
};
