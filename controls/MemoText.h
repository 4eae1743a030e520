#pragma once

#include <QString>
#include <QStringList>

// A memo's text as the form keeps it: each line followed by CR LF, the last one included, as the
// ELS file and the host expect. The screens, and the printed copy, read and write it through
// these two alone.

// The lines of a memo's text: a line ends at CR, LF or CR LF; the break that ends the last line
// opens no new one, so an empty text has no lines.
QStringList MemoLines(const QString& Text);

// The lines as the form keeps them: each followed by CR LF.
QString MemoText(const QStringList& Lines);
