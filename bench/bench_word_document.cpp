// A Word analysis document of 1,000 paragraphs, 50 tables of 20 rows by 5 cells and 50 model
// pictures fitted to the page, built in the generic writer's order and saved. Aim: under 3 s
// in a Release build.
#include "BenchMain.h"

#include "office/kClassMSWord.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int FParagraphs = 1000;
constexpr int FTables = 50;
constexpr int FRows = 20;
constexpr int FCells = 5;
constexpr int FPictures = 50;

// A model-sized picture (1600 x 1000 pixels) like the model export writes.
QString benchPicture(const QTemporaryDir& pFolder)
{
    const QString file = QDir(pFolder.path()).filePath(QStringLiteral("model.png"));
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i)
        painter.fillRect(40 + (i % 10) * 150, 60 + (i / 10) * 220, 120, 80, QColor(180, 200, 240));
    painter.end();
    image.save(file, "PNG");
    return file;
}

bool writeDocument(const QString& pFile, const QString& pPicture)
{
    kClassMSWord word;
    if (!word.cWord_Start(false) || !word.cDocument_New() || !word.cPageSetup(1))
        return false;
    word.cCoverPage(QStringLiteral("Proyecto de prueba"), QStringLiteral("Análisis de modelos"));
    word.cPageBreak();
    QString table;
    for (int row = 0; row < FRows; ++row) {
        for (int cell = 0; cell < FCells; ++cell)
            table += QStringLiteral("Celda %1.%2").arg(row).arg(cell) + (cell + 1 < FCells ? QStringLiteral("\t") : QString());
        table += QStringLiteral("\r\n");
    }
    const int paragraphsPerSection = FParagraphs / FTables;
    for (int section = 0; section < FTables; ++section) {
        word.cText_Title(QStringLiteral("Modelo %1").arg(section + 1));
        for (int i = 0; i < paragraphsPerSection - 1; ++i)
            word.cText_Body(QStringLiteral("Párrafo %1 del modelo %2: el objeto recibe el pedido y lo pasa al siguiente paso.")
                                .arg(i)
                                .arg(section));
        word.cTable_FromText(table, 37);
        if (section < FPictures) {
            if (!QFile::copy(pPicture, word.picturePath) || !word.cImage_InsertFitted(true, true, 0))
                return false;
            word.cPageBreak();
        }
    }
    return word.cDocument_SaveAsClose(pFile) && word.cWord_QuitIfIdle();
}

void BM_WriteWordDocument(benchmark::State& pState)
{
    QTemporaryDir folder;
    const QString picture = benchPicture(folder);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("analysis.docx"));
    for (auto _ : pState)
        if (!writeDocument(file, picture))
            vimoBenchFail(pState, "the document could not be written");
    pState.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_WriteWordDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
