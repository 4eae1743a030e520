#pragma once

#include <optional>

#include <QDate>
#include <QString>

// Dates as the edit controls read and show them: day, month and year in the form dd/mm/yyyy.

// The short date format, as the date messages name it.
inline constexpr char ShortDateFormat[] = "dd/mm/yyyy";
inline constexpr char DateSeparator = '/';

// A one- or two-digit year placed in the hundred years that begin 70 years before CurrentYear.
int CenturyWindowYear(int TwoDigitYear, int CurrentYear);

// A text of 6 digits as dd/mm/yy and one of 8 digits as dd/mm/yyyy; any other text unchanged.
QString WithDateSeparators(const QString& Text);

// Reads day/month/year (blanks around the text ignored). Day and month take one or two digits;
// a year of one or two digits is placed by CenturyWindowYear, one of three or four is taken as
// it stands. Without YearRequired a missing year is CurrentYear. Nothing for anything else,
// including dates that do not exist such as 31/02/2004.
std::optional<QDate> ParseShortDate(const QString& Text, int CurrentYear, bool YearRequired);

// The date as dd/mm/yyyy.
QString ShortDateText(QDate Date);

// Dates held as numbers count days from 30 December 1899, as the form data does.
double DateToDateTime(QDate Date);
QDate DateTimeToDate(double Value);
