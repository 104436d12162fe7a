// The resource reader over Qt resource files.
#include "TbxResXPlorer.h"

#include <QResource>
#include <gtest/gtest.h>

// Reads a compiled Qt resource file, whose path is the macro TALBRIX_TEST_RCC, and checks how the
// entries can be found by name and by type. Later tests show that a read replaces the earlier
// entries, that a failed read leaves none, and that registered resources can be read without a
// file path. The last two cover the mapping between type names, numeric IDs and types, and how the
// list takes and drops entries.
TEST(TbxResourceReader, ReadsABinaryResourceFile)
{
    TTbxResourceReader reader;
    reader.ReadFromFile(QStringLiteral(TALBRIX_TEST_RCC));
    const TTbxResourceList& list = reader.Resources();
    ASSERT_EQ(list.Count(), 3);

    const TTbxResource* bitmap = list.FindByName(QStringLiteral("101"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ResourceType, RT_BITMAP);
    EXPECT_EQ(bitmap->GetResourceTypeName(), QStringLiteral("RT_BITMAP"));
    const TTbxResource* manifest = list.FindByName(QStringLiteral("1"));
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->ResourceType, RT_Unknown);
    EXPECT_EQ(manifest->GetResourceTypeName(), QStringLiteral("RT_UNKNOWN"));
    EXPECT_EQ(list.FindByName(QStringLiteral("Ziegel"))->ResourceType, RT_Unknown);
    // Names are matched with their case: "Ziegel" is found above, "ziegel" is not.
    EXPECT_EQ(list.FindByName(QStringLiteral("ziegel")), nullptr);

    EXPECT_EQ(list.FindByType(RT_BITMAP)->Count(), 1);
    // At least one of these two matches reports RT_Unknown above, so this search is not the same
    // as comparing ResourceType.
    EXPECT_EQ(list.FindByType(QStringLiteral("RT_MANIFEST"))->Count(), 2);
    EXPECT_EQ(list.FindByType(QStringLiteral("RT_BITMAP"))->Count(), 1);

    // Each read starts afresh.
    reader.ReadFromFile(QStringLiteral(TALBRIX_TEST_RCC));
    // Appending to the earlier entries would give 6.
    EXPECT_EQ(reader.Resources().Count(), 3);
}

TEST(TbxResourceReader, MissingFileLeavesTheListEmpty)
{
    TTbxResourceReader reader;
    // Fills the list first, so that the count of 0 shows the failed read dropped the old entries.
    reader.ReadFromFile(QStringLiteral(TALBRIX_TEST_RCC));
    reader.ReadFromFile(QStringLiteral("/nonexistent/missing.rcc"));
    EXPECT_EQ(reader.Resources().Count(), 0);
}

TEST(TbxResourceReader, ReadsTheProgramsResources)
{
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(TALBRIX_TEST_RCC)));
    TTbxResourceReader reader;
    reader.ReadFromCurrentInstance();
    EXPECT_NE(reader.Resources().FindByName(QStringLiteral("101")), nullptr);
    // Registration holds for the whole process, so it is undone before other tests run.
    QResource::unregisterResource(QStringLiteral(TALBRIX_TEST_RCC));
}

TEST(TbxResource, TypeNames)
{
    TTbxResource resource;
    EXPECT_EQ(resource.ResourceType, RT_Unknown);
    resource.SetResourceTypeName(QStringLiteral("RT_ICON"));
    EXPECT_EQ(resource.ResourceType, RT_ICON);
    resource.SetResourceTypeName(QStringLiteral("rt_icon"));
    EXPECT_EQ(resource.ResourceType, RT_ICON);
    resource.SetResourceTypeName(QStringLiteral("RT_MANIFEST"));
    EXPECT_EQ(resource.ResourceType, RT_MANIFEST);
    // 14 is the Windows ID for icon groups. 23 has no mapping here and falls back to RT_Unknown.
    EXPECT_EQ(TbxResXPlorer::TypeOfTypeID(14), RT_GROUP_ICON);
    EXPECT_EQ(TbxResXPlorer::TypeOfTypeID(23), RT_Unknown);
}

TEST(TbxResourceList, AddAndDelete)
{
    TTbxResourceList list;
    EXPECT_EQ(list.Add(nullptr), -1);
    auto first = std::make_unique<TTbxResource>();
    first->ResourceName = QStringLiteral("A");
    // Ownership moves to the list below, so the plain pointer is kept to delete the entry by
    // address.
    const TTbxResource* a = first.get();
    EXPECT_EQ(list.Add(std::move(first)), 0);
    // An index past the end is ignored.
    list.Delete(5);
    EXPECT_EQ(list.Count(), 1);
    list.Delete(a);
    EXPECT_EQ(list.Count(), 0);
}
