#include "util/kfgForms.h"

#include "platform/kCanvas.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QBitmap>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <QWindow>

bool kfgCenterForm(QWidget* pForm, QWidget* pReference)
{
    if (!pForm || !pReference)
        return false;
    const QRect reference = pReference->frameGeometry();
    const QRect form = pForm->frameGeometry();
    pForm->move(reference.left() + (reference.width() - form.width()) / 2,
                reference.top() + (reference.height() - form.height()) / 2);
    return true;
}

void kfgFitFormToPanel(QWidget* pForm, QWidget* pPanel)
{
    if (!pForm || !pPanel)
        return;
    pPanel->move(5, 5);
    pForm->resize(pPanel->width() + 11, pPanel->height() + 11);
}

void kfgDragWindow(QWidget* pWindow, Qt::MouseButton pButton)
{
    if (pButton != Qt::LeftButton || !pWindow)
        return;
    QWidget* top = pWindow->window();
    if (QWindow* handle = top->windowHandle())
        handle->startSystemMove();
}

bool kfgFilePanelPress(QWidget* pWindow, const QObject* pWatched, const QEvent* pEvent,
                       std::initializer_list<const QObject*> pHandles, std::initializer_list<const QObject*> pFileLabels,
                       QAction* pFileAction)
{
    if (!pEvent || pEvent->type() != QEvent::MouseButtonPress)
        return false;
    const Qt::MouseButton button = static_cast<const QMouseEvent*>(pEvent)->button();
    if (std::find(pHandles.begin(), pHandles.end(), pWatched) != pHandles.end()) {
        kfgDragWindow(pWindow, button);
        return false;
    }
    if (button != Qt::LeftButton || std::find(pFileLabels.begin(), pFileLabels.end(), pWatched) == pFileLabels.end())
        return false;
    if (pFileAction && pFileAction->isEnabled())
        pFileAction->trigger();
    return true;
}

bool kfgEscapeCloses(QKeyEvent* pEvent, const QAction* pCloseAction, const std::function<void()>& pClose)
{
    if (!pEvent || pEvent->key() != Qt::Key_Escape)
        return false;
    pEvent->accept();
    if (pCloseAction && pCloseAction->isEnabled() && pClose)
        pClose();
    return true;
}

bool kfgDialogNoResize(QFileDialog* pDialog)
{
    if (!pDialog)
        return false;
    pDialog->setSizeGripEnabled(false);
    pDialog->setFixedSize(pDialog->size().isValid() && pDialog->testAttribute(Qt::WA_Resized) ? pDialog->size()
                                                                                               : pDialog->sizeHint());
    return true;
}

bool kfgControlPerform(QWidget* pControl, unsigned pMessage, qintptr pWParam, qintptr pLParam)
{
    if (!pControl)
        return false;
    switch (pMessage) {
    case kMessageMouseLeave: {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pControl, &leave);
        break;
    }
    case kMessageNextDialogControl:
        // wParam names the direction when lParam is 0; otherwise it is the control to focus.
        if (pLParam == 0) {
            QWidget* current = pControl->focusWidget() ? pControl->focusWidget() : pControl;
            QWidget* next = pWParam == 0 ? current->nextInFocusChain() : current->previousInFocusChain();
            if (next)
                next->setFocus(pWParam == 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        break;
    default:
        break;
    }
    return true;
}

bool kfgImageFromList(const QList<QPixmap>& pList, int pIndex, QLabel* pImage)
{
    if (!pImage || pIndex < 0 || pIndex >= pList.size())
        return false;
    pImage->setPixmap(pList.at(pIndex));
    return true;
}

bool kfgImageFromButtonGlyph(QAbstractButton* pButton, QLabel* pImage)
{
    if (!pButton || !pImage)
        return false;
    const QSize size = pButton->iconSize();
    QImage glyph = pButton->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (!glyph.isNull()) {
        const QRgb transparent = glyph.pixel(0, glyph.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if ((glyph.pixel(x, y) & 0xFFFFFF) == transparent)
                    glyph.setPixel(x, y, 0);
    }
    pImage->setPixmap(QPixmap::fromImage(glyph));
    pImage->setAttribute(Qt::WA_TranslucentBackground);
    pImage->setVisible(true);
    return true;
}

bool kfgCopyButtonGlyph(QAbstractButton* pSource, QAbstractButton* pTarget)
{
    if (!pSource || !pTarget)
        return false;
    pTarget->setIcon(pSource->icon());
    pTarget->setIconSize(pSource->iconSize());
    return true;
}

bool kfgBitmapReplaceColor(QImage& pBitmap, TColor pOld, TColor pNew)
{
    if (pBitmap.isNull())
        return false;
    if (pBitmap.format() != QImage::Format_ARGB32 && pBitmap.format() != QImage::Format_RGB32)
        pBitmap = pBitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb oldRgb = kColorToQColor(pOld).rgb() & 0xFFFFFF;
    const QRgb newRgb = kColorToQColor(pNew).rgb();
    for (int x = 0; x < pBitmap.width(); ++x)
        for (int y = 0; y < pBitmap.height(); ++y)
            if ((pBitmap.pixel(x, y) & 0xFFFFFF) == oldRgb)
                pBitmap.setPixel(x, y, newRgb);
    return true;
}

bool kfgDrawImageListItem(kCanvas& pCanvas, int pItemHeight, const QList<QPixmap>& pList, int pIndex,
                          int pImageWidth, const QString& pText, TRect pRect)
{
    if (!pCanvas.cPainter())
        return false;
    const int height = pItemHeight;
    const int width = pImageWidth > 7 ? pImageWidth : height;
    pCanvas.cFillRect(pRect);
    if (pIndex >= 0 && pIndex < pList.size() && width > 0 && height > 0) {
        const QImage entry = pList.at(pIndex).toImage();
        QImage prepared(width, height, QImage::Format_ARGB32);
        prepared.fill(Qt::transparent);
        {
            QPainter painter(&prepared);
            if (entry.height() == height)
                painter.drawImage(QPoint(0, 0), entry);
            else
                painter.drawImage(QRect(0, 0, width, height), entry);
        }
        pCanvas.cDraw(pRect.Left + 2, pRect.Top, prepared);
    }
    pRect.Left += width + 6;
    const int y = pRect.Top + (height - pCanvas.cTextHeight(pText)) / 2;
    pRect.Top = y;
    pCanvas.cTextRect(pRect, pRect.Left, y, pText);
    return true;
}

QPushButton* kfgBarButton(QWidget* pParent, QBoxLayout* pBar, const char* pName)
{
    auto* button = new QPushButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    if (pBar)
        pBar->addWidget(button);
    return button;
}

QAction* kfgWindowAction(QWidget* pWindow, const char* pName, const QList<QKeySequence>& pKeys,
                         QAbstractButton* pButton)
{
    auto* action = new QAction(pWindow);
    action->setObjectName(QLatin1String(pName));
    action->setShortcuts(pKeys);
    pWindow->addAction(action);
    if (pButton)
        QObject::connect(pButton, &QAbstractButton::clicked, action, &QAction::trigger);
    return action;
}

QStringList kfgDialogFilters(const QString& pFilter)
{
    const QStringList parts = pFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
    return filters;
}

QLabel* kfgPlainLabel(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* kfgHeadingBand(QWidget* pParent, const char* pName)
{
    QLabel* label = kfgPlainLabel(pParent, pName);
    label->setStyleSheet(QStringLiteral("background:#3c4b64;color:white;font-weight:bold;padding:4px;"));
    return label;
}

QLineEdit* kfgShownValue(QWidget* pParent, const char* pName)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QLatin1String(pName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}
