/*
 * Turns a database failure into an exception that keeps its number and flags, and then into a
 * Spanish sentence for the user. The number is read in one of two numberings, SQLite's result
 * codes or the server's error numbers, depending on what the constructor was told.
 * kfgAdoUserReason does the main work: it looks first at the flags the layer set on the error,
 * then at the number, then at the message text, and quotes the database when nothing matched. The
 * small functions returning fixed sentences share their wording with it, so a caller without an
 * error at hand can say the same thing.
 */
#include "platform/AdoError.h"

#include <QRegularExpression>
#include <QSqlError>

#include <sqlite3.h>

// AdoError::fileBusy names them by number, without the library's header.
static_assert(SQLITE_BUSY == 5 && SQLITE_LOCKED == 6);

// The number stays 0 and the failure counts as the server's, so unless a flag is set
// kfgAdoUserReason ends in its last text, the one that quotes the message.
AdoError::AdoError(const QString& pMessage)
    : mMessage(pMessage), mWhat(pMessage.toStdString())
{
}

// The UTF-8 copy in mWhat exists because what() returns a bare pointer, which must stay valid as
// long as the exception does.
AdoError::AdoError(const QString& pMessage, int pCode, bool pSqlite)
    : mMessage(pMessage), mWhat(pMessage.toStdString()), mCode(pCode), mSqlite(pSqlite)
{
}

bool AdoError::connectionLost() const noexcept
{
    // Tested before the numbering is considered, because the layer's own -1 means the same for
    // SQLite and for the server.
    if (mCode == kAdoNotOpen)
        return true;
    // SQLite keeps the primary code in the low byte of an extended one, so 526 (14 + 2 * 256)
    // still counts as SQLITE_CANTOPEN, which is 14.
    if (mSqlite)
        return (mCode & 0xff) == SQLITE_CANTOPEN;
    // A server number left out of this list falls through to the switch of kfgAdoUserReason and is
    // worded there, or quoted.
    switch (mCode) {
    case 1053:
    case 1927:
    case 2002:
    case 2003:
    case 2006:
    case 2013:
    case 2055:
    case 4031: return true;
    default: return false;
    }
}

QString kfgAdoErrorText(const QSqlError& pError)
{
    // Trimming comes before the emptiness test, so a database text of blanks alone also gives way
    // to the general text.
    const QString database = pError.databaseText().trimmed();
    return database.isEmpty() ? pError.text().trimmed() : database;
}

