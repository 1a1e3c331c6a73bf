// The bodies of the process-definition and the sample document, and their title block.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"

bool TfrmExportManualQuorvel::FWriteBody_PDD()
{
    return kmanual::cSilent(false, [&] {
        const QString vacModel = ModelVac3.ModelID;
        const QString bpmnModel = ModelBpmn.ModelID;
        const QString processObject = ModelBpmn.ParentObjectID;
        const QString allocModel = ModelBpmn.ParentObjectModelIDAlloc;
        ChapterNo = 0;
        // A chapter that reports the abort ends the body; what came before stays.
        if (!FWriteChapter(true))
            return false;
        FWriteSubchapter();
        FWriteTopic(ModelVac3.Name, ModelVac3.ParentObjectDescription);
        FWriteSubchapter();
        FWriteModelPicture(vacModel, false);
        if (!FWriteChapter(true))
            return false;
        FWriteSubchapter();
        FWriteTopic(ModelBpmn.Name, ModelBpmn.ParentObjectDescription);
        FWriteSubchapter();
        FWriteIndicators(allocModel);
        FWriteSubchapter();
        FWriteModelPicture(bpmnModel, false);
        if (!FWriteChapter(false))
            return false;
        FWriteSubchapter();
        FWriteActivitySummary(bpmnModel);
        FWriteSubchapter();
        FWriteActivityDescriptions(bpmnModel);
        if (!FWriteChapter(true))
            return false;
        FWriteMasterData(allocModel);
        if (!FWriteChapter(false))
            return false;
        FWriteGapRequirements(bpmnModel);
        if (!FWriteChapter(false))
            return false;
        FWriteIntegration(bpmnModel, vacModel, processObject);
        if (!FWriteChapter(false))
            return false;
        FWriteConfigRationale(bpmnModel, allocModel);
        if (!FWriteChapter(false))
            return false;
        FWriteImpacts(allocModel);
        if (!FWriteChapter(true))
            return false;
        for (const int rows : {6, 4, 6, 4}) {
            FWriteSubchapter();
            FWriteSignOff(rows);
        }
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteTitleBlock()
{
    return kmanual::cSilent(false, [&] {
        const QString values[3] = {
            DocKind == 1 ? ModelVac2.Name : QStringLiteral("Texto de simulação nível 2"),
            DocKind == 1 ? ModelVac3.Name : QStringLiteral("Texto de simulação nível 3"),
            DocKind == 1 ? ModelBpmn.Name : QStringLiteral("Texto de simulação nível 4"),
        };
        const QString crlf = QStringLiteral("\r\n");
        const QString font = StyleFontName[0];
        FWriteParagraphFormatted(DocTypeTitle.toUpper(), font, 24, 0, true, true, 0, 48, 6, 1);
        FWriteParagraphFormatted(crlf + crlf + LevelLabel1.toUpper() + u':' + crlf + values[0], font, 19, 15, true,
                                 false, 0, 6, 6, 3);
        FWriteParagraphFormatted(crlf + crlf + LevelLabel2.toUpper() + u':' + crlf + values[1], font, 19, 15, true,
                                 false, 0, 6, 6, 3);
        FWriteParagraphFormatted(crlf + crlf + LevelLabel3.toUpper() + u':' + crlf + values[2] + crlf + crlf, font, 19,
                                 0, true, false, 0, 6, 6, 3);
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteBody_Sample()
{
    return kmanual::cSilent(false, [&] {
        ChapterNo = 0;
        for (int chapter = 1; chapter <= 9; ++chapter) {
            if (!FWriteChapter(true))
                return false;
            for (int attempt = 0; attempt < 4; ++attempt) {
                if (!FWriteSubchapter())
                    continue;
                for (const char* item : {"A", "B", "C"}) {
                    const QString letter = QLatin1String(item);
                    FWriteTopic(QStringLiteral("Item simulado ") + letter,
                                QStringLiteral("Descrição de um item simulado ") + letter);
                }
            }
        }
        return true;
    });
}
