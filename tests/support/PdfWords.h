#pragma once

#include <vector>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

// A PDF as a reader finds it, through poppler's pdftotext: its pages' sizes and the words on
// them with their places, in the order pdftotext reads them.

inline constexpr double MmPerPoint = 25.4 / 72;

struct TWord {
    QString Text;
    double X; // millimetres from the page's left edge
    double Y; // millimetres from the page's top edge
};

struct TPdfPage {
    double Width; // points
    double Height;
    std::vector<TWord> Words;
};

// The pages of the PDF at Path; a PDF pdftotext cannot read ends the test program.
inline std::vector<TPdfPage> readPdf(const QString& Path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        qFatal("pdftotext failed on %s", qPrintable(Path));
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    std::vector<TPdfPage> pages;
    for (const QString& chunk : html.split(QStringLiteral("</page>"))) {
        const auto start = page.match(chunk);
        if (!start.hasMatch())
            continue;
        TPdfPage result{start.captured(1).toDouble(), start.captured(2).toDouble(), {}};
        for (auto it = word.globalMatch(chunk); it.hasNext();) {
            const auto match = it.next();
            QString text = match.captured(3);
            // The ampersand last, so that a printed "&lt;" stays as it is.
            text.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            result.Words.push_back({text, match.captured(1).toDouble() * MmPerPoint,
                                    match.captured(2).toDouble() * MmPerPoint});
        }
        pages.push_back(std::move(result));
    }
    return pages;
}