namespace {

// The column a database's message names: MariaDB's "column 'X'", "column `db`.`table`.`X`",
// "Field 'X'", "Unknown column 'T.X'", SQLite's "constraint failed: table.X", "no such column:
// T.X", "has no column named X". Empty when it names none.
QString adoNamedColumn(const QString& pText)
{
    // Takes a whole chain of quoted parts joined by dots, so a column qualified by database and
    // table is captured in one piece.
    static const QRegularExpression quoted(QStringLiteral(R"((?:column|field)\s+((?:[`'"][^`'"]*[`'"]\.?)+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The optional group swallows a single "table." prefix: "NOT NULL constraint failed:
    // Items.Name" captures Name. When several columns are listed, the first one is captured.
    static const QRegularExpression constraint(QStringLiteral(R"((?:constraint failed:|no such column:|has no column named)\s*(?:\w+\.)?(\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The quoted form is tried first; the SQLite wordings have a colon or the word "named" after
    // "column", so they fall to the second pattern.
    QRegularExpressionMatch match = quoted.match(pText);
    if (match.hasMatch()) {
        QString name = match.captured(1);
        static const QRegularExpression quotes(QStringLiteral("[`'\"]"));
        // Keeps what follows the last quoted dot: `db`.`table`.`X` leaves X and its closing quote,
        // which the next step removes. 'T.X' has no quoted dot, passes whole, and is cut at its
        // plain dot by the return.
        name = name.section(QStringLiteral("`.`"), -1).section(QStringLiteral("'.'"), -1);
        name.remove(quotes);
        // A column named with its table or the statement's alias for it.
        return name.trimmed().section(u'.', -1);
    }
    match = constraint.match(pText);
    return match.hasMatch() ? match.captured(1) : QString();
}

// pWith must hold a %1 for the column; pWithout is used as it stands.
QString adoWithColumn(const QString& pWith, const QString& pWithout, const QString& pColumn)
{
    return pColumn.isEmpty() ? pWithout : pWith.arg(pColumn);
}

}  // namespace

QString kfgAdoUserReason(const AdoError& pError)
{
    // Empty when the message names no column; each text built from it then falls back to its
    // general wording.
    const QString column = adoNamedColumn(pError.message());
    const QString tooLong = adoWithColumn(QStringLiteral("un texto es más largo de lo que admite el campo %1"),
                                          QStringLiteral("un texto es más largo de lo que admite su campo"), column);
    const QString empty = adoWithColumn(QStringLiteral("el campo %1 no admite un valor vacío"),
                                        QStringLiteral("un campo no admite un valor vacío"), column);
    const QString invalid = adoWithColumn(QStringLiteral("un valor del campo %1 no es válido"),
                                          QStringLiteral("un valor no es válido para su campo"), column);
    const QString lost = kfgAdoLostReason();
    const QString denied = QStringLiteral("no hay permiso para escribir en el repositorio");
    // A missing column the database names is named; a missing table is not (the statement may
    // name it under another name).
    const QString missing = adoWithColumn(QStringLiteral("al repositorio le falta el campo %1, que la operación necesita"),
                                          QStringLiteral("al repositorio le falta una tabla o un campo que la operación necesita"),
                                          column);
    const QString ended = QStringLiteral("el repositorio interrumpió la operación y deshizo lo que llevaba hecho");
    const QString rule = QStringLiteral("un registro no cumple una regla de la base de datos");
    // The flags are tested before the number because an error can carry both. A wait the user gave
    // up has the number of a lock time-out, and the switch below would blame another user for it.
    // The message is returned untouched here since it is already in the user's words.
    if (pError.writersBusy())
        return pError.message();
    if (pError.runHoldLost())
        return QStringLiteral("este programa dejó de responder al repositorio tanto tiempo que otros usuarios pudieron "
                              "volver a trabajar en los modelos; la operación se detuvo y lo escrito hasta entonces se "
                              "conserva");
    // A commit whose outcome is not known says so first: given up in its wait or not, it may have
    // written.
    if (pError.commitUnknown())
        return kfgAdoUnknownReason(pError.rowWaitGivenUp());
    // The user gave the wait up: that is the whole reason, whatever the wait was for.
    if (pError.rowWaitGivenUp())
        return kfgAdoGivenUpReason();
    if (pError.connectionLost())
        return lost;
    // The two numberings overlap, so a number means nothing until its source is known. The mask
    // reduces SQLite's extended codes to their primary one.
    if (pError.sqlite()) {
        switch (pError.code() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return QStringLiteral("otro programa tiene bloqueado el archivo del repositorio");
        case SQLITE_NOMEM: return QStringLiteral("faltó memoria para completar la operación");
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return denied;
        case SQLITE_IOERR: return QStringLiteral("no se pudo leer o escribir el archivo del repositorio");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return QStringLiteral("el archivo del repositorio está dañado");
        case SQLITE_FULL: return QStringLiteral("el disco del repositorio está lleno");
        case SQLITE_TOOBIG: return tooLong;
        case SQLITE_CONSTRAINT:
            // A trigger's refusal has its own words; the engine's own constraints say which failed.
            if (!pError.message().contains(QStringLiteral("constraint failed"), Qt::CaseInsensitive))
                return rule;
            // A column that refuses null gets the text about empty values; the other failed
            // constraints, a duplicate key among them, get the general one about an invalid value.
            return pError.message().contains(QStringLiteral("NOT NULL"), Qt::CaseInsensitive) ? empty : invalid;
        case SQLITE_MISMATCH: return invalid;
        case SQLITE_INTERRUPT: return QStringLiteral("la sentencia superó su tiempo máximo y se detuvo");
        default: break;
        }
        // SQLite reports a missing table or column under its generic error code, so only the
        // message text tells them apart from other faults in a statement.
        if (pError.message().startsWith(QStringLiteral("no such table"), Qt::CaseInsensitive)
            || pError.message().startsWith(QStringLiteral("no such column"), Qt::CaseInsensitive)
            || pError.message().contains(QStringLiteral("has no column named"), Qt::CaseInsensitive))
            return missing;
    } else {
        // Numbers are grouped by the sentence they lead to; a new one belongs with the group whose
        // advice fits the user. One that is not listed reaches the checks after the switch.
        switch (pError.code()) {
        case 1213:
            return QStringLiteral("otro usuario escribía los mismos datos al mismo tiempo y el repositorio deshizo esta "
                                  "operación");
        case 1205: return QStringLiteral("otro usuario tuvo bloqueados los mismos datos demasiado tiempo");
        case 1406: return tooLong;
        case 1048:
        case 1364: return empty;
        case 1264:
        case 1265:
        case 1292:
        case 1366:
        case 1367: return invalid;
        case 1021:
        case 1114: return QStringLiteral("el disco del servidor del repositorio está lleno");
        case 1037:
        case 1038:
        case 1041: return QStringLiteral("al servidor del repositorio le faltó memoria para completar la operación");
        case 1036:
        case 1044:
        case 1045:
        case 1142:
        case 1143:
        case 1227:
        case 1290:
        case 1792: return denied;
        case 1054:
        case 1146: return missing;
        case 1969:
        case 3024: return QStringLiteral("la sentencia superó su tiempo máximo y se detuvo");
        case 1644: return rule;  // a trigger's refusal (SIGNAL)
        case 1062: return QStringLiteral("ya existe un registro con esa clave");
        default: break;
        }
    }
    // Comes after both switches so that a specific cause, such as a full disk or a deadlock, is
    // preferred to the bare fact that the work was undone.
    if (pError.transactionEnded())
        return ended;
    // No log is kept outside the tests, so the database's own words are the only trace of why.
    return QStringLiteral("la base de datos no pudo completar la operación (motivo del servidor: %1)")
        .arg(pError.message().trimmed());
}

QString kfgAdoLostReason()
{
    return QStringLiteral("se perdió la conexión con el repositorio");
}

QString kfgAdoUnknownReason(bool pGivenUp)
{
    // Both sentences ask the user to check before repeating, since running the command again could
    // write the same work twice.
    return pGivenUp ? QStringLiteral("la operación se canceló mientras esperaba al repositorio, con su grabación ya "
                                     "enviada, y no pudo saberse si lo hecho quedó grabado: compruébelo antes de repetirlo")
                    : QStringLiteral("se perdió la conexión con el repositorio mientras grababa, y no pudo saberse si lo "
                                     "hecho quedó grabado: compruébelo antes de repetirlo");
}

QString kfgAdoGivenUpReason()
{
    return QStringLiteral("la operación se canceló mientras esperaba al repositorio");
}

QString kfgAdoUserReason(const std::exception& pError)
{
    // Lets a handler that caught a plain std::exception still get the detailed reason. The
    // dereferenced pointer has type AdoError, so the call picks the other overload and does not
    // recurse.
    if (const auto* database = dynamic_cast<const AdoError*>(&pError))
        return kfgAdoUserReason(*database);
    return QStringLiteral("error inesperado (%1)").arg(QString::fromUtf8(pError.what()).trimmed());
}

QString kfgAdoBusyNote(const AdoError& pError)
{
    // Opens with its own line breaks and is empty for other errors, so a caller can append the
    // result to its text without testing first.
    return pError.fileBusy() ? QStringLiteral("\r\n \r\n (") + kfgAdoUserReason(pError) + QStringLiteral(") ") : QString();
}
