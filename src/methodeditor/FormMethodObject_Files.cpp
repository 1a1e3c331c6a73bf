// TfrmMethodObject: the three methodology files (the whole methodology, the object types, the
// names of the types), written and restored.
#include "methodeditor/FormMethodObject.h"

#include "files/kClassFile.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgDialogs.h"
#include "util/kfgMessages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>

namespace {

// Closes the files made of several tagged blocks, where it is written twice. The object types file
// has neither tags nor this mark.
const QString kEndOfFile = QStringLiteral("<<END_OF_FILE>>");

// The object-type columns a methodology file carries, in their order: the key, the name, size,
// colours, rules and tabs, the stencils, then label and list of values of each free slot.
QStringList methodObjectTypeColumns()
{
    // The order of this list is the order of the columns in the file, for both the whole
    // methodology and the object types. Moving or inserting a name changes the layout of both
    // files.
    QStringList columns = {QStringLiteral("ObjectType"),      QStringLiteral("Description"),
                           QStringLiteral("SizeX"),           QStringLiteral("SizeY"),
                           QStringLiteral("ColorR"),          QStringLiteral("ColorG"),
                           QStringLiteral("ColorB"),          QStringLiteral("Color"),
                           QStringLiteral("ColorLaneHead"),   QStringLiteral("BorderColor"),
                           QStringLiteral("NameUniqueness"),  QStringLiteral("NameAutobreak"),
                           QStringLiteral("DrawShadow"),      QStringLiteral("TabExecution"),
                           QStringLiteral("TabTimes"),        QStringLiteral("TabCosts"),
                           QStringLiteral("TabLinks"),        QStringLiteral("VisioStencilName"),
                           QStringLiteral("VisioStencilAlternative")};
    // Text slots all come before value slots. Each slot adds two columns, Label then Combo, so the
    // list has 19 fixed names plus four times FreeSlotCount.
    for (const char* family : {"FreeText", "FreeValue"})
        for (int k = 0; k < ObjTypeRecord::FreeSlotCount; ++k) {
            const QString column = QLatin1String(family) + kfgFreeSlotNumber(k);
            columns << column + QStringLiteral("Label") << column + QStringLiteral("Combo");
        }
    return columns;
}

// Carries no data: it just unwinds from a failed step, through FWriteBlock, to the writer function
// that turns it into a false result.
struct MethodWriteFailed
{
};

void methodRequire(bool pDone)
{
    if (!pDone)
        throw MethodWriteFailed();
}

}  // namespace

// Returns true or throws MethodWriteFailed, so callers may ignore the result but must catch the
// exception. pOrder must hold at least one column, or the ORDER BY clause would be incomplete.
// Table and column names enter the SQL as they are, so they must come from constants in the code.
bool TfrmMethodObject::FWriteBlock(kClassFile& pFile, const QString& pTag, const QString& pTable,
                                   const QStringList& pColumns, const QStringList& pOrder)
{
    QStringList order;
    for (const QString& column : pOrder)
        order << column + QStringLiteral(" ASC");
    const QString sql = QStringLiteral("SELECT ") + pColumns.join(u',') + QStringLiteral(" FROM ") + pTable
                        + QStringLiteral(" ORDER BY ") + order.join(u',');
    // Each block opens its query on the shared pQueryMain, so whatever result that query held
    // before is replaced.
    methodRequire(kfgQueryOpen(pQueryMain, sql));
    // An empty tag means a file with a single block and no header line.
    if (!pTag.isEmpty())
        methodRequire(pFile.cWriteLine(pTag));
    // The count is taken before the rows are written and compared with what cWrite_Query reports.
    // If 40 rows were found and 39 written, the whole file is given up.
    const int rows = pQueryMain->RecordCount();
    // A block with a row less than its table holds is no backup.
    methodRequire(pFile.cWrite_Query(pQueryMain, nullptr, 0, pTable) == rows);
    return true;
}

