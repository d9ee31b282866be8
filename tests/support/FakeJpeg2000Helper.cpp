// A JPEG 2000 helper program that misbehaves on purpose, for the reader's tests of what a helper
// may do (imgutil/formats/Jpeg2000Wire.h). It answers the headers and the plan as the real one
// does for an 8 x 8 picture, then, once told to go, does what its first argument says:
//   garbage   sends a piece whose samples claim terabytes
//   dies      sends half a piece, then kills itself
//   spins     works without end, having counted little work: its limit must end it
//   works     works without end, having counted much: only a stop ends it soon
// It writes its process id to the file named by its second argument once told to go, so that a
// test knows when the decoding began and can look for the process afterwards.
#include "imgutil/formats/Jpeg2000Wire.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace GrlImgUt::J2kWire;

namespace {

bool Read(void* data, std::size_t size) { return ::read(STDIN_FILENO, data, size) == static_cast<ssize_t>(size); }
void Write(const void* data, std::size_t size) { (void)!::write(STDOUT_FILENO, data, size); }

}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    std::int64_t command = 0;
    if (!Read(&command, sizeof command) || command != Header)
        return 1;
    const THeaderReply header{1, 8, 8};
    Write(&header, sizeof header);
    TPlanRequest request;
    if (!Read(&request, sizeof request))
        return 1;
    const TPlanReply plan{1, mode == "works" ? std::int64_t{1} << 40 : 1, 1};
    Write(&plan, sizeof plan);
    if (!Read(&command, sizeof command) || command != Go)
        return 1;
    if (std::FILE* pid = std::fopen(argv[2], "w")) {
        std::fprintf(pid, "%d\n", static_cast<int>(::getpid()));
        std::fclose(pid);
    }
    const TPieceHead piece{Decoded, 1};
    TComponentHead component;
    component.Width = component.Height = 8;
    component.Precision = 8;
    component.HasSamples = 1;
    if (mode == "garbage") {
        component.Width = std::int64_t{1} << 32;
        component.Columns = std::int64_t{1} << 32;
        component.Rows = 1;
        Write(&piece, sizeof piece);
        Write(&component, sizeof component);
        return 0;
    }
    if (mode == "dies") {
        component.Columns = component.Rows = 8;
        Write(&piece, sizeof piece);
        Write(&component, sizeof component);
        const std::int32_t half[32] = {};
        Write(half, sizeof half);
        ::kill(::getpid(), SIGKILL);
    }
    for (volatile unsigned long spin = 0;; ++spin) {
    }
}
