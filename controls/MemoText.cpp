/*
 * Splits a memo's text into lines and joins lines back into text in which every line ends in CR
 * LF.
 */
#include "controls/MemoText.h"

#include <QRegularExpression>

QStringList MemoLines(const QString& Text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(lineBreak);
    // Split always returns at least one item, so last() is safe; "a\r\n" splits into "a" and "",
    // and an empty text splits into one empty item, which leaves no lines once it is dropped.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString MemoText(const QStringList& Lines) {
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
