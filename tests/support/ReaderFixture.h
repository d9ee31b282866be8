#pragma once
// What the picture-reader tests share: a settings object whose options live in a folder of the
// test's own, a folder for the files the test writes, and the loader's slot.
#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class ReaderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        Folder = TestSupport::NewTempDir().toStdString();
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    std::string PathOf(const std::string& name) const { return Folder + "/" + name; }
    // Writes the bytes to a file of that name in the test's folder and answers its path.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << path;
        return path;
    }
    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        return WriteFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    bool Load(const std::string& path, int maxWidth = 0, int maxHeight = 0)
    {
        return Settings.ReadImageFile(path, Image, maxWidth, maxHeight, false);
    }
    // The state a reader leaves when it refused a file before making a surface.
    bool Untouched() const
    {
        return Image && Image->Width == 1 && Image->Height == 1 && Image->SourceWidth == 1;
    }

    std::string Folder;
    GrlImgUt::TImgSettings Settings{"Gorlunde\\ReaderTest"};
    std::unique_ptr<GrlImgUt::TDibImage> Image;
};
