// The developer panel's batch image export of the explorer's project and its export of the open
// model in every image type, the explorer id getters and the file-name tests of the image export.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "export/kClassModelExpoAgent.h"
#include "repairs/kClassModelLists.h"
#include "util/kMessageWindows.h"
#include "util/kfgCursors.h"
#include "util/kfgFolders.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QLocale>

namespace {

// The lower case of the A to Z letters only, the test the extensions are read with.
QString exportAsciiLower(const QString& pText)
{
    // Works on a copy and shifts only A to Z by 32, so 'P' (80) becomes 'p' (112) while accented
    // letters stay as they are. The result does not depend on the user's locale.
    QString lower = pText;
    for (QChar& ch : lower)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    return lower;
}

}  // namespace

// The path ends with a slash, so callers append a subfolder name directly.
QString TfrmMDI::FExportModelFolder()
{
    return kfgProgramFolder() + QStringLiteral("@ExportModel/");
}

// An id counts only when it is longer than one character, so an empty id or "0" is refused. On
// failure pID is emptied, and the caller never keeps a stale value. The group and model getters
// follow the same rule.
bool TfrmMDI::FGetExplorerProjectID(QString& pID) const
{
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    pID = explorer.CurrentNode ? explorer.ProjectID : QString();
    if (pID.size() > 1)
        return true;
    pID.clear();
    return false;
}

bool TfrmMDI::FGetExplorerGroupID(QString& pID) const
{
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    // At level 0 the group id is ignored even if the explorer still holds one; only level -1 and
    // levels from 1 up give a group.
    pID = explorer.CurrentNode && (explorer.LevelCode == -1 || explorer.LevelCode >= 1) ? explorer.GroupID : QString();
    if (pID.size() > 1)
        return true;
    pID.clear();
    return false;
}

bool TfrmMDI::FGetExplorerModelID(QString& pID) const
{
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    // A model id is taken only from level 1 up, so unlike the group getter this one refuses level
    // -1.
    pID = explorer.CurrentNode && explorer.LevelCode >= 1 ? explorer.ModelID : QString();
    if (pID.size() > 1)
        return true;
    pID.clear();
    return false;
}

bool TfrmMDI::FIsPdfFileExt(const QString& pExtension)
{
    // Surrounding blanks and case do not matter, but the dot does: " .PDF " passes and "pdf" does
    // not.
    return exportAsciiLower(kfgTrimBlanks(pExtension)) == QStringLiteral(".pdf");
}

// Splits "/tmp/plan.v2.PNG" into "/tmp", "plan.v2" and ".png". The outputs are written only on
// success. A path without a folder, a name or an extension is refused, such as "plan.png" or
// "/tmp/.png".
bool TfrmMDI::FSplitFileName(const QString& pPath, QString& pDirectory, QString& pExtension, QString& pName)
{
    try {
        const qsizetype slash = pPath.lastIndexOf(u'/');
        // Without a slash the index is -1, so mid(0) takes the whole text as the file name.
        const QString fileName = pPath.mid(slash + 1);
        // The dot is searched in the file name alone, so one in a folder name, as in "/a.b/plan",
        // is not taken for an extension.
        const qsizetype dot = fileName.lastIndexOf(u'.');
        // The root keeps its separator; any other folder is given without its last one.
        const QString directory = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : pPath.left(slash);
        const QString name = dot < 0 ? fileName : fileName.left(dot);
        const QString extension = dot < 0 ? QString() : fileName.mid(dot);
        // A size below 2 also refuses a name ending in a bare dot, where the extension would be
        // just ".".
        if (directory.isEmpty() || name.isEmpty() || extension.size() < 2)
            return false;
        pDirectory = directory;
        pName = name;
        // Only the extension is lowered; the folder and the name keep their case.
        pExtension = QLocale().toLower(extension);
        return true;
    } catch (...) {
        return false;
    }
}

void TfrmMDI::btnExportModel_ListClick()
{
    const QString extension = QStringLiteral(".PNG");
    // Scope 1 is the explorer's project. The last three letters of the extension name the
    // subfolder, giving "Project/PNG".
    FExportModelList(&Services.qryMain, 1, QString(), extension,
                     FExportModelFolder() + QStringLiteral("Project/") + extension.right(3), 75);
}

