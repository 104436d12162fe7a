#pragma once

// Helpers of the CAD library's tests: a receiver of the library's reports standing in for the main
// window.

#include "CADMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <vector>

class ReportReceiver : public QObject
{
public:
    struct Report
    {
        int Code;
        Tocerrorarray Record;
    };

    bool event(QEvent* e) override
    {
        if (e->type() == TCADErrorEvent::EventType()) {
            const auto* report = static_cast<TCADErrorEvent*>(e);
            reports.push_back({report->Code(), report->Record()});
            return true;
        }
        return QObject::event(e);
    }
    // Delivers posted reports too.
    const std::vector<Report>& Delivered()
    {
        QCoreApplication::sendPostedEvents(this);
        return reports;
    }

    std::vector<Report> reports;
};
