#pragma once

#include "workstation/HelpFile.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;

// A window that shows the help file: the list of topics and the text of the one asked for.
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
    QListWidget* FTopicList;
    QTextBrowser* FText;

    void showTopic(int Context, const QString& Note);
    static QString topicHtml(const THelpFile::TTopic& Topic);
};
