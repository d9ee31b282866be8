#include "imgutil/OptionBlocks.h"

#include <gtest/gtest.h>

using GrlImgUt::TColOpts;
using GrlImgUt::TImgOpts;

TEST(OptionBlocks, EveryFieldKeepsItsStoredBytes)
{
    TImgOpts defaults;
    defaults.SetDefaults();
    const TImgOpts::TBytes defaultBytes = {
        0,    'j',  'p', 'g', 0, 0, 0,  0,   // format choice, save format, version
        92,   0,    0,   0,   1, 0, 0,  0,   // JPEG quality, lossless JPEG-2000
        0xB2, 0x80, 0,   0,   1, 0, 0,  0,   // TIFF compression, spare int32
        1,    1,    0,   0,   1, 0, 72, 0,   // script choices, preview, spare int16
        0,    0,    0,   0,                  // write EXIF
    };
    EXPECT_EQ(defaults.Bytes(), defaultBytes);

    TImgOpts opts;
    opts.SetUseFormat(1);
    opts.SetSaveFormat("abcdefgh");
    opts.SetVersion(36);
    opts.SetJpegQuality(0x01020304);
    opts.SetLosslessJp2(5);
    opts.SetTiffCompression(-2);
    opts.SetSpare32(0x0A0B0C0D);
    opts.SetSaveScript(6);
    opts.SetScriptPlace(2);
    opts.SetShowPreview(7);
    opts.SetSpare16(-3);
    opts.SetWriteExif(9);
    const TImgOpts::TBytes bytes = {
        1,    'a',  'b',  'c',  'd',  'e',  'f',  36,     // format choice, save format, version
        4,    3,    2,    1,    5,    0,    0,    0,      // JPEG quality, lossless JPEG-2000
        0xFE, 0xFF, 0xFF, 0xFF, 0x0D, 0x0C, 0x0B, 0x0A,   // TIFF compression, spare int32
        6,    2,    0,    0,    7,    0,    0xFD, 0xFF,   // script choices, preview, spare int16
        9,    0,    0,    0,                              // write EXIF
    };
    EXPECT_EQ(opts.Bytes(), bytes);
    EXPECT_EQ(opts.UseFormat(), 1);
    EXPECT_EQ(opts.SaveFormat(), "abcdef");
    EXPECT_EQ(opts.Version(), 36);
    EXPECT_EQ(opts.JpegQuality(), 0x01020304);
    EXPECT_EQ(opts.LosslessJp2(), 5);
    EXPECT_EQ(opts.TiffCompression(), -2);
    EXPECT_EQ(opts.Spare32(), 0x0A0B0C0D);
    EXPECT_EQ(opts.SaveScript(), 6);
    EXPECT_EQ(opts.ScriptPlace(), 2);
    EXPECT_EQ(opts.ShowPreview(), 7);
    EXPECT_EQ(opts.Spare16(), -3);
    EXPECT_EQ(opts.WriteExif(), 9);

    // The colour defaults leave bytes 24, 25, 58 and 59 as they were.
    TColOpts colours;
    colours.Bytes().fill(0xEE);
    colours.SetDefaults();
    TColOpts::TBytes colourBytes{};
    colourBytes[0] = 1;
    colourBytes[24] = colourBytes[25] = colourBytes[58] = colourBytes[59] = 0xEE;
    EXPECT_EQ(colours.Bytes(), colourBytes);
}

TEST(OptionBlocks, TheSaveFormatEndsAtItsFirstZero)
{
    TImgOpts opts;
    opts.SetSaveFormat("abcdef");
    EXPECT_EQ(opts.SaveFormat(), "abcdef");
    // A block older than version 35 holds four letters.
    opts.ClearOldFormatTail();
    EXPECT_EQ(opts.SaveFormat(), "abcd");
    opts.SetSaveFormat("abcdef");
    opts.SetSaveFormat("tif");
    EXPECT_EQ(opts.SaveFormat(), "tif");
    opts.SetSaveFormat("");
    EXPECT_EQ(opts.SaveFormat(), "");
}
