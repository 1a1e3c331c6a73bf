/*
 * Fills a test repository with a small fixed project and gives tests the means to prove that code
 * reading it changes nothing. The base class creates the repository, and the constructor then adds
 * the models, objects and occurrences whose IDs the tests look up. A test can open a second,
 * read-only session on the same database and compare state() before and after its work. The two
 * free functions at the end deal with files in the database server's folder, under names that
 * belong to this process.
 */
#include "analysisreport/BiWorld.h"

#include "repository/kRepositorySchema.h"
#include "util/kMessageWindows.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace bitest {

BiWorld::BiWorld(vimotest::DbBackend pBackend) : vimotest::ProjectWorld(pBackend)
{
    // After a problem in the base class the world stays without content, so problem() must be
    // checked before the IDs are used.
    if (!problem().isEmpty())
        return;
    kfgRegisterSystemWindows(&messages, nullptr);
    projectId = project(QStringLiteral("Ventas"));
    groupNorth = group(projectId, QStringLiteral("Grupo Norte"));
    bulk([&] {
        modelAlta = model(groupNorth, QString(), 1, QStringLiteral("Alta"));
        modelCobro = model(groupNorth, QString(), 1, QStringLiteral("Cobro"));
        const QString repo = repository(projectId);
        // These names are the keys of ids, and the lookups below must spell them identically.
        // Creation order differs from alphabetical order, where Aprobar would come first.
        for (const char* name : {"Archivar", "Registrar pedido", "Aprobar"})
            ids.insert(QString::fromUtf8(name), object(repo, QString::fromUtf8(name)));
        // The values are bound as parameters, so the line break inside the description reaches the
        // database unchanged.
        exec(QStringLiteral("UPDATE dbObject SET ObjectType = 11, CostTotal = 12345678.9, Description = ? WHERE ObjectID = ?"),
             {QStringLiteral("Guarda el pedido\r\nen el archivo"), ids[QStringLiteral("Archivar")]});
        // A spreadsheet would take a text that begins with "=" for a formula, yet here it is plain
        // data.
        exec(QStringLiteral("UPDATE dbObject SET ObjectType = 11, Description = ? WHERE ObjectID = ?"),
             {QStringLiteral("=SUMA(1)"), ids[QStringLiteral("Registrar pedido")]});
        exec(QStringLiteral("UPDATE dbObject SET ObjectType = 23, FreeValue01 = -5 WHERE ObjectID = ?"),
             {ids[QStringLiteral("Aprobar")]});
        // The repeated line is deliberate data: Archivar occurs twice in one model. Alta thus has
        // three occurrences of two objects, and Cobro has two occurrences of two objects.
        occurrence(ids[QStringLiteral("Archivar")], modelAlta);
        occurrence(ids[QStringLiteral("Archivar")], modelAlta);
        occurrence(ids[QStringLiteral("Registrar pedido")], modelAlta);
        occurrence(ids[QStringLiteral("Registrar pedido")], modelCobro);
        occurrence(ids[QStringLiteral("Aprobar")], modelCobro);
    });
}

BiWorld::~BiWorld()
{
    // The destructor body runs before members are destroyed, so the registered pointer is
    // withdrawn while messages still exists.
    kfgRegisterSystemWindows(nullptr, nullptr);
}

// The caller owns the session. On failure the result is null and the error goes to pProblem, which
// may itself be null; on success pProblem is left untouched.
std::unique_ptr<AdoConnection> BiWorld::readOnly(QString* pProblem)
{
    auto session = std::make_unique<AdoConnection>();
    session->cCopySettings(connection());
    session->cSetReadOnly(true);
    session->cSetColumnTypeResolver(&kfgRepositoryColumnType);
    QString error;
    if (!session->cOpen(&error)) {
        if (pProblem)
            *pProblem = error;
        return nullptr;
    }
    return session;
}

// Gives a text to compare for equality. It starts with the row counts, such as "dbObject=3;" for
// three rows, and continues with a digest of the contents, because an UPDATE leaves the counts as
// they are.
QString BiWorld::state()
{
    QString text;
    for (const kTableDef& table : kfgRepositoryTables())
        text += table.cName() + u'=' + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM ") + table.cName())) + u';';
    // For SQLite, Server() is the path of the database file, so one hash over its bytes covers all
    // tables.
    if (backend() == vimotest::DbBackend::SQLite) {
        QFile file(connection().Server());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        return text;
    }
    // The server's checksum of every row of every table.
    QStringList names;
    for (const kTableDef& table : kfgRepositoryTables())
        names << table.cName();
    QSqlQuery checksums(connection().database());
    if (!checksums.exec(QStringLiteral("CHECKSUM TABLE ") + names.join(QStringLiteral(", "))))
        return text + QStringLiteral("checksum failed");
    while (checksums.next())
        text += checksums.value(0).toString() + u'#' + checksums.value(1).toString() + u';';
    return text;
}

namespace {

// Test processes share the server: each keeps to names of its own there.
QString serverFilePrefix()
{
    // The closing dash keeps process 47 from matching the files of process 471: "p47-" is no
    // prefix of "p471-".
    return QStringLiteral("p%1-").arg(QCoreApplication::applicationPid());
}

}  // namespace

// Returns this process's files sorted by name and joined with commas, or an empty text if there
// are none. When the variable is not set, the instruction is returned in place of the list, so a
// comparison fails with the remedy in its output.
QString serverFiles()
{
    const QString folder = qEnvironmentVariable("VIMO_TEST_MYSQL_FILES");
    if (folder.isEmpty())
        return QStringLiteral("VIMO_TEST_MYSQL_FILES is not set: start the server with scripts/mariadb-test-server");
    return QDir(folder)
        .entryList({serverFilePrefix() + u'*'}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .join(u',');
}

// Uses the same prefix as serverFiles(), so a file created under this path appears in that list.
QString serverFile(const char* pName)
{
    return QDir(qEnvironmentVariable("VIMO_TEST_MYSQL_FILES")).filePath(serverFilePrefix() + QString::fromUtf8(pName));
}

}  // namespace bitest
