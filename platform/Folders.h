#pragma once
// The folders the program reads and writes. Paths are UTF-8 with "/" and every folder returned
// ends in "/". An empty answer means the folder could not be found; callers fall back as they
// see fit.
#include "platform/Paths.h"

#include <string>

// The installed data folder, "<prefix>/share/", when the program was installed with its data
// ("<prefix>/share/Tovak/" exists beside "<prefix>/bin/"); empty otherwise, e.g. in a build tree.
std::string CommonDataFolder();

// The user's data folder ($XDG_DATA_HOME, by default ~/.local/share/).
std::string UserDataFolder();

// The user's pictures folder.
std::string PicturesFolder();

// The folder of the running program.
std::string ProgramFolder();
