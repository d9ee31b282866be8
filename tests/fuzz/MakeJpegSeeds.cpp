// Writes the fuzz_jpeg seeds: a few small JPEG files that reach each part of the reader (colour,
// grey, progressive, CMYK, the densities, every kind of metadata marker, and a header of many
// markers).
#include "support/JpegFixture.h"

#include <cstdio>
#include <string>

using JpegFixture::TPicture;

namespace {

void Stripes(int x, int y, std::uint8_t* p)
{
    p[0] = static_cast<std::uint8_t>(x * 16);
    p[1] = static_cast<std::uint8_t>(y * 16);
    p[2] = static_cast<std::uint8_t>((x + y) * 8);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_jpeg_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    const auto write = [&](const char* name, const TPicture& picture) {
        ok = JpegFixture::Write(folder + "/" + name, picture) && ok;
    };

    TPicture colour;
    colour.Pixel = Stripes;
    colour.Quality = 50;
    colour.DensityUnit = 1;
    colour.XDensity = colour.YDensity = 96;
    write("colour.jpg", colour);

    TPicture grey;
    grey.Width = grey.Height = 8;
    grey.Space = JpegFixture::TSpace::Grey;
    grey.DensityUnit = 2;
    grey.XDensity = 118;
    grey.YDensity = 59;
    write("grey.jpg", grey);

    TPicture progressive = colour;
    progressive.Width = 24;
    progressive.Progressive = true;
    progressive.Jfif = false;
    write("progressive.jpg", progressive);

    TPicture cmyk;
    cmyk.Width = cmyk.Height = 8;
    cmyk.Space = JpegFixture::TSpace::Cmyk;
    write("cmyk.jpg", cmyk);

    TPicture markers;
    markers.Width = markers.Height = 8;
    markers.Markers = {
        JpegFixture::Marker(JpegFixture::Com, "a comment", {}),
        JpegFixture::Marker(JpegFixture::App1, "Exif", {0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}),
        JpegFixture::Marker(JpegFixture::App1, std::string("http://ns.adobe.com/xap/1.0/") + '\0',
                            {'<', 'x', '/', '>'}),
        JpegFixture::Marker(JpegFixture::App13, "Photoshop ", {'3', '.', '0', 0, '8', 'B', 'I', 'M', 4, 4}),
        JpegFixture::IccChunk(2, 2, 12, 0xA2),
        JpegFixture::IccChunk(1, 2, 20, 0xA1),
    };
    write("markers.jpg", markers);

    // A thousand empty APP2 markers around the chunks of a profile: what a header of many markers
    // costs.
    TPicture many;
    many.Width = many.Height = 8;
    const auto empty = JpegFixture::EmptyMarkers(JpegFixture::App2, 1000);
    many.Markers = {JpegFixture::IccChunk(2, 2, 12, 0xA2)};
    many.Markers.insert(many.Markers.end(), empty.begin(), empty.end());
    many.Markers.push_back(JpegFixture::IccChunk(1, 2, 20, 0xA1));
    write("many-app2.jpg", many);
    return ok ? 0 : 1;
}
