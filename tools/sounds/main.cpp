// Writes the game's nine sounds as NAME.wav into the given folder (by default res/sounds of the
// source tree). Everything is synthesised here; no recorded samples are used.
#include "SoundRecipes.h"
#include "WaveFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : TOVAK_SOUNDS_DIR;
    int failures = 0;
    for (const Sounds::Recipe& recipe : Sounds::AllRecipes()) {
        const Sounds::Track track = recipe.Make();
        const std::string path = folder + "/" + recipe.Name + ".wav";
        if (Sounds::WriteWave(path, track, Sounds::SampleRate)) {
            std::printf("%-9s %.3f s  %s\n", recipe.Name, double(track.size()) / Sounds::SampleRate,
                        path.c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
