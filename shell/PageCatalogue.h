#pragma once

// The pages the planner control is built with. Each page folder registers a factory for its tab
// sheet (the load pages one per country); the main window creates a page only when its factory is
// registered, so a page that is not built yet has no tab.

#include "GlobaleTypen.h"
#include "MainPages.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QWidget;
class TLangList;
class TMainPage;
class TProjectData;

class TPageCatalogue
{
public:
    // Creates a page owned by the caller; Owner is the main window.
    using TFactory = std::function<std::unique_ptr<TMainPage>(QWidget* Owner)>;

    // Registers the factory of a page; Land tells the load pages of the countries apart and is
    // ignored for every other page. A second registration replaces the first.
    void Register(TMainPageIndex Index, TFactory Factory, TLand Land = D);
    bool Has(TMainPageIndex Index, TLand Land = D) const;
    // The new page, or none when no factory is registered.
    std::unique_ptr<TMainPage> Create(TMainPageIndex Index, QWidget* Owner, TLand Land = D) const;

    // The drawing export of the printing folder: asks over Owner for the file (starting in Folder)
    // and the paper, then writes the drawing of the project's selected configuration. Empty until
    // registered; the results page offers its drawing button only with one.
    using TDrawingExport = std::function<void(QWidget* Owner, const TProjectData& Project,
                                              const TLangList* Texts, const QString& Folder)>;
    void RegisterDrawingExport(TDrawingExport Export) { FDrawingExport = std::move(Export); }
    const TDrawingExport& DrawingExport() const { return FDrawingExport; }

    // What the printing folder makes ahead of the first print preview while a project opens (the
    // framebuffers its drawings' pictures are drawn in), given the construction page, which may be
    // none. Empty until registered.
    using TPicturePreparation = std::function<void(TMainPage* Konstruktion)>;
    void RegisterPicturePreparation(TPicturePreparation Prepare) { FPicturePreparation = std::move(Prepare); }
    const TPicturePreparation& PicturePreparation() const { return FPicturePreparation; }

private:
    static std::pair<int, int> Key(TMainPageIndex Index, TLand Land);
    std::map<std::pair<int, int>, TFactory> FFactories;
    TDrawingExport FDrawingExport;
    TPicturePreparation FPicturePreparation;
};
