#include "util/kfgDialogs.h"

#include "platform/kPrinter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>

namespace {

std::function<QString(QFileDialog*)>& fileDialogRunner()
{
    static std::function<QString(QFileDialog*)> runner;
    return runner;
}

std::function<TColor(TColor)>& colorChooser()
{
    static std::function<TColor(TColor)> chooser;
    return chooser;
}

}  // namespace

QString kfgRunFileDialog(QFileDialog* pDialog)
{
    if (!pDialog)
        return QString();
    if (fileDialogRunner())
        return fileDialogRunner()(pDialog);
    if (pDialog->exec() != QDialog::Accepted)
        return QString();
    return pDialog->selectedFiles().value(0);
}

bool kfgChooseSaveFile(QFileDialog* pDialog, const QString& pFolder, const QString& pFile, QString& pSaveFileName)
{
    if (!pDialog)
        return false;
    pDialog->setDirectory(pFolder);
    pDialog->selectFile(pFile);
    const QString chosen = kfgRunFileDialog(pDialog);
    if (chosen.isEmpty())
        return false;
    pSaveFileName = chosen;
    return true;
}

void kfgSetFileDialogRunner(std::function<QString(QFileDialog*)> pRunner)
{
    fileDialogRunner() = std::move(pRunner);
}

TColor kfgChooseColor(TColor pColor, QWidget* pParent)
{
    if (colorChooser())
        return colorChooser()(pColor);
    const QColor picked = QColorDialog::getColor(kColorToQColor(pColor), pParent);
    return picked.isValid() ? kColorFromQColor(picked) : pColor;
}

void kfgSetColorChooser(std::function<TColor(TColor)> pChooser)
{
    colorChooser() = std::move(pChooser);
}

namespace {

std::function<bool()>& printDialogRunner()
{
    static std::function<bool()> runner;
    return runner;
}

}  // namespace

bool kfgRunPrintDialog(QWidget* pParent)
{
    if (printDialogRunner())
        return printDialogRunner()();
    QPrintDialog dialog(kPrinter::cInstance().cQPrinter(), pParent);
    return dialog.exec() == QDialog::Accepted;
}

void kfgSetPrintDialogRunner(std::function<bool()> pRunner)
{
    printDialogRunner() = std::move(pRunner);
}
