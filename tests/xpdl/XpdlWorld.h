#pragma once

#include "support/DbBackend.h"
#include "support/ProjectWorld.h"
#include "xpdl/kClassXPDLExport.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class AdoQuery;

// What the XPDL tests share: a repository (SQLite or the MariaDB test server) with one project
// and group, models built with fixed ids through the record functions, a writer whose GUIDs and
// clock are fixed, and the independent readers (xmllint, Python's xml.etree).
namespace xpdltest {

// "S{00000000-0000-0000-0000-0000000000NN}" and the like: fixed repository ids.
QString fixedId(char pKind, int pNumber);

class XpdlWorld
{
public:
    explicit XpdlWorld(vimotest::DbBackend pBackend = vimotest::DbBackend::SQLite);
    ~XpdlWorld();

    QString problem() const { return World.problem(); }

    // A model with fixed dates, creator and description; returns its id.
    QString model(int pNumber, const QString& pName, const QString& pDescription = QString());
    // An object and one occurrence of it (occurrence type = object type); returns the occurrence id.
    QString element(const QString& pModel, int pNumber, int pType, const QString& pName, int pX, int pY, int pWidth,
                    int pHeight, int pColor = 0xFFFFFF, const QString& pDescription = QString(), int pSubtype = 0);
    // A connector between the objects of two occurrences and one occurrence of it.
    QString connector(const QString& pModel, int pNumber, const QString& pFrom, const QString& pTo,
                      const QString& pName = QString(), int pDockOrigin = 13, int pDockDestiny = 10,
                      const QList<QPoint>& pPoints = {QPoint(0, 0), QPoint(0, 0)},
                      const QString& pDescription = QString());

    // The three fixture models of the golden files.
    QString modelWithoutPools();
    QString modelWithLanes();
    QString modelWithPool();

    // A writer bound to the world's queries, with fixed GUIDs (counting from 1) and clock.
    std::unique_ptr<kClassXPDLExport> writer();
    // Exports the model into a new scratch file; its bytes, or an empty array with the reason.
    QByteArray exportModel(const QString& pModel, bool pColors, bool pSizes, QString* pProblem = nullptr,
                           QString* pFile = nullptr);

    vimotest::ProjectWorld World;
    std::unique_ptr<AdoQuery> Query;
    QString Group;
};

// A file written by the writer's element writers: opens a scratch file, runs pWrite with
// FileOk set, closes it and returns its bytes (without the byte-order mark).
QByteArray writtenBlock(kClassXPDLExport& pWriter, const std::function<void()>& pWrite);

// xmllint --noout on the file; empty when it is well formed, else the complaint.
QString xmllint(const QString& pFile);
// The file read back with Python's xml.etree into a JSON summary (see XpdlReader.cpp).
QJsonDocument readBack(const QString& pFile, QString* pProblem);

// The golden file of a fixture; empty when it is missing.
QByteArray golden(const QString& pName);
// Writes a golden file (only when XPDL_WRITE_GOLDEN is set; tests then report the new file).
bool writeGolden(const QString& pName, const QByteArray& pBytes);

}  // namespace xpdltest
