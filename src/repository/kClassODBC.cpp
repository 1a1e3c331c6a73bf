#include "repository/kClassODBC.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

const QString kDsnKey = QStringLiteral("SOFTWARE\\WOW6432Node\\ODBC\\ODBC.INI\\");
const QString kCounterKey = QStringLiteral("\\SOFTWARE\\WOW6432Node\\VIMO\\");
const QString kFreewareDsn = QStringLiteral("VIMO ZOZU++ Zurizaru");
const QString kFreewareFolder = QStringLiteral("C:\\VIMO\\Zurizaru\\");
const QString kFreewareFile = QStringLiteral("VIMO-Database-Zurizaru.mdb");
const QString kBreak = QStringLiteral("\r\n\r\n");

// Rewrites the SQLite file compactly in place. VACUUM runs inside the database's own
// transaction: when it fails the file stays exactly as it was.
void FVacuum(const QString& pPath)
{
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(pPath);
    QString error;
    if (!connection.cOpen(&error))
        throw std::runtime_error(error.toStdString());
    AdoQuery query(&connection);
    query.SetSQL(QStringLiteral("VACUUM"));
    query.ExecSQL();
    connection.cClose();
}

}  // namespace

kClassODBC::kClassODBC()
    : Name(QStringLiteral("DSN ODBC"))
{
}

kClassODBC::~kClassODBC() = default;

bool kClassODBC::cGetDsnFilePath(const QString& pDsnName, QString& pPath)
{
    try {
        if (pDsnName.size() < 3)
            return false;
        QString value;
        if (!kfgReadRegistry(kDsnKey + pDsnName + QStringLiteral("\\"), QStringLiteral("DBQ"), value) || value.trimmed().isEmpty())
            return false;
        pPath = value.trimmed();
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassODBC::cCompactAccessFile(const QString& pFolder, const QString& pFileName, QString& pMessage,
                                    const QString& pPassword)
{
    Q_UNUSED(pPassword);
    QString fullPath;
    try {
        QString folder = QDir::fromNativeSeparators(pFolder);
        if (folder.size() <= 2 || !QFileInfo(folder).isDir())
            folder = kfgProgramFolder();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        fullPath = folder + pFileName;

        if (pFileName.isEmpty() || !QFileInfo(fullPath).isFile()) {
            pMessage = QStringLiteral("System cannot compact the access file.") + kBreak + QStringLiteral("REASON: File not found.")
                       + kBreak + fullPath;
            return false;
        }
        FVacuum(fullPath);
        pMessage = QStringLiteral("Access file compacted with success.") + kBreak + fullPath;
        return true;
    } catch (...) {
        pMessage = QStringLiteral("Error on try to compact the access file.") + kBreak
                   + QStringLiteral("REASON: Invalid password or database in use.") + kBreak + fullPath;
        return false;
    }
}

bool kClassODBC::cCompactFreewareDatabase(const QString& pFolder, const QString& pFileName)
{
    QString folder = pFolder;
    QString fileName = pFileName;
    if (fileName.isEmpty()) {
        QString path;
        if (cGetDsnFilePath(kFreewareDsn, path)) {
            const QFileInfo info(QDir::fromNativeSeparators(path));
            folder = info.path() + QLatin1Char('/');
            fileName = info.fileName();
        } else {
            folder = kFreewareFolder;
            fileName = kFreewareFile;
        }
    }
    QString message;
    return cCompactAccessFile(folder, fileName, message, QString());
}

bool kClassODBC::cCheckStartCounter(const QString& pValueName)
{
    try {
        if (!kfgRegistryKeyExists(kCounterKey)) {
            kfgCreateRegistryKey(kCounterKey);
            if (!kfgRegistryKeyExists(kCounterKey))
                return false;
        }
        QString stored;
        if (!kfgReadRegistry(kCounterKey, pValueName, stored) || stored.isEmpty()) {
            kfgWriteRegistry(kCounterKey, pValueName, QStringLiteral("0"));
            return false;
        }
        bool isNumber = false;
        const int count = stored.toInt(&isNumber);
        if (!isNumber)
            return false;
        if (count >= 30) {
            kfgWriteRegistry(kCounterKey, pValueName, QStringLiteral("0"));
            return true;
        }
        kfgWriteRegistry(kCounterKey, pValueName, QString::number(count + 1));
        return false;
    } catch (...) {
        return false;
    }
}
