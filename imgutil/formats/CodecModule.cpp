#include "imgutil/formats/CodecModule.h"

#include <dlfcn.h>
#include <unistd.h>
#include <filesystem>
#include <system_error>

// TOVAK_CODEC_MODULE_DIR comes from the build (imgutil/CMakeLists.txt).

namespace GrlImgUt {

std::vector<std::string> CodecModuleFolders()
{
    std::vector<std::string> folders;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.push_back(program.parent_path().string());
    folders.emplace_back(TOVAK_CODEC_MODULE_DIR);
    return folders;
}

void* CodecModuleEntry(const std::string& fileName, const char* symbol)
{
    for (const std::string& folder : CodecModuleFolders()) {
        // Only an absolute path keeps the system's library search (and the current folder) out.
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        std::error_code error;
        if (!path.is_absolute() || !std::filesystem::is_regular_file(path, error))
            continue;
        // Never closed: the library's code stays in use for as long as the program runs.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        if (void* entry = ::dlsym(module, symbol))
            return entry;
    }
    return nullptr;
}

std::string CodecHelperPath(const std::string& fileName)
{
    for (const std::string& folder : CodecModuleFolders()) {
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        std::error_code error;
        if (path.is_absolute() && std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0)
            return path.string();
    }
    return {};
}

}
