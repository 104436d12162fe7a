#pragma once

// The records of a German project for the page presenters, the message texts they show and a
// message hook that answers by script.

#include "LangList.h"
#include "MainPages.h"
#include "MessageCollector.h"
#include "PLZListe.h"
#include "ProjectData.h"

#include <QApplication>
#include <QWidget>

#include <deque>

class ScriptedMessages
{
public:
    // Answers the queued results in order, then Default.
    explicit ScriptedMessages(int Default = mrOk)
    {
        // The hook captures this, so the object has to stay at its address for as long as messages
        // can come in.
        UniObject::MessageHook = [this, Default](const QString& msg, TMsgDlgType, TMsgDlgButtons, int) {
            collector.messages << msg;
            if (answers.empty())
                return Default;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }

    MessageCollector collector; // restores the hook
    std::deque<int> answers;
    const QStringList& messages() const { return collector.messages; }
};

class GermanProject
{
public:
    // Creates a page on the project inside Sheet, initialises and shows it.
    template <class Page> Page* OpenPage(QWidget& Sheet)
    {
        TPageContext context;
        context.Project = &project;
        context.Texts = &texts;
        auto* page = new Page(&Sheet);
        page->Init(&Sheet, context);
        Sheet.resize(1000, 600);
        Sheet.show();
        // Delivers the events queued by the resize and show, so that the caller gets a page
        // already laid out.
        QApplication::processEvents();
        return page;
    }

    GermanProject()
    {
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(5);
        haus.SetGiebelneigung(35);
        haus.SetGebaeudehoehe(5000);
        for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
                 {100055, "Berechnungsreihenfolge unterbrechen?"},
                 {100056, "Nachfolgende Eingaben gehen dabei verloren. Trotzdem fortfahren?"},
                 {100088, "Berechnung nicht möglich"},
                 {100089, "Nur bis 25m"},
                 {100090, "Hinweis"},
                 {100091, "Warnung SLZ 3 DEU"},
                 {100094, "Postleitzahl"},
                 {100095, "Gemeinde"}})
            texts.addRes(id, QString::fromUtf8(text));
        AddPLZ("10117", "Berlin", "2", "2", false);
        AddPLZ("26506", "Norden", "2", "4", true);
        AddPLZ("92224", "Amberg", "2", "1", false);
        AddPLZ("83471", "Berchtesgaden", "3", "2", false);
    }

    void AddPLZ(const char* plz, const char* town, const char* slz, const char* wlz, bool lowlands)
    {
        // The row is a handle on the item in the list: the setters on this const local fill the
        // list's own entry.
        const TPLZBereich row = plzListe.addItem();
        row.SetPLZ(QString::fromUtf8(plz));
        row.SetStadtName(QString::fromUtf8(town));
        row.SetSLZ(QString::fromUtf8(slz));
        row.SetWLZ(QString::fromUtf8(wlz));
        row.SetFussnote3(lowlands);
    }
    void AddKonfiguration() { konfigurationen.addItem(); }

    // Must stay ahead of the next three members, whose initialisers call it; members are built in
    // order of declaration.
    TProjectData project;
    TLastParameter loads = project.getLastparameter<TLastParameter>();
    THausParameterList haus = project.getHausparameter();
    TKonfigurationen konfigurationen = project.getKonfigurationen();
    TPLZList plzListe;
    TLangList texts;
};
