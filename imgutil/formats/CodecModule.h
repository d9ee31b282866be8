#pragma once
// Picture libraries that must stay out of the program's start (OpenJPEG, FFmpeg) live in modules
// of their own (imgutil/modules/), one per library family, loaded with dlopen the first time a
// picture needs one. A module has one entry point, a C function named in its interface header. A
// library whose cost on outside bytes cannot be bounded from outside runs in a helper program
// beside the modules instead.
#include <string>
#include <vector>

namespace GrlImgUt {

// The folders a module is looked for in: the program's own folder, then the folder the modules
// were built into (where the tests and fuzz targets find them). Both absolute.
std::vector<std::string> CodecModuleFolders();

// The entry point `symbol` of the module file `fileName` from the first folder that holds it, or
// null when none does. A module, once loaded, stays for the rest of the run.
void* CodecModuleEntry(const std::string& fileName, const char* symbol);

// The path of the helper program `fileName` (one that does a library's risky work in a process of
// its own, HelperProcess.h) in the first folder that holds it; empty when none does.
std::string CodecHelperPath(const std::string& fileName);

// The same, loaded and looked up only on the first call for this entry point type: callers keep
// the answer in a function-local static.
template <class TEntry> TEntry LoadCodecEntry(const std::string& fileName, const char* symbol)
{
    return reinterpret_cast<TEntry>(CodecModuleEntry(fileName, symbol));
}

}
