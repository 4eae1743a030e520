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
        // The text is kept whole in one span until the topic's links are read out of it.
        if (FOpen && continues(indent)) {
            FParagraphs.back().Spans.front().Text += u' ' + text;
            return;
        }
        FParagraphs.push_back({{{text}}, indent > 0});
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

// "[[context]]" or "[[context|text]]"; the text runs up to the first "]".
const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("\\[\\[(\\d{1,9})(?:\\|([^\\]]*))?\\]\\]"));
    return pattern;
}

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
    // Links are read once every topic is known, so that a link may name a later topic's title.
    for (auto& [context, topic] : FTopics)
        for (TParagraph& paragraph : topic.Paragraphs)
            splitLinks(paragraph);
}

// Splits the paragraph's text into plain runs and links; a link without text of its own takes
// the title of the topic it leads to.
void THelpFile::splitLinks(TParagraph& Paragraph) const {
    const QString text = Paragraph.Spans.front().Text;
    std::vector<TSpan> spans;
    const auto addPlain = [&spans](const QString& Plain) {
        if (!Plain.isEmpty())
            spans.push_back({Plain});
    };
    qsizetype done = 0;
    for (auto it = linkPattern().globalMatch(text); it.hasNext();) {
        const auto link = it.next();
        addPlain(text.mid(done, link.capturedStart() - done));
        done = link.capturedEnd();
        const int context = link.captured(1).toInt();
        QString shown = link.captured(2).trimmed();
        if (shown.isEmpty()) {
            const TTopic* target = Topic(context);
            shown = target && !target->Title.isEmpty() ? target->Title : QString::number(context);
        }
        spans.push_back({shown, context});
    }
    addPlain(text.mid(done));
    Paragraph.Spans = std::move(spans);
}

const THelpFile::TTopic* THelpFile::Topic(int Context) const {
    const auto found = FTopics.find(Context);
    return found == FTopics.end() ? nullptr : &found->second;
}
