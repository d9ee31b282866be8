#pragma once
// Every kit test starts at the Normal size with the default look and leaves the interface
// globals, the standard colours and the cursor override as it found them.
#include "support/UiGlobalsSnapshot.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the scale factors and the interface font height (UiFont follows).
    static void SetSize(float sx, float sy, int fontHeight);
    // The widget painted into an image of its own size.
    static QImage Render(QWidget& w);

private:
    TUiGlobalsSnapshot saved;
};
