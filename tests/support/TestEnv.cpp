/*
 * Builds a private folder tree for the test process, points the environment variables for user
 * folders into it, and reaches the MariaDB server that other variables name. Constructing
 * ProcessUser changes the environment, so runTestProcess does it before the application object
 * exists. homeDir and newTempDir then find their folders through VIMO_HOME and TMPDIR. Creating
 * and dropping a database both go through runAdmin, which asks mariaDb for the address on each
 * call.
 */
#include "TestEnv.h"

#include "core/kApplication.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace vimotest {

namespace {

QString envText(const char* pName)
{
    return QString::fromLocal8Bit(qgetenv(pName));
}

// Runs one statement on a short-lived administrative connection to the test server.
bool runAdmin(const QString& pSql, QString* pProblem)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        if (pProblem) *pProblem = address.problem;
        return false;
    }
    // Qt registers connections by name, and adding a name again replaces the earlier connection,
    // so each call takes a fresh one.
    const QString name = QStringLiteral("vimotest-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // No database is selected, as the statement may be the one that creates it. db and query
        // must leave this scope before removeDatabase, which expects nothing to use the connection
        // any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        if (!db.open()) {
            if (pProblem) *pProblem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            ok = query.exec(pSql);
            if (!ok && pProblem) *pProblem = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

namespace {
QString& processUserRoot()
{
    static QString root;
    return root;
}
}  // namespace

QString ProcessUser::root()
{
    return processUserRoot();
}

ProcessUser::ProcessUser()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    QByteArray pattern = base + "/user-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        mProblem = QStringLiteral("cannot make a folder below ") + QString::fromLocal8Bit(base);
        return;
    }
    // Set before the subfolders are made, so that the destructor also removes a half-built tree.
    mRoot = pattern;
    // Where a desktop puts them below a home, so that a path a test builds from HOME lands in
    // the same place as the one Qt finds.
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "/home"},
        {"XDG_CONFIG_HOME", "/home/.config"},
        {"XDG_DATA_HOME", "/home/.local/share"},
        {"XDG_STATE_HOME", "/home/.local/state"},
        {"XDG_CACHE_HOME", "/home/.cache"},
        {"XDG_RUNTIME_DIR", "/runtime"},
        {"VIMO_HOME", "/program"},
        {"TMPDIR", "/tmp"},
    };
    for (const auto& [name, folder] : folders) {
        const QByteArray path = mRoot + folder;
        if (!QDir().mkpath(QString::fromLocal8Bit(path))) {
            mProblem = QStringLiteral("cannot make ") + QString::fromLocal8Bit(path);
            return;
        }
        // Only noted here and exported after the loop, so a folder that cannot be made leaves the
        // environment as it was.
        mVariables.emplace_back(name, path);
    }
    // Qt refuses a runtime folder that others may enter.
    ::chmod((mRoot + "/runtime").constData(), 0700);
    for (const auto& [name, value] : mVariables)
        qputenv(name.constData(), value);
    processUserRoot() = QString::fromLocal8Bit(mRoot);
}

ProcessUser::~ProcessUser()
{
    // mRoot is empty when mkdtemp failed, and QDir takes an empty path for the current folder.
    if (!mRoot.isEmpty())
        QDir(QString::fromLocal8Bit(mRoot)).removeRecursively();
}

int runTestProcess(int& argc, char** argv, const QString& pName, const std::function<int(const ProcessUser&)>& pRun)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so it is destroyed after it and the folders outlast the
    // application's own closing.
    const ProcessUser user;
    if (!user.problem().isEmpty()) {
        std::fprintf(stderr, "test user: %s\n", qPrintable(user.problem()));
        return 2;
    }
    QLocale::setDefault(QLocale::c());
    kApplication app(argc, argv);
    QApplication::setApplicationName(pName);
    return pRun(user);
}

bool savePicture(const QImage& pImage, const QString& pPath)
{
    QSaveFile file(pPath);
    // The suffix picks the image format. Only commit replaces the target, so a failed step leaves
    // a picture already at pPath as it was.
    return file.open(QIODevice::WriteOnly) && pImage.save(&file, QFileInfo(pPath).suffix().toLatin1().constData())
           && file.commit();
}

QString newTempDir()
{
    // The process's own scratch folder holds nothing else: short names keep the paths that
    // tests show or compare short.
    static int counter = 0;
    const QString path = QDir::tempPath() + QStringLiteral("/t%1").arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString homeDir()
{
    return envText("VIMO_HOME");
}

MariaDbAddress mariaDb()
{
    MariaDbAddress address;
    address.host = envText("VIMO_TEST_MYSQL_HOST");
    // toInt gives 0 for a missing or non-numeric port, which the check below refuses. Password and
    // database may be empty.
    address.port = envText("VIMO_TEST_MYSQL_PORT").toInt();
    address.user = envText("VIMO_TEST_MYSQL_USER");
    address.password = envText("VIMO_TEST_MYSQL_PASSWORD");
    address.database = envText("VIMO_TEST_MYSQL_DATABASE");
    address.valid = !address.host.isEmpty() && address.port > 0 && !address.user.isEmpty();
    if (!address.valid)
        address.problem = QStringLiteral(
            "the MariaDB test server is not running: run the tests through scripts/test, "
            "which starts it and sets VIMO_TEST_MYSQL_HOST, _PORT, _USER and _PASSWORD");
    return address;
}

QString createMariaDbDatabase(QString* pProblem)
{
    // 16 of the 32 hexadecimal digits make a name of 19 characters, only letters, digits and an
    // underscore, which needs no quoting in SQL.
    const QString name = QStringLiteral("vt_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!runAdmin(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name), pProblem))
        return QString();
    return name;
}

void dropMariaDbDatabase(const QString& pName)
{
    // createMariaDbDatabase returns an empty name on failure, so its result can be passed here
    // unchecked.
    if (!pName.isEmpty())
        runAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pName), nullptr);
}

}  // namespace vimotest
