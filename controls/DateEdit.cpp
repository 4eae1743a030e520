#include "controls/DateEdit.h"

#include "controls/ShortDate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace {

std::optional<QDate> readDate(const QString& Text) {
    return ParseShortDate(WithDateSeparators(Text.trimmed()), QDate::currentDate().year(), true);
}

} // namespace

TDateEdit::TDateEdit(QWidget* Parent) : TCustomNumEdit(Parent) {
    SetATODataType(atDate8);
    // The button's name is what a screen reader calls it; its picture says nothing.
    FDropDown = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), tr("Choose date"), this);
    FDropDown->setToolTip(tr("Choose the date from a calendar (Alt+Down)"));
    addAction(FDropDown, TrailingPosition);
    connect(FDropDown, &QAction::triggered, this, &TDateEdit::ShowCalendar);
}

// Made when first dropped down, not with the box: a calendar's day grid announces its current
// day to a screen reader as the focus the moment it is built, hidden or not, so one built with
// every screen would say a day of it whenever the screen is shown.
QCalendarWidget* TDateEdit::calendar() {
    if (FCalendar)
        return FCalendar;
    FCalendar = new QCalendarWidget(this);
    FCalendar->setWindowFlags(Qt::Popup);
    FCalendar->setGridVisible(true);
    FCalendar->setAccessibleName(tr("Calendar"));
    connect(FCalendar, &QCalendarWidget::clicked, this, &TDateEdit::CalendarChosen);
    connect(FCalendar, &QCalendarWidget::activated, this, &TDateEdit::CalendarChosen);
    return FCalendar;
}

QDate TDateEdit::Date() const {
    return readDate(text()).value_or(QDate());
}

void TDateEdit::SetDate(QDate Value) {
    setText(Value.isValid() ? ShortDateText(Value) : QString());
}

void TDateEdit::ShowCalendar() {
    // The box takes the focus first, so a chosen date is checked and stored when the user leaves.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    const QDate shown = Date();
    QCalendarWidget* popup = calendar();
    popup->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    popup->adjustSize();
    popup->move(mapToGlobal(rect().bottomLeft()));
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::CalendarChosen(QDate Value) {
    FCalendar->hide();
    SetDate(Value);
    setFocus(Qt::PopupFocusReason);
    selectAll();
}

void TDateEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Down && (Event->modifiers() & Qt::AltModifier)) {
        ShowCalendar();
        Event->accept();
        return;
    }
    TCustomNumEdit::keyPressEvent(Event);
}

bool TDateEdit::LeaveAccepted() {
    if (!TCustomNumEdit::LeaveAccepted())
        return false;
    if (text().trimmed().isEmpty())
        return true;
    const std::optional<QDate> date = readDate(text());
    if (!date) {
        RefuseLeave(tr("The date must be a day, month and year in %1 format, such as 25/12/1970")
                        .arg(QString::fromLatin1(ShortDateFormat)));
        return false;
    }
    SetDate(*date);
    return true;
}
