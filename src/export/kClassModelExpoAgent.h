#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AdoQuery;
class kClassMethodology;
class kClassModelExport;

// The front of the model picture export for the web-site publisher, the main window and the
// maintenance tools: owns one exporter, keeps an output folder it has made sure of, confines
// file names to that folder and reports every outcome as one Spanish text in ResultText.
class kClassModelExpoAgent
{
public:
    kClassModelExpoAgent();
    ~kClassModelExpoAgent();
    kClassModelExpoAgent(const kClassModelExpoAgent&) = delete;
    kClassModelExpoAgent& operator=(const kClassModelExpoAgent&) = delete;

    AdoQuery* pQuery = nullptr;
    const kClassMethodology* pMethodology = nullptr;
    const QList<QImage>* pImageListStatus = nullptr;
    const QList<QImage>* pImageListIcon = nullptr;
    std::unique_ptr<kClassModelExport> Exporter;
    bool FlagPrepared = false;
    QString OutputDirectory;
    bool FlagDirectoryReady = false;
    QString ResultText;
    int DrawnLeft = 0;
    int DrawnTop = 0;

    bool cPrepareClass(AdoQuery* pQuery, const kClassMethodology* pMethodology, const QList<QImage>* pImageListIcon,
                       const QList<QImage>* pImageListStatus);
    // Files are cleared only where that is safe: never in a root, home or program folder (or a
    // folder above one of them), never through a link.
    bool cPrepareDirectory(const QString& pDirectory, bool pClearFiles);
    bool cCopyModelToClipboard(const QString& pModelID, int pZoom);
    bool cExportModelToFile(const QString& pModelID, const QString& pFileName, int pZoom);
    // cExportModelToFile with the model's rows read here and its picture drawn and written on a
    // thread of its own, pMeanwhile run here meanwhile (kfgRunAside): a large model's picture
    // takes tenths of a second. The same file.
    bool cExportModelToFileAside(const QString& pModelID, const QString& pFileName, int pZoom,
                                 const std::function<void()>& pMeanwhile);
    // cExportModelToFile in three steps, for a caller that draws on worker threads: the model's
    // rows read here (on the connection's thread) into an exporter of its own, which then reads
    // nothing more; its picture made with kClassModelExport::cEncodeLoadedPng on any thread; the
    // file written here, with DrawnLeft and DrawnTop taken from the exporter. The bytes are those
    // cExportModelToFile writes. Null, with the reason in ResultText, when the model cannot be read.
    std::unique_ptr<kClassModelExport> cLoadModelExport(const QString& pModelID);
    bool cWritePicture(const QString& pFileName, const QByteArray& pPng, const kClassModelExport& pDrawn);
    bool cExportModelList(const QStringList* pModelIDs, const QString& pFileType, int pZoom);
    bool cExportModelAllFormats(const QString& pModelID, const QString& pBaseName, int pZoom);

    bool FCheckDirectory(const QString& pDirectory);
    // The file name cExportModelToFile accepts: one name inside the output folder.
    static bool FIsPlainFileName(const QString& pName);
    bool FCreateDirectory(const QString& pDirectory);
    bool FDeleteDirectoryFiles(const QString& pDirectory);

private:
    bool FReadyToExport();
    // The start of both exports to a file: ready, and pFileName one name inside the output folder
    // (pName, trimmed); false with ResultText saying why.
    bool FExportFileName(const QString& pFileName, QString& pName);
    // Their end: what pExport drew, or its error when not pWritten.
    bool FExportFileEnd(const kClassModelExport& pExport, bool pWritten, const QString& pName);
};