// Opens, closes, renames and reports for all three writers; pWrite just fills the open file and
// returns whether it is complete. On false the user has already been told, so callers add no
// message.
bool TfrmMethodObject::FWriteFileSafely(const QString& pFileName, const std::function<bool(kClassFile&)>& pWrite)
{
    // The file is written whole under a name of its own beside the target and only then takes
    // the target's name: a failed write leaves an earlier file of the name as it was.
    const QFileInfo target(pFileName);
    // For a target /m/a.txt the name is /m/.a.txt. followed by 32 hexadecimal digits and .part.
    // Staying in the target's folder keeps the rename within one file system, and the random part
    // keeps two writes from sharing a file.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.'
                              + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".part");
    bool written = false;
    {
        // The inner scope destroys the file object before the rename below.
        kClassFile file;
        if (file.cOpenWrite(temporary, 1)) {
            // Exceptions are caught here so that the file is still closed and the partial file
            // removed.
            try {
                written = pWrite(file);
            } catch (...) {
                written = false;
            }
            // cClose stands first so that it runs even when the writing failed. A failed close
            // also counts as a failed write, since buffered data may not have reached the disk.
            written = file.cClose() && written;
        }
    }
    if (written) {
        std::error_code error;
        // The rename replaces an existing target. With the error_code argument a failure is
        // returned instead of thrown, and goes through the same cleanup as a failed write.
        std::filesystem::rename(temporary.toStdString(), target.absoluteFilePath().toStdString(), error);
        written = !error;
    }
    if (!written) {
        // Also reached when the file could not be opened; removing a file that is not there simply
        // returns false.
        QFile::remove(temporary);
        kfgLogError(QStringLiteral("Methodology file could not be saved"));
        LastFailure = QStringLiteral("El archivo de metodología no pudo ser grabado:\r\n\r\n") + pFileName;
        kfgMessageError(LastFailure);
    }
    return written;
}

