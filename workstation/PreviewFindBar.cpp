#include "workstation/PreviewFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

TPreviewFindBar::TPreviewFindBar(QWidget* Parent)
    : QWidget(Parent), FText(new QLineEdit(this)), FPrevious(new QToolButton(this)),
      FNext(new QToolButton(this)), FResult(new QLabel(this)) {
    setObjectName(QStringLiteral("findBar"));
    auto* caption = new QLabel(tr("&Find:"), this);
    caption->setBuddy(FText);
    FText->setObjectName(QStringLiteral("edtFind"));
    FText->setClearButtonEnabled(true);
    FText->installEventFilter(this);
    FPrevious->setObjectName(QStringLiteral("btnFindPrevious"));
    FPrevious->setText(tr("&Previous"));
    FPrevious->setToolTip(tr("Find the text before this one (Shift+F3)"));
    FNext->setObjectName(QStringLiteral("btnFindNext"));
    FNext->setText(tr("&Next"));
    FNext->setToolTip(tr("Find the next text (F3)"));
    FResult->setObjectName(QStringLiteral("lblFindResult"));
    FResult->setMinimumWidth(
        FResult->fontMetrics().horizontalAdvance(QStringLiteral("000 of 000")));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(caption);
    layout->addWidget(FText, 1);
    layout->addWidget(FPrevious);
    layout->addWidget(FNext);
    layout->addWidget(FResult);

    connect(FNext, &QToolButton::clicked, this, [this] { request(true); });
    connect(FPrevious, &QToolButton::clicked, this, [this] { request(false); });
    // F3 from anywhere in the preview, as in other programs' find bars.
    auto* next = new QShortcut(QKeySequence::FindNext, Parent);
    connect(next, &QShortcut::activated, this, [this] { request(true); });
    auto* previous = new QShortcut(QKeySequence::FindPrevious, Parent);
    connect(previous, &QShortcut::activated, this, [this] { request(false); });
    hide();
}

void TPreviewFindBar::Open() {
    show();
    FText->setFocus(Qt::ShortcutFocusReason);
    FText->selectAll();
}

QString TPreviewFindBar::Text() const {
    return FText->text();
}

void TPreviewFindBar::ShowResult(int Index, int Count) {
    const QString result = Count == 0 ? tr("Not found") : tr("%1 of %2").arg(Index + 1).arg(Count);
    FResult->setText(result);
    // Said by a screen reader too: the focus stays in the text box, whose description changes.
    FText->setAccessibleDescription(result);
}

void TPreviewFindBar::request(bool Forward) {
    if (isHidden()) { // F3 before any search opens the bar to type one
        Open();
        return;
    }
    if (!FText->text().isEmpty())
        emit FindRequested(FText->text(), Forward);
}

bool TPreviewFindBar::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FText && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here: the preview is a dialog, whose default button Enter would press.
            request(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Escape:
            // Closes the bar alone; the dialog would take Escape as closing the preview.
            hide();
            FResult->clear();
            emit Closed();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
