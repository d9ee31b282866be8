// Writes the fuzz_settings seeds into FOLDER/fuzz_settings: the settings file as the program
// writes it (the picture settings' and the options' values), a machine file naming a shared
// options file, and one by hand with what a file written elsewhere may hold (comments, CRLF
// line ends, escapes, damaged lines, a name twice in two cases).
#include "platform/Registry.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* KeyPath = "software\\Gorlunde\\Tovak";

std::vector<std::uint8_t> Block(std::size_t size, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i * 7);
    return bytes;
}

// The key file written through the program's own store, moved to `to`.
bool Written(const std::filesystem::path& work, const std::filesystem::path& to, void (*fill)(RegKey&))
{
    std::filesystem::remove_all(work);
    RegKey::SetRootFolder(HKey::CurrentUser, work.string());
    const std::unique_ptr<RegKey> key = RegKey::Create(HKey::CurrentUser, KeyPath);
    if (!key)
        return false;
    fill(*key);
    std::error_code error;
    std::filesystem::copy_file(key->FilePath(), to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "fuzz_settings";
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "make_settings_seeds";
    std::filesystem::create_directories(folder);
    bool ok = Written(work, folder / "user.reg", [](RegKey& key) {
        key.SetBinary("ImgOpts", Block(36, 0));
        key.SetString("SaveDir", "/home/player/Pictures");
        key.SetString("SavePrfx", "Sav");
        key.SetString("ScrptDir", "");
        key.SetBinary("ColOpts", Block(60, 1));
        key.SetString("SelProf", "/home/player/profil é.icc");
        key.SetString("TovOpts", "/home/player/.local/share/Tovak/TovOpts.tov");
        key.SetBinary("TovSet", std::vector<std::uint8_t>{1});
        key.SetBinary("TovOps", Block(28, 0xA0));
    });
    ok = Written(work, folder / "machine.reg",
                 [](RegKey& key) {
                     key.SetString("TovOptn", "/usr/share/Tovak/TovOptn.tov");
                     const std::string expand = "$HOME/TovOptn.tov";
                     std::vector<std::uint8_t> bytes(expand.begin(), expand.end());
                     bytes.push_back(0);
                     key.SetValue("TovOptX", REG_EXPAND_SZ, bytes);
                 })
        && ok;
    std::filesystem::remove_all(work);

    std::FILE* file = std::fopen((folder / "by-hand.reg").c_str(), "wb");
    const std::string text = "# written elsewhere\r\nTovOps=3:%A0%00%00%00Wg%00%00%00%00%00%00%00"
                             "%00%00%00%00%00%00%00%00%00%00%00%00%00%00\r\ntovops=3:%A0%00\n"
                             "Odd%3DName%25=1:a=b#c%00\n%23Hash=4:%01%00%00%00\nNoColon=3\n"
                             "Bad=x:00\nHex=3:%G1\nHuge=99999999999:00\n=3:%01\nTail=3:%0";
    ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && ok;
    ok = file && std::fclose(file) == 0 && ok;
    return ok ? 0 : 1;
}
