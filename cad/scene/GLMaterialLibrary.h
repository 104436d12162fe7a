#pragma once

// Named materials shared by the objects of a drawing. Names compare without regard to case and
// are unique within a library.

#include "GLMaterial.h"

#include <QString>

#include <memory>
#include <vector>

class TGLLibMaterial
{
public:
    explicit TGLLibMaterial(const QString& name)
        : Name(name)
    {}

    QString Name;
    TGLMaterial Material;

    void Apply(TRenderContextInfo& rci) { Material.Apply(rci); }
    bool UnApply(TRenderContextInfo& rci) { return Material.UnApply(rci); }
};

class TGLMaterialLibrary
{
public:
    TGLMaterialLibrary() = default;
    TGLMaterialLibrary(const TGLMaterialLibrary&) = delete;
    TGLMaterialLibrary& operator=(const TGLMaterialLibrary&) = delete;

    int Count() const { return static_cast<int>(FMaterials.size()); }
    TGLLibMaterial* Materials(int index) const { return FMaterials.at(index).get(); }
    // Null when the library has no material of that name.
    TGLLibMaterial* LibMaterialByName(const QString& name) const;
    // The material of that name, created with default values when there is none.
    TGLLibMaterial* Add(const QString& name);
    // The material of that name with the image as its enabled texture.
    TGLLibMaterial* AddTextureMaterial(const QString& name, const QImage& image);
    void Delete(const QString& name);
    void Clear() { FMaterials.clear(); }

    // This library becomes a copy of the source.
    void Assign(const TGLMaterialLibrary& Source);
    // Copies every material of the source in, replacing those of the same name.
    void AddMaterialsFromLibrary(const TGLMaterialLibrary& Source);

    // Applies the named material; false (and nothing applied) when there is none.
    bool ApplyMaterial(const QString& name, TRenderContextInfo& rci);
    bool UnApplyMaterial(const QString& name, TRenderContextInfo& rci);

private:
    std::vector<std::unique_ptr<TGLLibMaterial>> FMaterials;
};
