#pragma once

// Lists the resources of the program or of a resource file: Qt resources named
// ":/<type id>/<name>", where the type id is a Windows resource type number (":/2/101" is the
// bitmap 101) and a folder with another name holds a custom type.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum TTbxResourceType : std::uint8_t
{
    RT_CURSOR,
    RT_BITMAP,
    RT_ICON,
    RT_MENU,
    RT_DIALOG,
    RT_STRING,
    RT_FONTDIR,
    RT_FONT,
    RT_ACCELERATOR,
    RT_RCDATA,
    RT_MESSAGETABLE,
    RT_GROUP_CURSOR,
    RT_GROUP_ICON,
    RT_VERSION,
    RT_DLGINCLUDE,
    RT_PLUGPLAY,
    RT_VXD,
    RT_ANICURSOR,
    RT_ANIICON,
    RT_HTML,
    RT_MANIFEST,
    RT_Unknown,
};

namespace TbxResXPlorer {
// The type of a Windows resource type number; RT_Unknown for numbers outside the table (23 and
// 24 among them).
TTbxResourceType TypeOfTypeID(int TypeID);
} // namespace TbxResXPlorer

class TTbxResource
{
public:
    QString ResourceName;
    TTbxResourceType ResourceType = RT_Unknown;

    void Assign(const TTbxResource& Source) { *this = Source; }
    // "RT_BITMAP", ...; "RT_UNKNOWN" for RT_Unknown.
    QString GetResourceTypeName() const;
    // Only the exact name of a known type changes the type.
    void SetResourceTypeName(const QString& Value);
};

class TTbxResourceList
{
public:
    int Count() const { return static_cast<int>(FList.size()); }
    TTbxResource* GetItem(int Index) const;
    // -1 for nullptr.
    int Add(std::unique_ptr<TTbxResource> AResource);
    int IndexOf(const TTbxResource* AResource) const;
    // Case-sensitive; -1 or nullptr when none.
    int FindIndexByName(const QString& AName) const;
    TTbxResource* FindByName(const QString& AName) const;
    // Copies of the entries of the type, in list order.
    std::unique_ptr<TTbxResourceList> FindByType(TTbxResourceType AType) const;
    // By the name of one of the first 19 types; any other text selects RT_Unknown.
    std::unique_ptr<TTbxResourceList> FindByType(const QString& AType) const;
    // Nothing for an index or entry not in the list.
    void Delete(int Index);
    void Delete(const TTbxResource* AResource);
    void Clear();

private:
    std::vector<std::unique_ptr<TTbxResource>> FList;
};

class TTbxResourceReader
{
public:
    const TTbxResourceList& Resources() const { return FResList; }

    // Reads a binary resource file (.rcc); a file that cannot be registered leaves the list empty.
    void ReadFromFile(const QString& AFile);
    // Reads the resources below a resource root, e.g. ":/" or a mapped file's root.
    void ReadFromModule(const QString& AModuleRoot);
    // Reads every resource of the running program.
    void ReadFromCurrentInstance() { ReadFromModule(QStringLiteral(":/")); }

private:
    TTbxResourceList FResList;
};
