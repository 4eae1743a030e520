#pragma once

#include "controls/CustomNumEdit.h"

#include <QDate>

class QAction;
class QCalendarWidget;

// The date box with a drop-down calendar (the date of birth). It types and checks characters as
// an atDate8 field; on leaving, a date needs day, month and year, and a two-digit year is placed in
// the hundred years that begin 70 years before this year. A date it cannot read keeps the focus.
// The calendar drops down from the button at the right, "Choose date", and from Alt+Down.
class TDateEdit : public TCustomNumEdit {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date WRITE SetDate)

public:
    explicit TDateEdit(QWidget* Parent = nullptr);

    // The date in the box; a null date when it is empty or cannot be read.
    QDate Date() const;
    void SetDate(QDate Value);

    // The drop-down calendar; null until it first drops down.
    QCalendarWidget* Calendar() const { return FCalendar; }
    void ShowCalendar();

protected:
    bool LeaveAccepted() override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QCalendarWidget* calendar();
    void CalendarChosen(QDate Value);

    QCalendarWidget* FCalendar = nullptr;
    QAction* FDropDown = nullptr;
};
