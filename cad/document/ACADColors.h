#pragma once

// The DXF colour table and the colour cache of a CAD document: one colour object per DXF colour
// number and per further colour drawing needed, so entities share their material colours.

#include "GLTbxObjects.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// DXF colour numbers 0 to 256 as Windows colours; 0 (by block) and 256 (by layer) hold white.
extern const std::array<TColor, 257> ACADColorTable;

class TTbxCADColors;

class TTbxCADColor : public TGLTbxSceneObject
{
public:
    TTbxCADColor(TTbxCADColors* OwnerList, bool RefCountDeletion);
    ~TTbxCADColor() override;

    TGLTbxFaceProperties& FrontProperties() const { return *FFrontProperties; }
    TGLTbxFaceProperties& BackProperties() const { return *FBackProperties; }
    // Copy the given values into the owned properties.
    void SetFrontProperties(const TGLTbxFaceProperties& Value) { FFrontProperties->Assign(Value); }
    void SetBackProperties(const TGLTbxFaceProperties& Value) { FBackProperties->Assign(Value); }

    bool RefCountDeletion() const { return FRefCountDeletion; }
    int RefCount() const { return FRefCount; }
    TTbxCADColors* OwnerList() const { return FOwnerList; }

private:
    friend class TTbxCADColors;

    bool FRefCountDeletion;
    int FRefCount = 0;
    TTbxCADColors* FOwnerList;
    std::unique_ptr<TGLTbxFaceProperties> FFrontProperties;
    std::unique_ptr<TGLTbxFaceProperties> FBackProperties;
};

class TTbxCADColors : public TPersistent
{
public:
    // Holds the 257 table colours at the indices of their colour numbers.
    TTbxCADColors();
    ~TTbxCADColors() override;

    int Count() const { return static_cast<int>(FList.size()); }
    // The colour at a valid index, else nullptr.
    TTbxCADColor* GetItem(int Index) const;
    TTbxCADColor& StandardColor() const { return *FStandardColor; }

    int AddColor(std::unique_ptr<TTbxCADColor> TbxCADColor);
    // A new colour with front and back emission set to Color.
    int AddColor(TColor Color, bool RefCountDeletion);
    // The lowest index whose front emission is aColor, added when there is none.
    int AddOrGetColor(TColor aColor, bool aRefCountDeletion);

    // The colour at ColorIndex, or the standard colour for an index outside the list; its use count
    // is raised.
    TTbxCADColor& BeginUse(int ColorIndex);
    // Lowers the use count; a reference-counted colour whose count reaches 0 is removed and freed,
    // which moves every later colour down by one index.
    void EndUse(TTbxCADColor& TbxCADColor);
    void EndUse(int ColorIndex);

    // c1 + (c2 - c1) * aIntensity / 255 per channel, rounded; the fourth byte is 0.
    static TColor BlendColors(TColor aColor1, TColor aColor2, std::uint8_t aIntensity);

private:
    void FillStandardColors();

    std::vector<std::unique_ptr<TTbxCADColor>> FList;
    std::unique_ptr<TTbxCADColor> FStandardColor;
};
