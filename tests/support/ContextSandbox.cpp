/*
 * Opens a sandbox by pointing both registry roots, and a fresh context's common and user folders,
 * into one new temporary folder. A second context can be made on the same folders. Closing drops
 * the context before the roots go back to their defaults.
 */
#include "support/ContextSandbox.h"

#include "engine/GameContext.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

namespace ContextSandbox {

std::string Open(std::unique_ptr<TGameContext>& context)
{
    const std::string root = TestSupport::NewTempDir().toStdString() + "/";
    RegKey::SetRootFolder(HKey::CurrentUser, root + "config");
    RegKey::SetRootFolder(HKey::LocalMachine, root + "machine");
    context = std::make_unique<TGameContext>(nullptr);
    context->CommonFolder = root + "common/";
    context->UserFolder = root + "user/";
    return root;
}

std::unique_ptr<TGameContext> AnotherCopy(const TGameContext& context)
{
    auto copy = std::make_unique<TGameContext>(nullptr);
    copy->CommonFolder = context.CommonFolder;
    copy->UserFolder = context.UserFolder;
    // Loading at once gives the copy whatever the first context has saved by now.
    copy->LoadOptions();
    return copy;
}

void Close(std::unique_ptr<TGameContext>& context)
{
    context.reset();
    RegKey::SetRootFolder(HKey::CurrentUser, "");
    RegKey::SetRootFolder(HKey::LocalMachine, "");
}

}
