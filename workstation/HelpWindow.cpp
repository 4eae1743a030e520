/*
 * Shows the help file in a window: a filterable list of topic titles beside a rich-text view of
 * one topic. LoadFile fills the list from THelpFile and stores each item's context number under
 * Qt::UserRole. Choosing a row, following a "help:" link and ShowContext all end in showTopic.
 * showTopic renders the topic as HTML, records FContext and marks the matching row through
 * selectTopic. Row changes the window makes itself are made with the list's signals blocked, so
 * they do not call showTopic again.
 */
#include "workstation/HelpWindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Links between topics are written "help:" and the context; the window follows them itself.
const QString HelpScheme = QStringLiteral("help");

} // namespace

// Qt::Window makes this a top-level frame even when a parent is given.
THelpWindow::THelpWindow(QWidget* Parent) : QMainWindow(Parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tax Orvex 2004 CU Help"));
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("edtFindTopic"));
    FFilter->setAccessibleName(tr("Find a help topic"));
    FFilter->setPlaceholderText(tr("Find a topic, e.g. V1924"));
    FFilter->setClearButtonEnabled(true);
    FTopicList = new QListWidget(this);
    FTopicList->setObjectName(QStringLiteral("lstTopics"));
    FTopicList->setAccessibleName(tr("Help topics"));
    FText = new QTextBrowser(this);
    FText->setObjectName(QStringLiteral("txtTopic"));
    FText->setAccessibleName(tr("Help text"));
    // A link names a topic of this file, not a document for the browser to load.
    FText->setOpenLinks(false);
    arrange();

    // Row is -1 when the list loses its current row, for example on clear, so only real rows show
    // a topic.
    connect(FTopicList, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row >= 0)
            showTopic(FTopicList->item(Row)->data(Qt::UserRole).toInt(), QString());
    });
    connect(FFilter, &QLineEdit::textChanged, this, &THelpWindow::filterTopics);
    connect(FText, &QTextBrowser::anchorClicked, this, &THelpWindow::linkClicked);
}

// The filter above the list, beside the text. The topic titles are long: the user may widen the
// list at the text's expense.
void THelpWindow::arrange() {
    auto* topics = new QWidget(this);
    auto* topicsLayout = new QVBoxLayout(topics);
    topicsLayout->setContentsMargins(0, 0, 0, 0);
    topicsLayout->addWidget(FFilter);
    topicsLayout->addWidget(FTopicList);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(topics);
    splitter->addWidget(FText);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(splitter);
    setCentralWidget(central);
    resize(820, 500);
    splitter->setSizes({290, 530});
}

bool THelpWindow::LoadFile(const QString& Path) {
    const bool loaded = FFile.Load(Path);
    // While the list is rebuilt its row changes reach no handler, so the shown text stays as it
    // was.
    QSignalBlocker block(FTopicList);
    FTopicList->clear();
    // The map iterates in ascending context order, so the list is sorted by context and topic 0
    // comes first when it exists.
    for (const auto& [context, topic] : FFile.Topics()) {
        auto* item = new QListWidgetItem(topic.Title, FTopicList);
        item->setData(Qt::UserRole, context);
        item->setToolTip(topic.Title);
    }
    // Applies any text already typed in the filter to the new items.
    filterTopics(FFilter->text());
    return loaded;
}

// With no topic for Context, the contents are shown under a note. If topic 0 is missing too,
// showTopic shows the note alone.
void THelpWindow::ShowContext(int Context) {
    if (FFile.Topic(Context))
        showTopic(Context, QString());
    else
        showTopic(0, tr("There is no help topic for context %1.").arg(Context));
}

void THelpWindow::Present() {
    show();
    raise();
    activateWindow();
    FFilter->setFocus(Qt::OtherFocusReason);
}

QString THelpWindow::CurrentTitle() const {
    const THelpFile::TTopic* topic = FFile.Topic(FContext);
    return topic ? topic->Title : QString();
}

QString THelpWindow::spanHtml(const THelpFile::TSpan& Span) const {
    const QString text = Span.Text.toHtmlEscaped();
    // A span becomes a link only when its target topic exists; otherwise its escaped text shows
    // plain. Example: Link 99002000 with a topic gives <a href="help:99002000">…</a>.
    if (Span.Link == THelpFile::NoLink || !FFile.Topic(Span.Link))
        return text;
    return QStringLiteral("<a href=\"%1:%2\">%3</a>")
        .arg(HelpScheme, QString::number(Span.Link), text);
}

// The topic as rich text: a heading, then its paragraphs and lists, which wrap to the window.
QString THelpWindow::topicHtml(const THelpFile::TTopic& Topic) const {
    QString html = QStringLiteral("<h3>%1</h3>").arg(Topic.Title.toHtmlEscaped());
    bool inList = false;
    for (const THelpFile::TParagraph& paragraph : Topic.Paragraphs) {
        // Consecutive list items share one <ul>. For item, item, paragraph the output is
        // <ul><li>…</li><li>…</li></ul><p>…</p>.
        if (paragraph.ListItem != inList)
            html += paragraph.ListItem ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
        inList = paragraph.ListItem;
        QString body;
        for (const THelpFile::TSpan& span : paragraph.Spans)
            body += spanHtml(span);
        const QString tag = inList ? QStringLiteral("li") : QStringLiteral("p");
        html += QStringLiteral("<%1>%2</%1>").arg(tag, body);
    }
    // Closes a list that runs to the end of the topic.
    if (inList)
        html += QStringLiteral("</ul>");
    return html;
}

void THelpWindow::showTopic(int Context, const QString& Note) {
    const THelpFile::TTopic* topic = FFile.Topic(Context);
    // -1 records that no topic is shown, so CurrentTitle then returns an empty string.
    FContext = topic ? Context : -1;
    QString html;
    if (!Note.isEmpty())
        html = QStringLiteral("<p><i>%1</i></p>").arg(Note.toHtmlEscaped());
    if (topic)
        html += topicHtml(*topic);
    FText->setHtml(html);
    selectTopic(FContext);
}

// Marks the shown topic in the list; a filter that hides it gives way.
void THelpWindow::selectTopic(int Context) {
    // Blocked so that setCurrentRow does not call showTopic again through currentRowChanged.
    QSignalBlocker block(FTopicList);
    for (int row = 0; row < FTopicList->count(); ++row) {
        QListWidgetItem* item = FTopicList->item(row);
        if (item->data(Qt::UserRole).toInt() != Context)
            continue;
        // Clearing the filter emits textChanged; filterTopics then runs with empty text and
        // unhides every row, because every title contains the empty string.
        if (item->isHidden())
            FFilter->clear();
        FTopicList->setCurrentRow(row);
        FTopicList->scrollToItem(item);
    }
}

void THelpWindow::filterTopics(const QString& Text) {
    // A case-insensitive substring match on the trimmed text; for example "v19" keeps a title
    // containing "V1924".
    const QString wanted = Text.trimmed();
    for (int row = 0; row < FTopicList->count(); ++row) {
        QListWidgetItem* item = FTopicList->item(row);
        item->setHidden(!item->text().contains(wanted, Qt::CaseInsensitive));
    }
}

void THelpWindow::linkClicked(const QUrl& Url) {
    bool isNumber = false;
    // For "help:123" the path is "123". URLs with other schemes, and non-numeric paths, are
    // ignored.
    const int context = Url.path().toInt(&isNumber);
    if (Url.scheme() == HelpScheme && isNumber)
        ShowContext(context);
}
