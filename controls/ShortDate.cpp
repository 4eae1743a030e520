/*
 * Reads and writes dates in the form day/month/year, placing one- and two-digit years in a sliding
 * hundred-year window, and converts dates to and from counts of days from 30 December 1899.
 */
#include "controls/ShortDate.h"

#include <cmath>

#include <QStringList>

namespace {

constexpr int WindowYearsBack = 70;

const QDate& dateTimeZero() {
    // Day zero of the numeric date form: 1 January 1900 converts to 2.
    static const QDate zero(1899, 12, 30);
    return zero;
}

// An empty text counts as not digits, so an empty date part such as the middle of "5//2004" is
// rejected.
bool isDigits(const QString& Text) {
    if (Text.isEmpty())
        return false;
    for (const QChar c : Text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

int CenturyWindowYear(int TwoDigitYear, int CurrentYear) {
    const int first = CurrentYear - WindowYearsBack;
    // With CurrentYear 2024, first is 1954 and the base is 1900; year 30 gives 1930, which is
    // below 1954, so it becomes 2030, while 60 stays 1960.
    int year = first - first % 100 + TwoDigitYear;
    if (year < first)
        year += 100;
    return year;
}

QString WithDateSeparators(const QString& Text) {
    if (!isDigits(Text))
        return Text;
    const QString sep(QChar::fromLatin1(DateSeparator));
    if (Text.size() == 6)
        return Text.left(2) + sep + Text.mid(2, 2) + sep + Text.mid(4);
    // Eight digits such as 01022004 become 01/02/2004: the same slicing as six digits, with a
    // four-digit tail.
    if (Text.size() == 8)
        return Text.left(2) + sep + Text.mid(2, 2) + sep + Text.mid(4);
    return Text;
}

std::optional<QDate> ParseShortDate(const QString& Text, int CurrentYear, bool YearRequired) {
    const QStringList parts = Text.trimmed().split(QChar::fromLatin1(DateSeparator));
    // Three parts are always accepted; two only when the year may be left out, in which case "5/3"
    // is 5 March of CurrentYear.
    if (parts.size() != 3 && (YearRequired || parts.size() != 2))
        return std::nullopt;
    for (const QString& part : parts)
        if (!isDigits(part) || part.size() > 4)
            return std::nullopt;
    // Day and month take at most two digits, while the year, checked above, takes up to four.
    if (parts[0].size() > 2 || parts[1].size() > 2)
        return std::nullopt;
    int year = CurrentYear;
    if (parts.size() == 3) {
        year = parts[2].toInt();
        if (parts[2].size() <= 2)
            year = CenturyWindowYear(year, CurrentYear);
    }
    // QDate rejects days that do not exist, so 31/02/2004 gives an invalid date and the function
    // returns nothing.
    const QDate date(year, parts[1].toInt(), parts[0].toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString ShortDateText(QDate Date) {
    return Date.toString(QStringLiteral("dd/MM/yyyy"));
}

double DateToDateTime(QDate Date) {
    return static_cast<double>(dateTimeZero().daysTo(Date));
}

QDate DateTimeToDate(double Value) {
    // Floor drops any fraction for the time of day and rounds negatives downward: -0.5 gives 29
    // December 1899.
    return dateTimeZero().addDays(static_cast<qint64>(std::floor(Value)));
}
