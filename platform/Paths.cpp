/*
 * Splits paths at the last '/' or '\', treating both characters as separators.
 */
#include "platform/Paths.h"

namespace {
constexpr std::string_view Separators = "/\\";
}

std::size_t LastSeparator(std::string_view path) { return path.find_last_of(Separators); }

bool HasSeparator(std::string_view path) { return path.find_first_of(Separators) != std::string_view::npos; }

std::string FileNameOfPath(std::string_view path)
{
    const std::size_t cut = LastSeparator(path);
    // For "a/b\c.txt" the cut falls at the backslash and gives "c.txt"; a path that ends in a
    // separator gives an empty name.
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string FolderOfPath(std::string_view path)
{
    const std::size_t cut = LastSeparator(path);
    // The folder keeps its separator: "a/b/c" gives "a/b/".
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string WithTrailingSeparator(const std::string& path)
{
    // An empty path stays empty, so callers can still tell that a folder was not found.
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}
