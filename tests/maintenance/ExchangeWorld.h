#pragma once

// What the exchange tests share: a main window on a real repository (SQLite or the MariaDB test
// server) with a project of every kind of row under GUID ids, its backup written by the built
// writer, users logged in with and without the administrator's id, the ribbon button of a
// command and the save and open dialogs answered as a person does.

#include "app/ConvertWorld.h"
#include "files/kClassFile.h"
#include "support/ModalSupport.h"
#include "util/kfgSettings.h"

#include <QLabel>

#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

namespace exchangetest {

inline QString guid(const char* pLetter)
{
    return QString::fromLatin1(pLetter) + kfgNewGUID();
}

struct ExchangeWorld : converttest::ConvertWorld
{
    explicit ExchangeWorld(bool pMariaDb) : ConvertWorld(pMariaDb)
    {
        folder = vimotest::newTempDir() + QStringLiteral("/");
        kfgSetLastPath(QStringLiteral("Project.Backup"), folder);
        mdi().LoadedProjects << QStringLiteral("D1");
        mdi().show();
    }
    ~ExchangeWorld() { kfgSetLastPath(QStringLiteral("Project.Backup"), QString()); }

    // A project with two groups, a main model and a child model, three objects with
    // occurrences, two relationships with occurrences and a project row; its id.
    QString sampleProject(const QString& pName)
    {
        AdoQuery* query = q();
        const QString user = QStringLiteral("tester");
        const QString machine = QStringLiteral("box");
        const QString project = guid("D");
        QString repository;
        const QString group = guid("G");
        const QString main = guid("M");
        const QString child = guid("M");
        const QString task = guid("O"), role = guid("O"), event = guid("O");
        const QString taskOcc = guid("S"), roleOcc = guid("S"), eventOcc = guid("S");
        const QString flow = guid("C"), link = guid("C");
        const bool ok =
            kfgInsertDatabase(query, project, pName, QStringLiteral("d"), user, machine)
            && kfgGetRepositoryID(query, project, repository)
            && kfgInsertGroup(query, group, QStringLiteral("Ventas"), project, QStringLiteral("Grupo"), user, machine)
            && kfgInsertModel(query, main, group, QString(), QStringLiteral("Alta"), 150, 1, QString(), user, machine)
            && kfgInsertModel(query, child, group, main, QStringLiteral("Detalle"), 150, 2, QString(), user, machine)
            && kfgInsertObject(query, task, repository, QStringLiteral("Tarea"), 194, QString(), QString(), user, machine, 0)
            && kfgInsertObject(query, role, repository, QStringLiteral("Rol"), 160, QString(), QString(), user, machine, 0)
            && kfgInsertObject(query, event, group, QStringLiteral("Fin"), 180, QString(), QString(), user, machine, 0)
            && kfgInsertObjOcc(query, taskOcc, 194, task, main, 10, 20, 100, 60, 0, 0, 0, 0, user, machine, 0, 0)
            && kfgInsertObjOcc(query, roleOcc, 160, role, main, 210, 20, 64, 64, 0, 0, 0, 0, user, machine, 1, 0)
            && kfgInsertObjOcc(query, eventOcc, 180, event, child, 10, 120, 64, 64, 0, 0, 0, 0, user, machine, 2, 0)
            && kfgInsertConnector(query, flow, repository, QStringLiteral("sigue"), 1, role, task, user, machine)
            && kfgInsertConnector(query, link, group, QString(), 2, task, event, user, machine)
            && kfgInsertCxnOcc(query, guid("D"), flow, main, roleOcc, taskOcc, 1, 2, 3)
            && kfgInsertCxnOcc(query, guid("D"), link, child, taskOcc, eventOcc, 0, 0, 0)
            && kfgInsertProject(query, flow, project);
        if (!ok)
            throw std::runtime_error("sample project");
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='%1' WHERE ObjectID='%2'").arg(child, task));
        return project;
    }

    // The project's backup file, written by the program's writer.
    QString backup(const QString& pProject, const QString& pFileName)
    {
        kClassFile file;
        const QString path = folder + pFileName;
        if (!file.cExport_ProjectData(q(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      pProject, path))
            throw std::runtime_error("backup");
        return path;
    }

    // Logs the user in with the rights to restore backups and export XPDL files.
    void login(const QString& pUser)
    {
        kClassMainServices& s = services();
        s.CurrentUserID = pUser;
        s.CertifyUser.UserID = pUser;
        s.CertifyUser.IsLogged = true;
        s.CertifyUser.ProfileRights.cClearRights();
        for (bool kClassProfileRights::*right :
             {&kClassProfileRights::Right03, &kClassProfileRights::Right27, &kClassProfileRights::Right35})
            s.CertifyUser.ProfileRights.*right = true;
        if (pUser != kAdministratorID) {
            // A view on the explorer's project, whose profile he then gets on a restored one.
            const QString day = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, "
                                "DateUntil) VALUES (77, '%1', 'Analista', 'D1', '%2', '%3')")
                     .arg(pUser, QDateTime::currentDateTime().addDays(-1).toString(day),
                          QDateTime::currentDateTime().addDays(9).toString(day)));
        }
        mdi().FUpdateActions();
    }

    // The ribbon button of the command, on its shown tab.
    QToolButton* ribbonButton(const QString& pName)
    {
        auto* button = mdi().findChild<QToolButton*>(pName);
        for (int tab = 0; button && tab < 10 && !button->isVisible(); ++tab) {
            mdi().FSelectMenuTab(tab);
            QApplication::processEvents();
        }
        return button;
    }

    int count(const QString& pSql) { return rows(pSql).value(0).toInt(); }

    QString folder;
};

// Once the next file dialog shows, types the full file name and presses Enter; an empty name
// presses Esc instead.
inline void answerFileDialog(QObject* pOwner, const QString& pFileName)
{
    vimotest::onModal<QFileDialog>(pOwner, [pFileName](QFileDialog* pDialog) {
        if (pFileName.isEmpty()) {
            QTest::keyClick(pDialog, Qt::Key_Escape);
            return;
        }
        auto* edit = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(pFileName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

}  // namespace exchangetest
