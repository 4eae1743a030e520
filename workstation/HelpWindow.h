#pragma once

#include "workstation/HelpFile.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

// A window that shows the help file: the list of topics, which a typed text narrows, and the
// text of the one asked for, whose links lead to other topics. A main window of its own, so
// assistive tools see it as a frame with its title, as they see the workstation.
class THelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* Parent = nullptr);

    // Loads the file; false when it cannot be read.
    bool LoadFile(const QString& Path);
    // Shows the topic of Context, or the contents with a note when there is no such topic.
    void ShowContext(int Context);
    // Shows the window in front of the others and active, with the keyboard in the topic filter,
    // whether it was hidden, behind the main window or already in front.
    void Present();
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
