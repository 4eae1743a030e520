#pragma once

#include <map>
#include <vector>

#include <QString>

// The program's help file: topics keyed by help-context number. A line "[12001] Title" begins
// a topic; the lines after it, up to the next topic, are its text. Lines before the first topic
// are ignored. Topic 0 is the contents.
//
// The text is written wrapped at any width and flows when shown: the lines of a paragraph, up to
// a blank line, are one paragraph. An indented line begins a list item, and lines indented
// deeper than it continue that item.
//
// Text may link to another topic: "[[99002000]]" shows the title of topic 99002000 and
// "[[99002000|V20]]" shows "V20", both as a link to that topic. A link to a context that has no
// topic shows as plain text: its own text, or the context number when it has none.
class THelpFile {
public:
    static constexpr int NoLink = -1;

    // A run of a paragraph: plain text, or the text of a link to the topic of context Link.
    struct TSpan {
        QString Text;
        int Link = NoLink;

        bool operator==(const TSpan&) const = default;
    };

    struct TParagraph {
        std::vector<TSpan> Spans;
        bool ListItem = false;

        bool operator==(const TParagraph&) const = default;
    };

    struct TTopic {
        QString Title;
        std::vector<TParagraph> Paragraphs;
    };

    // Reads the file; false (and no topics) when it cannot be read.
    bool Load(const QString& Path);
    void Parse(const QString& Content);

    // The topic of Context; null when there is none.
    const TTopic* Topic(int Context) const;
    const std::map<int, TTopic>& Topics() const { return FTopics; }

private:
    std::map<int, TTopic> FTopics;

    void splitLinks(TParagraph& Paragraph) const;
};
