/*
 * Lets the user pick or clear an object's picture and pick files for its three links. A picture is
 * first held in FBlobPicture and shown in the dialog, with FImageChanged marking the change;
 * FImageDBUpdate later writes it to the repository and hands it to the diagram object. The link
 * buttons share one routine, which shortens paths below the program folder to relative ones and
 * checks the length before the edit receives the text. Optional callbacks can take the place of
 * both file dialogs.
 */
#include "editor/FormEditObject.h"

#include "diagram/comTObj.h"
#include "export/kClassStream.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>

namespace {

// Pictures up to the area of 640 x 480 pixels are accepted.
constexpr qint64 kEditObjImageMaxArea = 640 * 480;
// Compared with QString::size, so it counts UTF-16 units; a link of exactly 250 is still accepted.
constexpr int kEditObjLinkMax = 250;

const QString kEditObjLinkTooLong = QString::fromUtf8(
    " LIMITACIÓN DEL SISTEMA \r\n \r\n The link address \r\n \r\n can have up to 250 characters ");

// Shows the wait cursor for the lifetime of the object, so every return path restores it. Qt
// stacks override cursors, and each restore removes one; a copy would remove one it never set,
// hence no copying.
class editObjLinkHourglass
{
public:
    editObjLinkHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~editObjLinkHourglass() { QApplication::restoreOverrideCursor(); }
    editObjLinkHourglass(const editObjLinkHourglass&) = delete;
    editObjLinkHourglass& operator=(const editObjLinkHourglass&) = delete;
};

// Web links: after trimming, the first 12 characters contain one of the web prefixes.
bool editObjIsWebLink(const QString& pText)
{
    const QString head = pText.trimmed().left(12).toUpper();
    return head.contains(QStringLiteral("HTTPS://")) || head.contains(QStringLiteral("HTTP://")) ||
           head.contains(QStringLiteral("WWW."));
}

}  // namespace

