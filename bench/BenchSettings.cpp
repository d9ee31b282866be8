#include "bench/BenchSettings.h"

#include "platform/Registry.h"

TBenchSettings::TBenchSettings()
{
    if (!Work.isValid())
        return;
    RegKey::SetRootFolder(HKey::CurrentUser, Work.path().toStdString());
    Image = std::make_unique<GrlImgUt::TImgSettings>("Gorlunde\\Bench");
    // Nothing to write back into a folder that goes away.
    Image->OptionsDirty = Image->ColorOptionsDirty = false;
}
