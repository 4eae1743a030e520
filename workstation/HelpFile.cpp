#include "workstation/HelpFile.h"

#include <optional>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

qsizetype indentOf(const QString& Line) {
    qsizetype indent = 0;
    while (indent < Line.size() && Line[indent].isSpace())
        ++indent;
    return indent;
}

// Gathers a topic's lines into paragraphs and list items.
class TParagraphBuilder {
public:
    explicit TParagraphBuilder(std::vector<THelpFile::TParagraph>& Paragraphs)
        : FParagraphs(Paragraphs) {}

    void Add(const QString& Line) {
        const QString text = Line.trimmed();
        if (text.isEmpty()) {
            FOpen = false;
            return;
        }
        const qsizetype indent = indentOf(Line);
        if (FOpen && continues(indent)) {
            FParagraphs.back().Text += u' ' + text;
            return;
        }
        FParagraphs.push_back({text, indent > 0});
        FIndent = indent;
        FOpen = true;
    }

private:
    // A plain paragraph goes on with unindented lines, a list item with lines indented deeper.
    bool continues(qsizetype Indent) const {
        return FParagraphs.back().ListItem ? Indent > FIndent : Indent == 0;
    }

    std::vector<THelpFile::TParagraph>& FParagraphs;
    qsizetype FIndent = 0;
    bool FOpen = false;
};

} // namespace

bool THelpFile::Load(const QString& Path) {
    FTopics.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    Parse(QString::fromUtf8(file.readAll()));
    return true;
}

void THelpFile::Parse(const QString& Content) {
    static const QRegularExpression heading(QStringLiteral("^\\[(\\d{1,9})\\]\\s*(.*)$"));
    FTopics.clear();
    std::optional<TParagraphBuilder> builder;
    for (const QString& line : Content.split(u'\n')) {
        const auto match = heading.match(line.trimmed());
        if (match.hasMatch()) {
            TTopic& topic = FTopics[match.captured(1).toInt()];
            topic = {match.captured(2), {}};
            builder.emplace(topic.Paragraphs);
        } else if (builder) {
            builder->Add(line);
        }
    }
}

const THelpFile::TTopic* THelpFile::Topic(int Context) const {
    const auto found = FTopics.find(Context);
    return found == FTopics.end() ? nullptr : &found->second;
}