void TfrmEditObject::actImageChangeExecute()
{
    QString file;
    if (OnChooseImageFile) {
        file = OnChooseImageFile();
    } else {
        QFileDialog dialog(this, QStringLiteral(" D E F I N I R   L A   I M A G E N"), FImageFolder,
                           QStringLiteral("Imágenes compatibles (*.bmp *.png *.jpg *.jpeg);;Bitmap (*.bmp);;"
                                          "PNG (*.png);;JPEG (*.jpg *.jpeg)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().constFirst();
    }
    // An empty name means the choice was cancelled, and picture, flag and check box all stay as
    // they were.
    if (file.isEmpty())
        return;
    editObjLinkHourglass busy;
    const bool shape = FObjControl && kfgIsObjShape(FObjControl->cObjOccType);
    if (!QFileInfo::exists(file)) {
        ckbDisplayName->setChecked(false);
    } else {
        QImageReader reader(file);
        const QImage picture = reader.read();
        // The area counts, not the sides: 1000 x 300 gives 300000 and passes, 800 x 400 gives
        // 320000 and exceeds the limit of 307200. The cast to qint64 comes before the
        // multiplication so that large sides cannot overflow an int. An unreadable file gives a
        // null picture and is kept apart, so it brings no size warning.
        const bool tooLarge = !picture.isNull() && qint64(picture.width()) * picture.height() > kEditObjImageMaxArea;
        if (picture.isNull() || tooLarge) {
            if (tooLarge)
                kfgMessageWarning(FMsgImageTooLarge);
            FBlobPicture = QImage();
            imgBlob->clear();
            // Without a picture the name is shown again, except for shapes, whose name stays off.
            ckbDisplayName->setChecked(!shape);
        } else {
            FBlobPicture = picture;
            imgBlob->setPixmap(QPixmap::fromImage(picture));
            FImageChanged = true;
            // An object that gets a picture does not show its name unless the user asks again.
            ckbDisplayName->setChecked(false);
        }
    }
    FImagePanelLayout();
}

void TfrmEditObject::actImageClearExecute()
{
    // Clears the dialog's copy only. The stored picture goes when FImageDBUpdate finds
    // FBlobPicture null.
    FBlobPicture = QImage();
    imgBlob->clear();
    FImagePanelLayout();
    ckbDisplayName->setChecked(!(FObjControl && kfgIsObjShape(FObjControl->cObjOccType)));
    FImageChanged = true;
}

void TfrmEditObject::actImagePreviewExecute()
{
    FImagePanelLayout();
}

// Makes the repository match FBlobPicture: a picture is saved, a null one sets the column to NULL.
// In both cases the diagram object changes only after the database call has succeeded, so a failed
// write does not leave the diagram showing something that was not stored.
bool TfrmEditObject::FImageDBUpdate(const QString& pObjectID)
{
    return kfgGuarded("TfrmEditObject::FImageDBUpdate", false, [&] {
        if (!FBlobPicture.isNull()) {
            if (!kClassStream().cSaveObjectImage(FQuery, pObjectID, FBlobPicture))
                return false;
            if (FObjControl)
                FObjControl->SetcImageBack(&FBlobPicture);
            return true;
        }
        // Only a negative result counts as failure; an update that reports 0 passes.
        if (kfgSQLUpdate(FQuery, QStringLiteral("dbObject"), QStringLiteral("BlobImage=NULL"),
                         QStringLiteral("ObjectID=:ObjectID"), {{QStringLiteral("ObjectID"), pObjectID}}) < 0)
            return false;
        if (FObjControl)
            FObjControl->SetcImageBack(nullptr);
        return true;
    });
}

bool TfrmEditObject::FLinkRelativePath(const QString& pPath, QString& pResult) const
{
    // Set before anything can fail, so on every false result the caller still has the full path to
    // use.
    pResult = pPath;
    return kfgGuarded("TfrmEditObject::FLinkRelativePath", false, [&] {
        // Comes before the paths are resolved, because QFileInfo takes a relative path from the
        // current directory.
        kfgSetExeFolderCurrent();
        const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
        // canonicalFilePath resolves symbolic links and gives an empty string for a folder that
        // does not exist, which the next test catches.
        const QString root = QDir::cleanPath(QFileInfo(folder).canonicalFilePath());
        if (root.isEmpty() || pPath.isEmpty())
            return false;
        // Only a path whose canonical form lies under the program folder becomes relative; a path
        // that merely contains the folder's name somewhere else keeps its full form.
        QFileInfo target(pPath);
        // Canonical like the root, so that links and ".." parts cannot make the two differ. A
        // target that does not exist has no canonical form and is compared by its cleaned absolute
        // path instead.
        QString canonical = target.canonicalFilePath();
        if (canonical.isEmpty())
            canonical = QDir::cleanPath(target.absoluteFilePath());
        // The added slash keeps sibling folders out: with the root /opt/app, the path
        // /opt/application/a.pdf does not match.
        if (!canonical.startsWith(root + QLatin1Char('/')))
            return false;
        // The rest keeps its leading slash, so /opt/app/docs/a.pdf under /opt/app leaves
        // /docs/a.pdf and the result is ./docs/a.pdf.
        const QString rest = canonical.mid(root.size());
        if (rest.size() <= 1)
            return false;
        pResult = QLatin1Char('.') + rest;
        return true;
    });
}

void TfrmEditObject::FLinkDefine(QLineEdit* pEdit)
{
    // A web address names no file, so the chooser then starts without a preselected one.
    const QString start = editObjIsWebLink(pEdit->text()) ? QString() : pEdit->text();
    QString chosen;
    if (OnChooseLinkFile) {
        chosen = OnChooseLinkFile(start);
    } else {
        QFileDialog dialog(this, QStringLiteral(" D E F I N I R   L I N K"), FLinkFolder,
                           QStringLiteral("Todos los archivos (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!start.isEmpty())
            dialog.selectFile(start);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    // Starts from the present text, so a cancelled choice, or one shorter than 3 characters, puts
    // the same link back. The result of FLinkRelativePath can be ignored, since link holds the
    // full path when no relative one exists.
    QString link = pEdit->text();
    if (chosen.size() >= 3)
        FLinkRelativePath(chosen, link);
    kfgSetExeFolderCurrent();
    // Checked before the edit takes it: the edit would cut a longer path silently.
    if (link.size() > kEditObjLinkMax) {
        // The edit is emptied here, so the link it held before is not kept either.
        kfgMessageWarning(kEditObjLinkTooLong);
        pEdit->clear();
    } else {
        pEdit->setText(link);
    }
    if (pEdit->isEnabled()) {
        pEdit->setFocus();
        pEdit->selectAll();
    }
}

void TfrmEditObject::btnLink1Click()
{
    FLinkDefine(edtLink1String);
}

void TfrmEditObject::btnLink2Click()
{
    FLinkDefine(edtLink2String);
}

void TfrmEditObject::btnLink3Click()
{
    FLinkDefine(edtLink3String);
}

// Works on the edit passed in rather than on edtLink1String, so it can serve any link edit; a null
// pointer is ignored.
void TfrmEditObject::edtLink1StringExit(QLineEdit* pEdit)
{
    if (pEdit)
        pEdit->setText(kfgWwwToHttps(pEdit->text()));
}
