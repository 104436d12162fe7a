/*
 * Keeps the shared font entries and counts their users. GetFontBase finds or makes an entry, adds
 * one to its count, lists the client and has the dictionary make the missing glyphs; each
 * successful call needs one Release. When the count reaches 0 the entry is destroyed together with
 * its glyph lists. Clients hold plain pointers, so they are told before an entry goes.
 */
#include "GLSpaceText.h"

#include "GLOutlineGlyphs.h"

#include <algorithm>

TFontManager::TFontManager(std::unique_ptr<IGlyphMaker> Maker)
    : FMaker(Maker ? std::move(Maker) : std::make_unique<TGLOutlineGlyphMaker>())
{}

TFontManager::~TFontManager()
{
    // The entry still exists during the call, but its marker is already gone. A client must not
    // call Release from here, since that would change the list being walked.
    for (const auto& entry : FEntries) {
        entry->FVirtualHandle.reset();
        for (IFontManagerClient* client : entry->FClients)
            client->FontEntryReleased(entry.get());
    }
}

std::unique_ptr<TGLVirtualHandle> TFontManager::NewMarker()
{
    auto marker = std::make_unique<TGLVirtualHandle>();
    // Any value but 0 marks the entry valid in the context; its glyph lists are its own to free.
    marker->OnAllocate = [](TGLVirtualHandle&, TGLuint& handle) { handle = 1; };
    return marker;
}

TFontEntry* TFontManager::FindFont(const QString& AName, TFontStyles FStyles, float FExtrusion,
                                   float FAllowedDeviation, int /*FFirstChar*/, int /*FLastChar*/) const
{
    const std::uint64_t context = ContextId();
    for (const auto& entry : FEntries) {
        // Extrusion and deviation must match exactly, and an entry made in another share group is
        // passed over, so the same font gets a separate entry there.
        if (entry->Name.compare(AName, Qt::CaseInsensitive) == 0 && entry->Styles == FStyles
            && entry->Extrusion == FExtrusion && entry->allowedDeviation == FAllowedDeviation
            && entry->glyphMetricsDict->hContext() == context)
            return entry.get();
    }
    return nullptr;
}

TFontEntry* TFontManager::GetFontBase(const QString& AName, const QString& AText, TFontStyles FStyles,
                                      float FExtrusion, float allowedDeviation, IFontManagerClient* client)
{
    TFontEntry* entry = FindFont(AName, FStyles, FExtrusion, allowedDeviation);
    bool clientAdded = false;
    if (entry) {
        // The count rises with every acquisition, while a client is listed only once.
        ++entry->RefCount;
        if (client
            && std::find(entry->FClients.begin(), entry->FClients.end(), client) == entry->FClients.end()) {
            entry->FClients.push_back(client);
            clientAdded = true;
        }
    } else {
        auto made = std::make_unique<TFontEntry>();
        made->Name = AName;
        made->FVirtualHandle = NewMarker();
        made->Styles = FStyles;
        made->Extrusion = FExtrusion;
        made->RefCount = 1;
        made->allowedDeviation = allowedDeviation;
        made->glyphMetricsDict =
            std::make_unique<TglDataDictionary>(AName, FStyles, allowedDeviation, FExtrusion, ContextId());
        if (client)
            made->FClients.push_back(client);
        entry = made.get();
        FEntries.push_back(std::move(made));
        clientAdded = true;
    }
    try {
        UpdateText(*entry, AText);
    } catch (...) {
        // The caller gets no entry: the acquisition is undone, so no client stays listed unknowingly.
        --entry->RefCount;
        if (clientAdded)
            std::erase(entry->FClients, client);
        if (entry->RefCount == 0)
            std::erase_if(FEntries, [entry](const auto& e) { return e.get() == entry; });
        throw;
    }
    // A marker is valid once its entry lives in the context, also before its first glyph.
    if (!entry->IsValid())
        entry->FVirtualHandle->AllocateHandle();
    return entry;
}

void TFontManager::UpdateText(TFontEntry& entry, const QString& Text)
{
    // FCurrentBase is shared by all entries, so it names the list made last for whichever font.
    entry.glyphMetricsDict->UpdateText(Text, *entry.FVirtualHandle, FCurrentBase, *FMaker);
}

void TFontManager::Release(TFontEntry* entry, IFontManagerClient* client)
{
    if (!entry)
        return;
    --entry->RefCount;
    if (client) {
        client->FontEntryReleased(entry);
        const auto found = std::find(entry->FClients.begin(), entry->FClients.end(), client);
        if (found != entry->FClients.end())
            entry->FClients.erase(found);
    }
    if (entry->RefCount > 0)
        return;
    entry->FVirtualHandle.reset();
    // Walks a copy, so a client that alters the entry's list during the call does not disturb the
    // loop. The entry itself is freed only afterwards.
    const std::vector<IFontManagerClient*> remaining = entry->FClients;
    for (IFontManagerClient* other : remaining)
        other->FontEntryReleased(entry);
    const auto owned =
        std::find_if(FEntries.begin(), FEntries.end(), [entry](const auto& e) { return e.get() == entry; });
    if (owned != FEntries.end())
        FEntries.erase(owned);
}
