// The page frame of every document (header, footer, properties) and the model pictures.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"

#include <QDate>
#include <QFile>

bool TfrmExportManualQuorvel::FWritePageHeader()
{
    return kmanual::cSilent(false, [&] {
        QString lines[3];
        if (DocKind == 1) {
            lines[0] = QStringLiteral("Documento de definição de processo");
            lines[2] = QStringLiteral("Processo: ") + ModelBpmn.Name;
        } else if (DocKind == 2) {
            lines[0] = QStringLiteral("Documento de GAP Funcional");
            lines[2] = QStringLiteral(" ");
        } else {
            lines[0] = QStringLiteral("Simulação de documento Word gerado pelo VIMO");
            lines[2] = QStringLiteral("Detalhe: Detalhe definido pelo usuário");
        }
        lines[1] = QStringLiteral("Projeto: ") + DocTitle;
        for (QString& line : lines)
            line = line.toUpper();
        return MSWord->cHeader_Quorvel(true, kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg"), lines[0],
                                       lines[1], lines[2], StyleFontName[0], 10);
    });
}

bool TfrmExportManualQuorvel::FWritePageFooter()
{
    return kmanual::cSilent(false, [&] {
        const QString date = QStringLiteral("Documento\r\n") + QStringLiteral("gerado em\r\n")
                             + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString firm = FirmName + QStringLiteral("\r\n") + FirmAddress + QStringLiteral("\r\n") + FirmWeb;
        return MSWord->cFooter_Quorvel(true, date, firm, StyleFontName[0], 8);
    });
}

bool TfrmExportManualQuorvel::FWriteDocProperties()
{
    return kmanual::cSilent(false, [&] {
        // Subject, author, manager, company, category and keywords stay unset.
        MSWord->cDocProperties_BuiltIn(DocTypeTitle, QString(), QString(), QString(), QString(), QString(), QString(),
                                       QStringLiteral("Documento gerado por VIMO"));
        if (DocKind == 1) {
            MSWord->cDocProperty_Custom(LevelLabel1, ModelVac2.Name);
            MSWord->cDocProperty_Custom(LevelLabel2, ModelVac3.Name);
            MSWord->cDocProperty_Custom(LevelLabel3, ModelBpmn.Name);
        }
        return true;
    });
}

bool TfrmExportManualQuorvel::FWriteModelPicture(const QString& pModelID, bool pFitted)
{
    return kmanual::cSilent(false, [&] {
        const QString program = kfgProgramFolder();
        const QString folder = kfgEnsureFolder(program + QStringLiteral("Image/"), program);
        const QString name = kfgNewGUID();
        MSWord->picturePath = folder + name + QStringLiteral(".emf");
        const bool exported =
            OnExportModelImage && OnExportModelImage(pQryMain, pModelID, folder, name, QStringLiteral(".emf"), 75);
        if (exported) {
            if (pFitted) {
                MSWord->cImage_InsertFitted(true, false, 100);
                MSWord->cPageBreak();
            } else {
                MSWord->cImage_InsertInline();
            }
            // A picture that could not be inserted is not left behind in the program's folder.
            QFile::remove(MSWord->picturePath);
        } else {
            FWriteParagraph(QStringLiteral("Não há imagem disponível"), 2, true, false);
        }
        return true;
    });
}
