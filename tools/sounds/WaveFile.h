#pragma once
#include <string>
#include <vector>

namespace Sounds {

// Writes mono samples in -1..1 as a 16-bit PCM RIFF/WAVE file. Answers false when the file
// could not be written completely.
bool WriteWave(const std::string& path, const std::vector<float>& samples, int sampleRate);

}
