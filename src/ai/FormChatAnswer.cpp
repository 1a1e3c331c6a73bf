/*
 * Shows either a read-only text or a table in a frameless, stay-on-top dialog, and copies the page
 * on show to the clipboard. The two pages, pnlMemo and pnlGrid, share one layout: the constructor
 * starts on the grid, and cShowText and cShowGrid swap them. The hidden state of pnlMemo is the
 * record of the current mode, and actCopyExecute reads it to choose its source. grdData carries
 * its headings as row 0 and its row numbers as column 0, a layout that the delegate and FSortGrid
 * count on. Callers fill grdData from outside before the grid page is opened.
 */
#include "ai/FormChatAnswer.h"

#include "ai/kfgChatWindows.h"

#include "util/kMessageWindows.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Header row and number column on a silver-to-white gradient in bold; data cells 15 pixels in.
class ChatAnswerCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole cell itself and does not call the base class, so icons, check boxes or focus
    // marks set on an item would not appear. Header cells ignore the selection: with row 3
    // selected, its column 0 keeps the gradient while columns 1 and up turn to the highlight
    // colour.
    void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        const QRect cell = pOption.rect;
        const QString text = pIndex.data(Qt::DisplayRole).toString();
        // The view hands the same painter to cell after cell, so pen and font changes must be
        // undone by the restore at the end.
        pPainter->save();
        QFont font = pOption.font;
        const bool fixed = pIndex.row() == 0 || pIndex.column() == 0;
        if (fixed) {
            QLinearGradient gradient(cell.topLeft(), cell.bottomLeft());
            gradient.setColorAt(0, QColor(192, 192, 192));
            gradient.setColorAt(1, Qt::white);
            pPainter->fillRect(cell, gradient);
            font.setBold(true);
            pPainter->setPen(pOption.palette.color(QPalette::WindowText));
        } else {
            const bool selected = pOption.state & QStyle::State_Selected;
            pPainter->fillRect(cell, pOption.palette.color(selected ? QPalette::Highlight : QPalette::Base));
            pPainter->setPen(pOption.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        }
        pPainter->setFont(font);
        const QRect textRect = pIndex.column() == 0 ? cell : cell.adjusted(15, 0, 0, 0);
        const Qt::Alignment alignment = (pIndex.column() == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        // TextSingleLine keeps an item whose text has line breaks on one line, centred vertically
        // in its row.
        pPainter->drawText(textRect, int(alignment) | Qt::TextSingleLine, text);
        pPainter->restore();
    }
};

}  // namespace

TfrmChatAnswer::TfrmChatAnswer(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmChatAnswer"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(1005, 742);
    QVBoxLayout* form = nullptr;
    // kfgChatFrame hands the form layout back through the null pointer form and creates the
    // panels; the buttons below need pnlMenu as parent, so this call comes first.
    QHBoxLayout* menu = kfgChatFrame(this, pnlForm, pnlMenu, lblFormTitle, form);
    Button1 = new QPushButton(pnlMenu);
    btnCopy = new QPushButton(pnlMenu);
    btnClose = new QPushButton(pnlMenu);
    menu->addWidget(Button1);
    menu->addWidget(btnCopy);
    menu->addWidget(btnClose);
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);

    pnlGrid = new QFrame(pnlForm);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    grdData = new QTableWidget(pnlGrid);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->horizontalHeader()->hide();
    grdData->verticalHeader()->hide();
    grdData->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate; the grid as parent is what deletes it.
    grdData->setItemDelegate(new ChatAnswerCellDelegate(grdData));
    gridLayout->addWidget(grdData);
    form->addWidget(pnlGrid, 1);

    pnlMemo = new QFrame(pnlForm);
    auto* memoLayout = new QVBoxLayout(pnlMemo);
    memData = new QPlainTextEdit(pnlMemo);
    memData->setReadOnly(true);
    memData->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLayout->addWidget(memData);
    form->addWidget(pnlMemo, 1);
    pnlMemo->hide();

    actCopy = new QAction(this);
    actClose = new QAction(this);
    actClose->setShortcut(Qt::Key_Escape);
    // An action's shortcut works only once the action belongs to a widget, so without addAction
    // the Escape key set on actClose would do nothing.
    addAction(actCopy);
    addAction(actClose);
    connect(actCopy, &QAction::triggered, this, &TfrmChatAnswer::actCopyExecute);
    connect(actClose, &QAction::triggered, this, &TfrmChatAnswer::actCloseExecute);
    connect(btnCopy, &QPushButton::clicked, actCopy, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
    connect(Button1, &QPushButton::clicked, this, &TfrmChatAnswer::Button1Click);
    // Comes last because it writes to the title, both actions and the buttons, which must exist by
    // then.
    FSetInterfaceTexts();
}

