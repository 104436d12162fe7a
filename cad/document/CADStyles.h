#pragma once

// The text-style table of a CAD document. Single-line texts name their style.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TCAD_Document;
class TCAD_StyleList;

class TCAD_Style
{
public:
    TCAD_Style(const QString& StyleName, TCAD_StyleList* Stylelist_);

    // Copies everything but the owning table.
    void assign(const TCAD_Style& source);
    // True when a single-line text of the document's tree or of one of its blocks uses the name.
    bool IsStyleUsed() const;

    QString Name;
    QString Handle;
    std::int32_t ID = 0;
    std::int16_t Styleflag = 0;
    double Height = 0.0;
    double WidthFactor = 0.0;
    double ObliqueAngle = 0.0;
    std::int16_t TextGenerationFlag = 0;
    double LastHeight = 0.0;
    QString PrimaryFontFileName;
    QString BigFontFileName;

    TCAD_StyleList* GetParentStyleList() const { return FParentStyleList; }

private:
    TCAD_StyleList* FParentStyleList;
};

class TCAD_StyleList
{
public:
    explicit TCAD_StyleList(TCAD_Document* Document);
    ~TCAD_StyleList();
    TCAD_StyleList(const TCAD_StyleList&) = delete;
    TCAD_StyleList& operator=(const TCAD_StyleList&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    std::int32_t UniObjectID() const { return FUniObjectID; }
    std::int16_t GetStylelistflag() const { return FStylelistflag; }
    void SetStylelistflag(std::int16_t Value) { FStylelistflag = Value; }
    int Count() const { return static_cast<int>(FStyles.size()); }
    // The style at Index; EListError outside the table.
    TCAD_Style* GetItem(int Index) const;

    // With CreateStandardStyle a style "Standard" is made and becomes the document's current style.
    void Clear(bool CreateStandardStyle);
    int Add(std::unique_ptr<TCAD_Style> Style);
    TCAD_Style* NewStyle(const QString& Style_Name);
    // Refuses (warning, false) "Standard" and the current style; EListError outside the table.
    bool Delete(int Index);

    // The index of the last match; -1 when none.
    int IndexOfName(const QString& StyleName) const;
    int IndexOfHandle(const QString& Style_Handle) const;
    int IndexOfID(std::int32_t StyleID) const;
    TCAD_Style* GetStyle_ByName(const QString& Style_Name) const;
    TCAD_Style* GetStyle_ByHandle(const QString& Style_Handle) const;
    std::int32_t GetLocalFree_StyleID() const;

private:
    TCAD_Style* At(int Index) const
    {
        return Index < 0 ? nullptr : FStyles[static_cast<std::size_t>(Index)].get();
    }

    std::vector<std::unique_ptr<TCAD_Style>> FStyles;
    TCAD_Document* FDocument;
    std::int32_t FUniObjectID = -5;
    std::int16_t FStylelistflag = 0;
};
