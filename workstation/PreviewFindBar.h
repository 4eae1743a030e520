#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The print preview's find bar, below the pages: a text box, Next and Previous, and what was
// found. Enter or F3 finds the next occurrence, Shift+Enter or Shift+F3 the one before; Escape
// closes the bar and leaves the preview open. What finding means is the preview's.
class TPreviewFindBar : public QWidget {
    Q_OBJECT

public:
    explicit TPreviewFindBar(QWidget* Parent);

    // Shows the bar with the focus in its text box, the text there selected for a new search.
    void Open();
    QString Text() const;
    // Says what the last search found: "2 of 5" or "Not found".
    void ShowResult(int Index, int Count);

signals:
    void FindRequested(const QString& Text, bool Forward);
    void Closed();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QLineEdit* FText;
    QToolButton* FPrevious;
    QToolButton* FNext;
    QLabel* FResult;

    void request(bool Forward);
};
