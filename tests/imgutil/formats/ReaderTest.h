#pragma once
// What the BMP, PSD, PNG and TIFF reader tests add to the reader fixture: files written from the
// picture fixture's bytes, reading for information only, every metadata flag, and blocks as text.
#include "support/PictureFixture.h"
#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"

class ReaderTest : public ReaderFixture {
protected:
    std::string Save(const std::string& name, const PictureFixture::TBytes& bytes)
    {
        return WriteFile(name, bytes);
    }
    bool Load(const std::string& path, int maxWidth = 0, int maxHeight = 0, bool infoOnly = false)
    {
        return Settings.ReadImageFile(path, Image, maxWidth, maxHeight, infoOnly);
    }
    // Every metadata flag set, as a program that keeps all of it would.
    void KeepEverything()
    {
        Settings.KeepIptc = Settings.KeepXmp = Settings.KeepExif = Settings.KeepComments = true;
    }
    static std::string Block(const GrlImgUt::TBlock& block, std::uint32_t size)
    {
        return block ? std::string(reinterpret_cast<const char*>(block.get()), size) : std::string();
    }
};
