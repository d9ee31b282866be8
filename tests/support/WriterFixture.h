#pragma once
// What the picture-writer tests share: the reader fixture (its settings, folder and loader slot,
// through which written files are read back), pictures whose every pixel has a colour of its own,
// and the comparison of a written picture with the area it was saved from.
#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

class WriterFixture : public ReaderFixture {
protected:
    // Every test starts from the default options and writes none back for the next one to find.
    void SetUp() override
    {
        ReaderFixture::SetUp();
        Settings.ImgOpts.SetDefaults();
        Settings.OptionsDirty = Settings.ColorOptionsDirty = false;
    }
    // A picture of coded pixels (PixelProbe::Coded) at the given resolution.
    static std::unique_ptr<GrlImgUt::TDibImage> Picture(int width, int height, int dpi = 96)
    {
        auto image = std::make_unique<GrlImgUt::TDibImage>();
        EXPECT_TRUE(image->Create(width, height, dpi, dpi));
        PixelProbe::FillCoded(*image);
        return image;
    }
    // Saves the rectangle of `image` under `name` in the test's folder; answers the writer's result.
    bool Save(const std::string& name, const GrlImgUt::TDibImage& image,
              const GrlImgUt::TDibImage* metadata = nullptr, int x = 0, int y = 0, int width = 0,
              int height = 0, bool transparent = false, std::uint32_t transparentColour = 0)
    {
        return Settings.WriteImageFile(PathOf(name), &image, metadata, x, y, width, height, transparent,
                                       transparentColour);
    }
    // The largest difference of any channel between the loaded picture and the area of `from` at
    // (x, y) of the loaded picture's size; -1 when the loaded picture does not fit there.
    int Difference(const GrlImgUt::TDibImage& from, int x = 0, int y = 0) const
    {
        if (!Image || Image->Width + x > from.Width || Image->Height + y > from.Height)
            return -1;
        int most = 0;
        for (int j = 0; j < Image->Height; ++j)
            for (int i = 0; i < Image->Width; ++i) {
                const std::uint8_t* a = PixelProbe::At(*Image, i, j);
                const std::uint8_t* b = PixelProbe::At(from, x + i, y + j);
                for (int c = 0; c < 3; ++c)
                    most = std::max(most, std::abs(a[c] - b[c]));
            }
        return most;
    }
};
