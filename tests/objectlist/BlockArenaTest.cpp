// The pages the image reader cuts records and values from: blocks outlive the reading, move to
// other lists and threads, and go back one by one (the checked build sees every late use).
#include "BlockArena.h"
#include "ListImage.h"
#include "ListImageTree.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

using namespace UniObject;

namespace {
QByteArray TreeImage(int Count)
{
    TUniversalList tree;
    ListImageTree::FillTree(tree, Count);
    return tree.SaveTo_OleVariant(false, QString(), 0);
}

// Everything a reader must keep, however its blocks go: the list's own image.
QByteArray Fingerprint(TUniversalList& List)
{
    return List.SaveTo_OleVariant(false, QString(), 0);
}

void* PageOf(void* Block)
{
    return *reinterpret_cast<void**>(static_cast<char*>(Block) - sizeof(void*));
}

// The flags the system keeps for the mapping that holds Address (VmFlags of /proc/self/smaps);
// empty when no mapping holds it.
QString VmFlagsOf(const void* Address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto address = reinterpret_cast<std::uintptr_t>(Address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith("VmFlags:")) {
            if (inside)
                return QString::fromLatin1(line.mid(8)).simplified();
            continue;
        }
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash <= 0 || space <= dash)
            continue;
        bool ok = false;
        bool okEnd = false;
        const std::uintptr_t start = line.left(dash).toULongLong(&ok, 16);
        const std::uintptr_t end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
        if (ok && okEnd)
            inside = start <= address && address < end;
    }
    return {};
}
} // namespace

TEST(BlockArena, BlocksOfAScopeLieInOrderAndOutliveIt)
{
    std::vector<char*> blocks;
    {
        TBlockArenaScope scope;
        for (int i = 0; i < 5000; ++i)
            blocks.push_back(static_cast<char*>(AllocateBlock(40)));
        // A nested scope draws from the same pages.
        TBlockArenaScope nested;
        blocks.push_back(static_cast<char*>(AllocateBlock(40)));
    }
    int adjacent = 0;
    for (size_t i = 1; i < blocks.size(); ++i)
        adjacent += blocks[i] - blocks[i - 1] == 48 ? 1 : 0;
    // Only the change to a new page breaks the run.
    EXPECT_GT(adjacent, 4900);
    for (char* block : blocks)
        std::fill(block, block + 40, 'x');
    // Freed in an order unlike the cutting one; a page goes with its last block.
    for (size_t i = 0; i < blocks.size(); i += 2)
        FreeBlock(blocks[i], 40);
    for (size_t i = 1; i < blocks.size(); i += 2)
        FreeBlock(blocks[i], 40);
}

TEST(BlockArena, ThePagesOfAFreedScopeServeTheNextOne)
{
    // A few pages' worth of blocks, all freed: the next scope cuts from the same pages again. Every
    // block starts with its page.
    const auto cut = [] {
        std::vector<void*> blocks;
        TBlockArenaScope scope;
        for (int i = 0; i < 64; ++i)
            blocks.push_back(AllocateBlock(1000));
        return blocks;
    };
    const std::size_t live = LivePages();
    std::vector<void*> first = cut();
    std::vector<void*> firstPages;
    for (void* block : first)
        firstPages.push_back(PageOf(block));
    for (void* block : first)
        FreeBlock(block, 1000);
    EXPECT_EQ(LivePages(), live);
    std::vector<void*> second = cut();
    int reused = 0;
    for (void* block : second)
        reused += std::find(firstPages.begin(), firstPages.end(), PageOf(block)) != firstPages.end();
    EXPECT_EQ(reused, 64);
    for (void* block : second)
        FreeBlock(block, 1000);
}

// A first rebuild faults its fresh pages in by the system's large pages, not by 4 KiB each.
TEST(BlockArena, PagesLieInMemoryMarkedForLargePages)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        << "the system offers no large pages for anonymous memory";
    std::vector<void*> blocks;
    {
        TBlockArenaScope scope;
        for (int i = 0; i < 200; ++i)
            blocks.push_back(AllocateBlock(1000));
    }
    for (void* block : blocks) {
        const QString flags = VmFlagsOf(PageOf(block));
        ASSERT_TRUE(flags.split(u' ').contains(QStringLiteral("hg"))) << flags.toStdString();
    }
    for (void* block : blocks)
        FreeBlock(block, 1000);
}

TEST(BlockArena, LargeBlocksAndBlocksOutsideAScopeComeFromTheHeap)
{
    void* outside = AllocateBlock(64);
    void* large = nullptr;
    {
        TBlockArenaScope scope;
        large = AllocateBlock(64 * 1024);
        static_cast<char*>(large)[64 * 1024 - 1] = 1;
    }
    FreeBlock(large, 64 * 1024);
    FreeBlock(outside, 64);
    FreeBlock(nullptr, 0);
}

TEST(BlockArena, ReadObjectsMoveToOtherListsAndOutliveTheirTree)
{
    const QByteArray image = TreeImage(30);
    TUniversalList expected;
    ASSERT_EQ(expected.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    const QByteArray want = Fingerprint(expected);
    EXPECT_EQ(want, image);

    TUniversalList keeper;
    {
        TUniversalList loaded;
        ASSERT_EQ(loaded.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
        EXPECT_EQ(Fingerprint(loaded), want);
        for (std::unique_ptr<TUniversalObject>& item : loaded.ClearListOnly())
            keeper.Add(std::move(item), true);
    }
    EXPECT_EQ(Fingerprint(keeper), want);
    // Values come and go after the reading, outside any scope, beside the read ones.
    TPropertyList_Short* values = keeper[0]->ShortProps();
    ASSERT_NE(values, nullptr);
    const int count = values->Count();
    for (int i = 0; i < 40; ++i)
        values->NewItem(nullptr, pkLongInt, 1000 + i);
    values->Delete(0);
    values->Delete(values->Count() - 1);
    EXPECT_EQ(values->Count(), count + 38);
    keeper.Delete(1);
    TUniversalList reread;
    ASSERT_EQ(reread.LoadFrom_OleVariant(Fingerprint(keeper), QString()), ListImage::lrRead);
    EXPECT_EQ(Fingerprint(reread), Fingerprint(keeper));
}

TEST(BlockArena, TreesReadOnOneThreadAreFreedOnAnother)
{
    const QByteArray image = TreeImage(40);
    std::vector<std::unique_ptr<TUniversalList>> trees;
    std::thread reader([&] {
        for (int i = 0; i < 4; ++i) {
            trees.push_back(std::make_unique<TUniversalList>());
            ASSERT_EQ(trees.back()->LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
        }
    });
    reader.join();
    // Two threads free the blocks of shared pages at once.
    std::thread a([&] { trees[0].reset(), trees[2].reset(); });
    std::thread b([&] { trees[1].reset(), trees[3].reset(); });
    a.join();
    b.join();
}

TEST(BlockArena, AFailedReadLeavesNothingBehind)
{
    QByteArray image = TreeImage(20);
    image.truncate(image.size() / 2);
    const bool messages = ErrorsAsMessage;
    ErrorsAsMessage = false;
    TUniversalList list;
    EXPECT_THROW(list.LoadFrom_OleVariant(image, QString()), ETravikReadError);
    ErrorsAsMessage = messages;
    EXPECT_EQ(list.Count(), 0);
}