// Scope 1 exports the project, 2 the group, and any other value the model with the list
// FReadModelList_Children gives for it. The checks run in order (id, list, extension, agent), and
// the first that fails shows its message and returns false.
bool TfrmMDI::FExportModelList(AdoQuery* pQuery, int pScope, const QString& pCondition, const QString& pExtension,
                               const QString& pFolder, int pZoom)
{
    try {
        kClassModelExpoAgent agent;
        QStringList models;
        QString id;
        // Each row ties a getter to its two error texts. The row order must match the index chosen
        // from pScope below and the choice of list reader after it.
        const struct { bool (TfrmMDI::*getter)(QString&) const; const char* noId; const char* noList; } steps[] = {
            {&TfrmMDI::FGetExplorerProjectID, "Erro ao tentar ler dados do projeto.", "Erro ao tentar ler modelos do projeto."},
            {&TfrmMDI::FGetExplorerGroupID, "Erro ao tentar ler dados do grupo.", "Erro ao tentar ler modelos do grupo."},
            {&TfrmMDI::FGetExplorerModelID, "Erro ao tentar ler dados do modelo.", "Erro ao tentar ler modelo."},
        };
        const auto& step = steps[pScope == 1 ? 0 : pScope == 2 ? 1 : 2];
        if (!(this->*step.getter)(id)) {
            kfgShowPlainMessage(QString::fromUtf8(step.noId));
            return false;
        }
        const bool read = pScope == 1   ? kClassModelLists::FReadModelList_Project(pQuery, id, &models, pCondition)
                          : pScope == 2 ? kClassModelLists::FReadModelList_Group(pQuery, id, &models, pCondition)
                                        : kClassModelLists::FReadModelList_Children(pQuery, id, &models, pCondition);
        if (!read) {
            kfgShowPlainMessage(QString::fromUtf8(step.noList));
            return false;
        }
        if (!FIsImageFileExt(pExtension) && !FIsPdfFileExt(pExtension)) {
            kfgShowPlainMessage(QStringLiteral("Extension not support by the class."));
            return false;
        }
        // The folder is prepared only once the agent accepted the query and icons; either failure
        // leaves its text in ResultText.
        if (!agent.cPrepareClass(pQuery, &Services.Methodology, &imgObjectIcon, &imgObjectStatus)
            || !agent.cPrepareDirectory(pFolder, true)) {
            kfgShowPlainMessage(agent.ResultText);
            return false;
        }
        bool exported = false;
        {
            // The hourglass goes with the scope, also when the export raises.
            kWaitCursor wait;
            // The hook is optional and runs inside the hourglass scope, so an exception from it
            // takes the same path as one from the export.
            if (OnBatchExportRun)
                OnBatchExportRun();
            exported = agent.cExportModelList(&models, pExtension, pZoom);
        }
        // The hourglass is gone by now, so the message shows under the normal cursor. A successful
        // export stays silent here.
        if (!exported)
            kfgShowPlainMessage(agent.ResultText);
        return exported;
    } catch (const std::exception& error) {
        const QString text = kfgErrorText(error);
        kfgShowPlainMessage(text.isEmpty() ? QStringLiteral("Erro inesperado durante a exportação.")
                                           : QStringLiteral("Erro inesperado durante a exportação.\r\n\r\n") + text);
        return false;
    }
}

void TfrmMDI::btnExportMode_TestAllTypesClick()
{
    TfrmModel* window = FModelWindow();
    if (!window) {
        kfgShowPlainMessage(QStringLiteral("Abra antes o modelo para exportar sua imagem"));
        return;
    }
    // The same length rule as in the explorer getters: an id of one character or none does not
    // identify a model.
    if (window->ModelID.size() <= 1) {
        kfgShowPlainMessage(QStringLiteral("Erro ao tentar ler dados do modelo selecionado."));
        return;
    }
    FExportModelAllTypes(&Services.qryMain, window->ModelID, window->ModelName,
                         FExportModelFolder() + QStringLiteral("Test_All_Types"), 75);
}

bool TfrmMDI::FExportModelAllTypes(AdoQuery* pQuery, const QString& pModelID, const QString& pBaseName,
                                   const QString& pFolder, int pZoom)
{
    kClassModelExpoAgent agent;
    if (!agent.cPrepareClass(pQuery, &Services.Methodology, &imgObjectIcon, &imgObjectStatus)
        || !agent.cPrepareDirectory(pFolder, true)) {
        kfgShowPlainMessage(agent.ResultText);
        return false;
    }
    const bool exported = agent.cExportModelAllFormats(pModelID, pBaseName, pZoom);
    // The agent's text is shown after success as well as failure, unlike in the list export.
    kfgShowPlainMessage(agent.ResultText);
    return exported;
}
