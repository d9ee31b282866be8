#pragma once
// Splitting paths. Paths are UTF-8, and both "/" and "\" separate folders, so that paths written
// on Windows (options files, saved games) still resolve.
#include <cstddef>
#include <string>
#include <string_view>

// The position of the last separator; std::string_view::npos when there is none.
std::size_t LastSeparator(std::string_view path);

// True when the path holds a separator anywhere.
bool HasSeparator(std::string_view path);

// The file name: what follows the last separator; the whole path when it has none.
std::string FileNameOfPath(std::string_view path);

// The folder with its trailing separator; empty when the path has none.
std::string FolderOfPath(std::string_view path);

// Appends "/" unless the path already ends in a separator (or is empty).
std::string WithTrailingSeparator(const std::string& path);
