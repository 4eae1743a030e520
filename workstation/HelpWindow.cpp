#include "workstation/HelpWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTextBrowser>

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tax Orvex 2004 CU Help"));
    FTopicList = new QListWidget(this);
    FTopicList->setObjectName(QStringLiteral("lstTopics"));
    FTopicList->setAccessibleName(tr("Help topics"));
    FText = new QTextBrowser(this);
    FText->setObjectName(QStringLiteral("txtTopic"));
    FText->setAccessibleName(tr("Help text"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FTopicList, 1);
    layout->addWidget(FText, 3);
    resize(640, 420);
    connect(FTopicList, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row >= 0)
            showTopic(FTopicList->item(Row)->data(Qt::UserRole).toInt(), QString());
    });
}

bool THelpWindow::LoadFile(const QString& Path) {
    const bool loaded = FFile.Load(Path);
    QSignalBlocker block(FTopicList);
    FTopicList->clear();
    for (const auto& [context, topic] : FFile.Topics()) {
        auto* item = new QListWidgetItem(topic.Title, FTopicList);
        item->setData(Qt::UserRole, context);
    }
    return loaded;
}

void THelpWindow::ShowContext(int Context) {
    if (FFile.Topic(Context))
        showTopic(Context, QString());
    else
        showTopic(0, tr("There is no help topic for context %1.").arg(Context));
}

QString THelpWindow::CurrentTitle() const {
    const THelpFile::TTopic* topic = FFile.Topic(FContext);
    return topic ? topic->Title : QString();
}

// The topic as rich text: a heading, then its paragraphs and lists, which wrap to the window.
QString THelpWindow::topicHtml(const THelpFile::TTopic& Topic) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(Topic.Title.toHtmlEscaped());
    bool inList = false;
    for (const THelpFile::TParagraph& paragraph : Topic.Paragraphs) {
        if (paragraph.ListItem != inList)
            html += paragraph.ListItem ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
        inList = paragraph.ListItem;
        const QString tag = inList ? QStringLiteral("li") : QStringLiteral("p");
        html += QStringLiteral("<%1>%2</%1>").arg(tag, paragraph.Text.toHtmlEscaped());
    }
    if (inList)
        html += QStringLiteral("</ul>");
    return html;
}

void THelpWindow::showTopic(int Context, const QString& Note) {
    const THelpFile::TTopic* topic = FFile.Topic(Context);
    FContext = topic ? Context : -1;
    QString html;
    if (!Note.isEmpty())
        html = QStringLiteral("<p><i>%1</i></p>").arg(Note.toHtmlEscaped());
    if (topic)
        html += topicHtml(*topic);
    FText->setHtml(html);
    QSignalBlocker block(FTopicList);
    for (int row = 0; row < FTopicList->count(); ++row)
        if (FTopicList->item(row)->data(Qt::UserRole).toInt() == FContext)
            FTopicList->setCurrentRow(row);
}
