#pragma once
// What the reader tests share: a settings object with a throw-away registry, a folder for the
// files written, and the image slot the loader fills.
#include "support/PictureFixture.h"
#include "support/PixelProbe.h"

#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        Folder = TestSupport::NewTempDir().toStdString();
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    std::string Save(const std::string& name, const PictureFixture::TBytes& bytes)
    {
        const std::string path = Folder + "/" + name;
        EXPECT_TRUE(PictureFixture::WriteFile(path, bytes));
        return path;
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

    std::string Folder;
    GrlImgUt::TImgSettings Settings{"Gorlunde\\ReaderTest"};
    std::unique_ptr<GrlImgUt::TDibImage> Image;
};
