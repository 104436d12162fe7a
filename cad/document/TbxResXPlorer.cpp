/*
 * Lists the resources found in a Qt resource tree by name and type, without reading their
 * contents. The reader expects one folder per type, named by its numeric type ID, with the
 * resources as files inside; it turns each file into an entry of its list. A resource file is
 * first mapped under a temporary root and then read like any other tree. The position in the two
 * tables below is the type's enum value, which links IDs, names and types.
 */
#include "TbxResXPlorer.h"

#include <QDir>
#include <QResource>

#include <array>
#include <atomic>

namespace {
// Windows resource type numbers of the types RT_CURSOR .. RT_ANIICON, in ordinal order.
constexpr std::array<int, 19> TypeIDs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 19, 20, 21, 22};

// Must stay in the same order as TypeIDs and the enum: ID 14 is at index 12, and so is
// "RT_GROUP_ICON".
constexpr std::array<const char*, 21> TypeNames{
    "RT_CURSOR",     "RT_BITMAP",  "RT_ICON",        "RT_MENU",     "RT_DIALOG",       "RT_STRING",
    "RT_FONTDIR",    "RT_FONT",    "RT_ACCELERATOR", "RT_RCDATA",   "RT_MESSAGETABLE", "RT_GROUP_CURSOR",
    "RT_GROUP_ICON", "RT_VERSION", "RT_DLGINCLUDE",  "RT_PLUGPLAY", "RT_VXD",          "RT_ANICURSOR",
    "RT_ANIICON",    "RT_HTML",    "RT_MANIFEST"};

// A folder name that is not a decimal number, or is too large for an int, counts as RT_Unknown.
TTbxResourceType TypeOfFolder(const QString& Folder)
{
    bool numeric = false;
    const int id = Folder.toInt(&numeric);
    return numeric ? TbxResXPlorer::TypeOfTypeID(id) : RT_Unknown;
}
} // namespace

// The index of the ID is the type. IDs that the table skips, such as 13 or 15, give RT_Unknown.
TTbxResourceType TbxResXPlorer::TypeOfTypeID(int TypeID)
{
    for (std::size_t i = 0; i < TypeIDs.size(); ++i) {
        if (TypeIDs[i] == TypeID)
            return static_cast<TTbxResourceType>(i);
    }
    return RT_Unknown;
}

// ---------------------------------------------------------------------------------------------
// TTbxResource

QString TTbxResource::GetResourceTypeName() const
{
    return ResourceType < TypeNames.size() ? QString::fromLatin1(TypeNames[ResourceType])
                                           : QStringLiteral("RT_UNKNOWN");
}

// The match is exact and case-sensitive. A text not in the table, including the "RT_UNKNOWN" that
// the getter can return, leaves the type as it was.
void TTbxResource::SetResourceTypeName(const QString& Value)
{
    for (std::size_t i = 0; i < TypeNames.size(); ++i) {
        if (Value == QLatin1String(TypeNames[i])) {
            ResourceType = static_cast<TTbxResourceType>(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TTbxResourceList

TTbxResource* TTbxResourceList::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

// Takes ownership and returns the new index. Null is refused with -1, because the searches
// dereference entries without a check.
int TTbxResourceList::Add(std::unique_ptr<TTbxResource> AResource)
{
    if (!AResource)
        return -1;
    FList.push_back(std::move(AResource));
    return Count() - 1;
}

int TTbxResourceList::IndexOf(const TTbxResource* AResource) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FList[static_cast<std::size_t>(i)].get() == AResource)
            return i;
    }
    return -1;
}

// Returns the first match; the same name may occur again under another type.
int TTbxResourceList::FindIndexByName(const QString& AName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FList[static_cast<std::size_t>(i)]->ResourceName == AName)
            return i;
    }
    return -1;
}

TTbxResource* TTbxResourceList::FindByName(const QString& AName) const
{
    // A failed search passes -1 on to GetItem, which answers with null.
    return GetItem(FindIndexByName(AName));
}

// The result holds copies that belong to the caller. Changing them does not affect this list, and
// IndexOf does not find them here because it compares addresses.
std::unique_ptr<TTbxResourceList> TTbxResourceList::FindByType(TTbxResourceType AType) const
{
    auto found = std::make_unique<TTbxResourceList>();
    for (const auto& resource : FList) {
        if (resource->ResourceType == AType)
            found->Add(std::make_unique<TTbxResource>(*resource));
    }
    return found;
}

std::unique_ptr<TTbxResourceList> TTbxResourceList::FindByType(const QString& AType) const
{
    // A name that matches nothing searches for RT_Unknown, so it returns the entries of
    // unrecognised type rather than an empty list.
    TTbxResourceType type = RT_Unknown;
    for (std::size_t i = 0; i < TypeIDs.size(); ++i) {
        if (AType == QLatin1String(TypeNames[i]))
            type = static_cast<TTbxResourceType>(i);
    }
    return FindByType(type);
}

void TTbxResourceList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
}

void TTbxResourceList::Delete(const TTbxResource* AResource)
{
    // For null or a foreign pointer IndexOf gives -1, which the index overload ignores. Otherwise
    // the entry is destroyed and the caller's pointer must not be used again.
    Delete(IndexOf(AResource));
}

void TTbxResourceList::Clear()
{
    // Destroys the entries from last to first.
    while (!FList.empty())
        FList.pop_back();
}

// ---------------------------------------------------------------------------------------------
// TTbxResourceReader

void TTbxResourceReader::ReadFromFile(const QString& AFile)
{
    // Cleared before the mapping is tried, so a file that cannot be registered leaves an empty
    // list and not the previous one.
    FResList.Clear();
    // Each read maps the file under a root of its own, so it never mixes with the program's.
    static std::atomic<int> mapCount{0};
    const QString root = QStringLiteral("/tbxresreader%1").arg(++mapCount);
    if (!QResource::registerResource(AFile, root))
        return;
    ReadFromModule(QLatin1Char(':') + root);
    // Must name the same file and root as the registration. The entries hold only names and types,
    // so they outlast the mapping.
    QResource::unregisterResource(AFile, root);
}

void TTbxResourceReader::ReadFromModule(const QString& AModuleRoot)
{
    FResList.Clear();
    const QDir root(AModuleRoot);
    // Only two levels are read: files directly in the root and folders inside a type folder are
    // passed over. A file 14/MAINICON becomes the entry "MAINICON" with type name "RT_GROUP_ICON".
    const QStringList types = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& typeFolder : types) {
        const TTbxResourceType type = TypeOfFolder(typeFolder);
        const QStringList names = QDir(root.filePath(typeFolder)).entryList(QDir::Files, QDir::NoSort);
        for (const QString& name : names) {
            auto resource = std::make_unique<TTbxResource>();
            resource->ResourceName = name.trimmed();
            resource->ResourceType = type;
            FResList.Add(std::move(resource));
        }
    }
}