void TfrmChatAnswer::FSetInterfaceTexts()
{
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("View answer in the Grid"), true));
    actClose->setText(QStringLiteral("Close"));
    actCopy->setText(QStringLiteral("Copy answer to Clipboard"));
    btnClose->setText(actClose->text());
    btnCopy->setText(actCopy->text());
    Button1->setText(QStringLiteral("Sort Grid"));
    setWindowTitle(QStringLiteral("View answer"));
}

void TfrmChatAnswer::cApplySkin(const kSkinColors& pSkin)
{
    kfgChatPaint(this, kfgSkinColor(pSkin, 1));
    kfgChatPaint(pnlMenu, kfgSkinColor(pSkin, 3));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pSkin, 3));
    kfgChatPaint(pnlForm, kfgSkinColor(pSkin, 2));
    kfgChatPaint(pnlGrid, kfgSkinColor(pSkin, 5));
    kfgChatPaint(pnlMemo, kfgSkinColor(pSkin, 5));
}

void TfrmChatAnswer::cShowText(const QString& pTitle, const QString& pText)
{
    lblFormTitle->setText(kfgSpacedTitle(pTitle, true));
    QString text = pText;
    // The editor works with bare LF. actCopyExecute puts the CR back, so text that came in with CR
    // LF leaves with CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memData->setPlainText(text);
    pnlGrid->hide();
    pnlMemo->show();
}

void TfrmChatAnswer::cShowGrid(const QString& pTitle)
{
    lblFormTitle->setText(kfgSpacedTitle(pTitle, true));
    pnlMemo->hide();
    pnlGrid->show();
}

void TfrmChatAnswer::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
}

bool TfrmChatAnswer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The frameless window has no system title bar, so a press on the menu strip or the title
    // moves it. The type check comes before the cast, since other event types are not QMouseEvent.
    // The event still goes on to the base class afterwards.
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmChatAnswer::actCopyExecute()
{
    try {
        QString text;
        // isHidden tells whether this page was hidden explicitly, regardless of whether the dialog
        // itself is on screen; isVisible would mix up the two.
        if (!pnlMemo->isHidden()) {
            // The text page holds lines that each end in CR LF.
            text = memData->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        } else {
            for (int row = 0; row < grdData->rowCount(); ++row) {
                QStringList cells;
                // A cell without an item adds an empty string, which keeps later columns under
                // their heading. The header row is copied too: a grid with heading "Name" and one
                // item "A" numbered 1 gives "\tName\r\n1\tA\r\n".
                for (int column = 0; column < grdData->columnCount(); ++column)
                    cells << (grdData->item(row, column) ? grdData->item(row, column)->text() : QString());
                text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
            }
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            throw std::runtime_error("no clipboard");
        clipboard->setText(text);
        // Closes only after the text was handed over; on an exception the window stays open behind
        // the message.
        close();
    } catch (...) {
        kfgShowPlainMessage(QStringLiteral("Erro ao tentar copiar dados para o clipboard"));
    }
}

void TfrmChatAnswer::actCloseExecute()
{
    close();
}

void TfrmChatAnswer::Button1Click()
{
    // Sorts by the first data column and breaks ties by the number column, both ascending.
    FSortGrid(1, true, true, 0);
}

// Copies the texts of the data rows out, sorts the copies and writes them back, so items stay in
// place and only their texts move. Numbers are compared as text. For "1 Pear", "2 Apple", "3
// Apple" and the order used by Button1Click, the result is "2 Apple", "3 Apple", "1 Pear": each
// number travels with its row.
void TfrmChatAnswer::FSortGrid(int pFirst, bool pFirstAscending, bool pSecondAscending, int pSecond)
{
    if (grdData->rowCount() < 2)
        return;
    const int columns = grdData->columnCount();
    QList<QStringList> rows;
    for (int row = 1; row < grdData->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << (grdData->item(row, column) ? grdData->item(row, column)->text() : QString());
        rows << cells;
    }
    // An empty text sorts before any other text, and two empty ones are equal.
    const auto compare = [](const QString& a, const QString& b) {
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
        return QString::localeAwareCompare(a, b);
    };
    const auto outOfOrder = [&](const QStringList& a, const QStringList& b) {
        // QStringList::value gives an empty string for an index out of range, so an unknown column
        // makes all rows equal instead of failing.
        const int first = compare(a.value(pFirst), b.value(pFirst));
        if (first != 0)
            return pFirstAscending ? first > 0 : first < 0;
        const int second = compare(a.value(pSecond), b.value(pSecond));
        return pSecondAscending ? second > 0 : second < 0;
    };
    // Exchange sort: after each pass of i, row i holds the first of the remaining rows. Its cost
    // grows with the square of the row count.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (outOfOrder(rows[i], rows[j]))
                rows.swapItemsAt(i, j);
    for (qsizetype row = 0; row < rows.size(); ++row)
        for (int column = 0; column < columns; ++column) {
            if (QTableWidgetItem* item = grdData->item(int(row) + 1, column))
                item->setText(rows[row][column]);
            else
                grdData->setItem(int(row) + 1, column, new QTableWidgetItem(rows[row][column]));
        }
}
