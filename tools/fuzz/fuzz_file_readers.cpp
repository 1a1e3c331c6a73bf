// libFuzzer target for the two readers of untrusted files: the backup restore and the
// methodology import. The first byte chooses the reader and the mode; the rest is the file.
// A failed read must leave the repository as it was; the target aborts when it does not.
#include "files/kClassFileImport.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Environment
{
    Environment()
    {
        static int argc = 1;
        static char name[] = "fuzz_file_readers";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QCoreApplication>(argc, argv);
        kfgSetPlainMessageHandler([](const QString&) {});
        Connection.cSetDriver(AdoDriver::SQLite);
        Connection.cSetServer(QDir(Folder.path()).filePath(QStringLiteral("repository.db")));
        QString error;
        if (!kfgCreateRepository(Connection, &error, QStringLiteral("fuzz-admin")))
            std::abort();
        Query = std::make_unique<AdoQuery>(&Connection);
        QueryAux = std::make_unique<AdoQuery>(&Connection);
        Methodology.cLoadObjectTypes(Query.get());
        FileName = QDir(Folder.path()).filePath(QStringLiteral("input.vbk"));
    }

    QString snapshot()
    {
        QString text;
        for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector",
                                  "dbConnectorOcc", "dbProject", "dbObjectType", "dbModelObject", "dbModelConnector",
                                  "dbDimensionType", "dbModelType", "dbConnectorType", "dbObjectTypeAlternative"}) {
            QSqlQuery query(Connection.database());
            query.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
            while (query.next())
                for (int i = 0; i < query.record().count(); ++i)
                    text += query.value(i).toString() + u'|';
            text += u'\n';
        }
        return text;
    }

    std::unique_ptr<QCoreApplication> App;
    QTemporaryDir Folder;
    AdoConnection Connection;
    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> QueryAux;
    kClassMethodology Methodology;
    QString FileName;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize)
{
    static Environment environment;
    if (pSize < 1)
        return 0;
    {
        QFile file(environment.FileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(pData + 1), qint64(pSize - 1));
    }
    const QString before = environment.snapshot();
    kClassFileImport import;
    import.cSetQueries(environment.Query.get(), environment.QueryAux.get(), &environment.Methodology);
    import.InsertMissing = (pData[0] & 0x10) != 0;
    import.UpdateExisting = (pData[0] & 0x20) != 0;
    import.RestoreRight = true;
    bool ok = false;
    switch (pData[0] % 6) {
    case 0:
    case 1:
    case 2:
        ok = import.cFile_Open(environment.FileName) && import.cImport_ProjectData(pData[0] % 3, QStringLiteral("0"));
        break;
    case 3:
        ok = import.cRestoreMethodSystem(environment.FileName);
        break;
    case 4:
        ok = import.cRestoreMethodObject(environment.FileName);
        break;
    default:
        ok = import.cRestoreMethodNames(environment.FileName);
        break;
    }
    if (!ok && environment.snapshot() != before)
        std::abort();
    return 0;
}
