#pragma once
#include "support/TestSupport.h"
#include <QDir>
#include <QTemporaryDir>

// A copy of the report fixture in `dir`: 80 variables (the last on the first one's bytes), a
// data set of three members, two logged runs, no images yet.
inline QString copyReportStation(const QTemporaryDir& dir)
{
    const QString station = QDir(dir.path()).filePath("Station");
    const QString from = Fixture("report/Station");
    QDir().mkpath(station + "/ICD_Catalog");
    for (const char* name : {"ParGen.xml", "IEC_61850_Client.xml", "update-log.csv", "ICD_Catalog/Example.icd"})
        writeTestFile(station + u'/' + QLatin1String(name), readTestFile(from + u'/' + QLatin1String(name)));
    return station;
}
