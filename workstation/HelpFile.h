#pragma once

#include <map>

#include <QString>

// The program's help file: topics keyed by help-context number. A line "[12001] Title" begins
// a topic; the lines after it, up to the next topic, are its text. Lines before the first topic
// are ignored. Topic 0 is the contents.
class THelpFile {
public:
    struct TTopic {
        QString Title;
        QString Text;
    };

    // Reads the file; false (and no topics) when it cannot be read.
    bool Load(const QString& Path);
    void Parse(const QString& Content);

    // The topic of Context; null when there is none.
    const TTopic* Topic(int Context) const;
    const std::map<int, TTopic>& Topics() const { return FTopics; }

private:
    std::map<int, TTopic> FTopics;
};
