#include "GLMaterialLibrary.h"

#include <algorithm>

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const QString& name) const
{
    for (const auto& material : FMaterials)
        if (material->Name.compare(name, Qt::CaseInsensitive) == 0)
            return material.get();
    return nullptr;
}

TGLLibMaterial* TGLMaterialLibrary::Add(const QString& name)
{
    if (TGLLibMaterial* existing = LibMaterialByName(name))
        return existing;
    FMaterials.push_back(std::make_unique<TGLLibMaterial>(name));
    return FMaterials.back().get();
}

TGLLibMaterial* TGLMaterialLibrary::AddTextureMaterial(const QString& name, const QImage& image)
{
    TGLLibMaterial* material = Add(name);
    material->Material.Texture.SetImage(image);
    return material;
}

void TGLMaterialLibrary::Delete(const QString& name)
{
    std::erase_if(FMaterials, [&name](const auto& material) {
        return material->Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void TGLMaterialLibrary::Assign(const TGLMaterialLibrary& Source)
{
    if (&Source == this)
        return;
    Clear();
    AddMaterialsFromLibrary(Source);
}

void TGLMaterialLibrary::AddMaterialsFromLibrary(const TGLMaterialLibrary& Source)
{
    if (&Source == this)
        return;
    for (const auto& material : Source.FMaterials) {
        TGLLibMaterial* copy = Add(material->Name);
        copy->Material.Assign(material->Material);
    }
}

bool TGLMaterialLibrary::ApplyMaterial(const QString& name, TRenderContextInfo& rci)
{
    TGLLibMaterial* material = LibMaterialByName(name);
    if (!material)
        return false;
    material->Apply(rci);
    return true;
}

bool TGLMaterialLibrary::UnApplyMaterial(const QString& name, TRenderContextInfo& rci)
{
    TGLLibMaterial* material = LibMaterialByName(name);
    return material && material->UnApply(rci);
}