// Writes seven tagged blocks, one per table, from the dimension types to the model connectors,
// then the end mark. The first failing step throws past the remaining blocks, so a partial file
// never reaches the rename.
bool TfrmMethodObject::FWriteSystemFile(const QString& pFileName)
{
    return FWriteFileSafely(pFileName, [this](kClassFile& pFile) {
        try {
            // Turns the literal names into a QStringList, which keeps the table layouts below
            // readable.
            const auto list = [](std::initializer_list<const char*> pNames) {
                QStringList names;
                for (const char* name : pNames)
                    names << QLatin1String(name);
                return names;
            };
            FWriteBlock(pFile, QStringLiteral("<<HEADER_TYPE_DIMENSION>>"), QStringLiteral("dbDimensionType"),
                        list({"DimensionType", "Description", "ListPosition"}), list({"DimensionType"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_TYPE_MODEL>>"), QStringLiteral("dbModelType"),
                        list({"ModelType", "Description", "AvailableSinceLevelOne", "AutoHeader", "ListPosition"}),
                        list({"ModelType"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_TYPE_OBJECT>>"), QStringLiteral("dbObjectType"),
                        methodObjectTypeColumns(), list({"ObjectType"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_TYPE_CONNECTOR>>"), QStringLiteral("dbConnectorType"),
                        list({"ConnectorType", "Description", "LineStyle", "ArrowOrigin", "ArrowDestiny"}),
                        list({"ConnectorType"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_TYPE_ALTERNATIVE>>"), QStringLiteral("dbObjectTypeAlternative"),
                        list({"ObjectType", "ObjectTypeAlternative", "ListPosition"}), list({"ObjectType"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_MODEL_OBJECT>>"), QStringLiteral("dbModelObject"),
                        list({"ModelType", "ListPosition", "ObjectType", "ObjOccType", "SubLevelType1", "SublevelWithOcc1",
                              "SubLevelType2", "SublevelWithOcc2", "SubLevelType3", "SublevelWithOcc3", "SubLevelType4",
                              "SublevelWithOcc4", "SubLevelType5", "SublevelWithOcc5", "AvailableOnToolbar",
                              "CanCreateObjectDef"}),
                        list({"ModelType", "ListPosition"}));
            FWriteBlock(pFile, QStringLiteral("<<HEADER_MODEL_CONNECTOR>>"), QStringLiteral("dbModelConnector"),
                        list({"ModelType", "ObjectTypeOrigin", "ObjectTypeDestiny", "ConnectorType", "ComboPosition"}),
                        list({"ModelType", "ObjectTypeOrigin", "ObjectTypeDestiny", "ComboPosition"}));
            // Both end marks are checked like any other line, so a file cut short at its very end
            // is refused too.
            methodRequire(pFile.cWriteLine(kEndOfFile));
            methodRequire(pFile.cWriteLine(kEndOfFile));
            return true;
        } catch (const MethodWriteFailed&) {
            return false;
        }
    });
}

// A single block without tag or end mark: the file holds nothing but rows of dbObjectType, with
// the same columns as in the whole methodology.
bool TfrmMethodObject::FWriteObjectTypesFile(const QString& pFileName)
{
    return FWriteFileSafely(pFileName, [this](kClassFile& pFile) {
        try {
            return FWriteBlock(pFile, QString(), QStringLiteral("dbObjectType"), methodObjectTypeColumns(),
                               {QStringLiteral("ObjectType")});
        } catch (const MethodWriteFailed&) {
            return false;
        }
    });
}

// Carries just the key and the Description of four type tables. It uses the same tags as the whole
// methodology but with fewer columns, so the two kinds of file are not interchangeable.
bool TfrmMethodObject::FWriteNamesFile(const QString& pFileName)
{
    return FWriteFileSafely(pFileName, [this](kClassFile& pFile) {
        try {
            const struct
            {
                const char* Tag;
                const char* Table;
                const char* Key;
            } blocks[] = {{"<<HEADER_TYPE_DIMENSION>>", "dbDimensionType", "DimensionType"},
                          {"<<HEADER_TYPE_MODEL>>", "dbModelType", "ModelType"},
                          {"<<HEADER_TYPE_OBJECT>>", "dbObjectType", "ObjectType"},
                          {"<<HEADER_TYPE_CONNECTOR>>", "dbConnectorType", "ConnectorType"}};
            for (const auto& block : blocks)
                FWriteBlock(pFile, QLatin1String(block.Tag), QLatin1String(block.Table),
                            {QLatin1String(block.Key), QStringLiteral("Description")}, {QLatin1String(block.Key)});
            methodRequire(pFile.cWriteLine(kEndOfFile));
            methodRequire(pFile.cWriteLine(kEndOfFile));
            return true;
        } catch (const MethodWriteFailed&) {
            return false;
        }
    });
}

// The common course of the three create commands, which differ in dialog, base name, texts and the
// writer passed as a member pointer. The writers read the database, not the editor's records,
// hence the save before the call.
void TfrmMethodObject::FBackupCreate(QFileDialog* pDialog, const QString& pBaseName, const QString& pRunText,
                                     const QString& pDoneText, bool (TfrmMethodObject::*pWriter)(const QString&))
{
    FSetBackupFileName(pDialog, pBaseName);
    // An empty name means the dialog was cancelled, and nothing has been saved or changed at that
    // point.
    const QString fileName = kfgRunFileDialog(pDialog);
    if (fileName.isEmpty())
        return;
    Progress.cShowText(pRunText, QString());
    // The file holds the object types as the editor shows them: they are saved first, and a
    // refused save writes no file.
    if (!FSaveAndRename()) {
        Progress.cFinish();
        return;
    }
    const bool written = (this->*pWriter)(fileName);
    // The progress display is closed before the result is shown. No branch for failure is needed,
    // because FWriteFileSafely has shown its own message.
    Progress.cFinish();
    if (written)
        kfgMessageInfo(pDoneText);
}

// The common course of the three restore commands; pImport is the import that fits the kind of
// file. Inside one transaction it imports, reads the records again and renames, then commits. On
// any other outcome handled here the earlier records are put back if they were replaced.
void TfrmMethodObject::FBackupRestore(QFileDialog* pDialog, const QString& pRunText, const QString& pDoneText,
                                      bool (kClassFileImport::*pImport)(const QString&))
{
    // Clears the name left from an earlier use of the same dialog.
    pDialog->selectFile(QString());
    const QString fileName = kfgRunFileDialog(pDialog);
    if (fileName.isEmpty())
        return;
    Progress.cShowText(pRunText, QString());
    // The import and the renaming that follows it are one unit: a refused renaming leaves the
    // methodology as it was before the file. Every message waits until the unit has ended.
    const auto kept = ObjType;
    // These copies belong together with ObjType and ObjTypeCount: all four are put back as a set,
    // so a field added to what FMethodologyRead fills needs a copy here as well.
    const auto keptRead = ObjTypeRead;
    const auto keptStored = ObjTypeStored;
    const int keptCount = ObjTypeCount;
    bool imported = false;
    bool restored = false;
    bool renamed = false;
    QString failure;
    // The callback holds this editor and is called by an import object that outlives this method,
    // so it must not stay set. The local guard below clears it on every way out, including an
    // exception.
    FileImport.OnMethodRow = [this] { ReadBreath.cStep(); };
    struct rowsBreathe
    {
        kClassFileImport& Import;
        ~rowsBreathe() { Import.OnMethodRow = nullptr; }
    } breathing{FileImport};
    try {
        // Missing connections are thrown as AdoError so that they take the same path as a database
        // failure, with the same cleanup and message.
        if (!pQueryMain || !pQueryMain->Connection())
            throw AdoError(QStringLiteral("no connection"));
        // Lives until the end of the try block. Leaving it without cCommit, by a refusal, a failed
        // import or an exception, undoes the import.
        AdoTransaction unit(*pQueryMain->Connection());
        if ((FileImport.*pImport)(fileName)) {
            // Set before the records are read again, so that an error in the middle of that
            // reading still causes the copies to be put back.
            imported = true;
            // Reads the imported rows inside the open transaction, because the renaming that
            // follows works from the new records.
            FMethodologyRead();
            bool refused = false;
            // Two answers come back: the result tells whether names were changed, refused whether
            // the update failed. Having nothing to rename is not a refusal, and the import is then
            // committed.
            renamed = FUpdateObjectNames(&refused);
            if (refused) {
                failure = QStringLiteral("Los nombres de objetos y modelos no pudieron ser actualizados.\r\n\r\n")
                          + LastFailure;
            } else {
                unit.cCommit();
                restored = true;
            }
        } else {
            failure = FileImport.LastErrorText;
        }
    } catch (const AdoError& error) {
        failure = kfgCommandStopReason(error);
    }
    // Given up in its wait window: whatever step the click stopped, the unit was rolled back, and
    // the box says so rather than what the step then failed on (the layer's words).
    const bool givenUp = !restored && kfgCommandGivenUp();
    if (givenUp)
        failure = QStringLiteral("El archivo no fue restaurado: ") + kfgAdoGivenUpReason()
                  + QStringLiteral(". La metodología no fue cambiada.");
    if (!restored) {
        Progress.cFinish();
        // If the import itself failed, the editor's records were never replaced and the tree needs
        // no rebuilding.
        if (imported) {
            // The records were read from the import that was rolled back: the editor shows again
            // what it showed before.
            ObjType = kept;
            ObjTypeRead = keptRead;
            ObjTypeStored = keptStored;
            ObjTypeCount = keptCount;
            // The tree is built again from the copies before the message appears, so the user
            // reads it with the earlier methodology on screen.
            FTreeBuild(true);
            if (!givenUp)
                failure += QStringLiteral("\r\n\r\nEl archivo no fue restaurado; la metodología no fue cambiada.");
        }
        kfgMessageError(failure);
        return;
    }
    // Combined with the old value, so that a rename noted earlier is kept when this restore
    // changed no names.
    ObjNamesChanged = ObjNamesChanged || renamed;
    FMethodologyReload();
    // Rejected rows do not undo a restore; they are added to the success message. With 0 the text
    // stays as given, 1 has its own singular sentence, and 3 gives "3 filas".
    const int rejected = FileImport.MethodRowsRejected;
    QString done = pDoneText;
    if (rejected == 1)
        done += QStringLiteral("\r\n\r\n1 fila del archivo no pudo ser importada.");
    else if (rejected > 1)
        done += QStringLiteral("\r\n\r\n%1 filas del archivo no pudieron ser importadas.").arg(rejected);
    kfgMessageInfo(done);
}

void TfrmMethodObject::actBackupSystem_CreateExecute()
{
    // The base name is completed with time stamp and extension by FSetBackupFileName. The writer
    // must match the import used by the restore command below.
    FBackupCreate(dlgSaveSystem, QStringLiteral("Method_System"), TextSystemCreateRun, TextSystemCreateDone,
                  &TfrmMethodObject::FWriteSystemFile);
}

void TfrmMethodObject::actBackupSystem_RestoreExecute()
{
    FBackupRestore(dlgOpenSystem, TextSystemRestoreRun, TextSystemRestoreDone, &kClassFileImport::cRestoreMethodSystem);
}

void TfrmMethodObject::actBackupObjects_CreateExecute()
{
    FBackupCreate(dlgSaveObjType, QStringLiteral("Method_Object"), TextObjectsCreateRun, TextObjectsCreateDone,
                  &TfrmMethodObject::FWriteObjectTypesFile);
}

void TfrmMethodObject::actBackupObjects_RestoreExecute()
{
    FBackupRestore(dlgOpenObjType, TextObjectsRestoreRun, TextObjectsRestoreDone, &kClassFileImport::cRestoreMethodObject);
}

void TfrmMethodObject::actBackupNames_CreateExecute()
{
    FBackupCreate(dlgSaveNames, QStringLiteral("Method_Names"), TextNamesCreateRun, TextNamesCreateDone,
                  &TfrmMethodObject::FWriteNamesFile);
}

void TfrmMethodObject::actBackupNames_RestoreExecute()
{
    FBackupRestore(dlgOpenNames, TextNamesRestoreRun, TextNamesRestoreDone, &kClassFileImport::cRestoreMethodNames);
}
