/*
 * Gives each test its own registry root and picture folder, stores fresh options, and records
 * prompts through a hook. TearDown undoes these in reverse order.
 */
#include "support/ImageDialogFixture.h"

#include "platform/Registry.h"
#include "support/TestSupport.h"

void TImageDialogTest::SetUp()
{
    RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
    Dir = TestSupport::NewTempDir();
    Settings = std::make_unique<GrlImgUt::TImgSettings>("Gorlunde\\Tovak");
    // Written at the start so that a test finds a stored value from the first moment.
    ASSERT_TRUE(Settings->WriteOptions());
    OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
}

void TImageDialogTest::TearDown()
{
    // The settings go before the root is given back, so they never outlive their registry folder.
    SetPromptHook(OldHook);
    Settings.reset();
    RegKey::SetRootFolder(HKey::CurrentUser, "");
}

std::vector<std::uint8_t> TImageDialogTest::StoredOptions()
{
    const auto key = RegKey::Open(HKey::CurrentUser, Key);
    if (!key)
        return {};
    const auto value = key->Query("ImgOpts");
    // An empty vector stands for a missing key or value alike.
    return value ? value->Data : std::vector<std::uint8_t>{};
}
