#pragma once

// The map query dialog of the German load page: the planner types an address, the search finds
// it with the web map service, shows it on the map and takes the terrain height there; after OK
// the page reads the results from Presenter().

#include "MapQueryPresenter.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// The widget that shows the map page.
class TMapWidget : public QWidget, public IMapView
{
public:
    using QWidget::QWidget;
};

class TMapQueryForm : public QDialog
{
public:
    using TMapWidgetFactory = std::function<TMapWidget*(QWidget* Parent)>;

    // Without a factory the map is shown in a web view.
    explicit TMapQueryForm(MapQuery::TSettings Settings, QWidget* Parent = nullptr,
                           TMapWidgetFactory Factory = {});
    ~TMapQueryForm() override;

    TMapQueryPresenter& Presenter() { return *FPresenter; }
    // The search of the address edit's text (the button and Enter in the edit).
    void Suche();

    QLabel* lblAdresse = nullptr;
    QLineEdit* edtAdresse = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnSuche = nullptr;
    TMapWidget* wbKarte = nullptr;
    QLineEdit* edtBreitengrad = nullptr;
    QLineEdit* edtLaengengrad = nullptr;
    QLineEdit* edtGelaendehoehe = nullptr;
    QPushButton* btnOkay = nullptr;
    QPushButton* btnAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ShowState();

    std::unique_ptr<TMapQueryPresenter> FPresenter;
};

// The map widget of the planner: a web view, or a notice where the build has none.
TMapWidget* CreateWebMapWidget(QWidget* Parent);
