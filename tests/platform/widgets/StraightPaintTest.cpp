// Painting straight into a window's backing store: only where the pixels are shared with an X
// server; anywhere else the caller repaints as usual, and nothing is painted.
#include "platform/widgets/StraightPaint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <sys/mman.h>
#include <vector>

TEST(StraightPaint, OnlyMemoryMappedSharedCountsAsShared)
{
    constexpr std::size_t size = 1 << 20;
    void* shared = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    void* privateMap = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    ASSERT_NE(privateMap, MAP_FAILED);
    const std::vector<unsigned char> heap(size);
    const int local = 0;

    EXPECT_TRUE(InSharedMapping(shared));
    EXPECT_TRUE(InSharedMapping(static_cast<char*>(shared) + size - 1));
    EXPECT_FALSE(InSharedMapping(privateMap));
    EXPECT_FALSE(InSharedMapping(heap.data()));
    EXPECT_FALSE(InSharedMapping(&local));
    EXPECT_FALSE(InSharedMapping(nullptr));
    munmap(shared, size);
    munmap(privateMap, size);
}

TEST(StraightPaint, AnywhereButAnXServerTheCallerRepaints)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    bool painted = false;
    EXPECT_FALSE(PaintStraightToWindow(window, QRegion(10, 10, 50, 20), [&](QPainter&) { painted = true; }));
    EXPECT_FALSE(painted);
}

// Whether a store's pixels are shared is kept with the window's store: another window, or the same
// window made anew, whose pixels happen to lie where shared pixels lay before, is asked again.
TEST(StraightPaint, WhatIsKnownOfAStoreStaysWithIt)
{
    constexpr std::size_t size = 1 << 16;
    void* const at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(at, MAP_FAILED);
    const auto* bits = static_cast<const uchar*>(at);
    // A window whose native window, and with it its backing store, the test can make anew.
    struct TWindow : QWidget {
        using QWidget::destroy;
    } first, second;
    for (QWidget* window : {&first, &second}) {
        window->resize(200, 100);
        window->show();
    }
    QApplication::processEvents();
    ASSERT_NE(first.backingStore(), nullptr);
    ASSERT_NE(second.backingStore(), nullptr);
    EXPECT_TRUE(SharedWithServer(first, bits));

    // The same place, now private memory.
    ASSERT_EQ(mmap(at, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0), at);
    EXPECT_FALSE(SharedWithServer(second, bits)) << "another window";
    first.hide();
    first.destroy();
    first.show();
    QApplication::processEvents();
    ASSERT_NE(first.backingStore(), nullptr);
    EXPECT_FALSE(SharedWithServer(first, bits)) << "the window made anew";

    // Shared again: a store that knows its pixels is not asked again until they move.
    ASSERT_EQ(mmap(at, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_FIXED, -1, 0), at);
    EXPECT_FALSE(SharedWithServer(second, bits)) << "kept";
    munmap(at, size);
}

