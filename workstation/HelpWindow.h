#pragma once

#include "workstation/HelpFile.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

// A window that shows the help file: the list of topics, which a typed text narrows, and the
// text of the one asked for, whose links lead to other topics.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* Parent = nullptr);

    // Loads the file; false when it cannot be read.
    bool LoadFile(const QString& Path);
    // Shows the topic of Context, or the contents with a note when there is no such topic.
    void ShowContext(int Context);
    int CurrentContext() const { return FContext; }
    QString CurrentTitle() const;

private:
    THelpFile FFile;
    int FContext = -1;
    QLineEdit* FFilter;
    QListWidget* FTopicList;
    QTextBrowser* FText;

    void arrange();
    void showTopic(int Context, const QString& Note);
    void selectTopic(int Context);
    void filterTopics(const QString& Text);
    void linkClicked(const QUrl& Url);
    QString topicHtml(const THelpFile::TTopic& Topic) const;
    QString spanHtml(const THelpFile::TSpan& Span) const;
};
