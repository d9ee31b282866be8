#pragma once
// What the tests of the image dialogs start from: the image options stored afresh in a registry
// folder of their own, a folder for the pictures, and the prompts recorded instead of shown.
#include "imgutil/ImgSettings.h"
#include "platform/Prompt.h"

#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class TImageDialogTest : public ::testing::Test {
protected:
    // Where the options are stored.
    static constexpr const char* Key = "software\\Gorlunde\\Tovak";

    void SetUp() override;
    void TearDown() override;

    // The path of `name` in the pictures' folder.
    std::string Path(const QString& name) const { return (Dir + '/' + name).toStdString(); }

    // The image options as stored.
    static std::vector<std::uint8_t> StoredOptions();

    QString Dir;
    std::unique_ptr<GrlImgUt::TImgSettings> Settings;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
};
