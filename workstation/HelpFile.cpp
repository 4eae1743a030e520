#include "workstation/HelpFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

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
    TTopic* current = nullptr;
    for (const QString& line : Content.split(u'\n')) {
        const QString trimmed = line.trimmed();
        const auto match = heading.match(trimmed);
        if (match.hasMatch()) {
            current = &FTopics[match.captured(1).toInt()];
            *current = {match.captured(2), QString()};
        } else if (current) {
            current->Text += trimmed + u'\n';
        }
    }
    for (auto& [context, topic] : FTopics)
        topic.Text = topic.Text.trimmed();
}

const THelpFile::TTopic* THelpFile::Topic(int Context) const {
    const auto found = FTopics.find(Context);
    return found == FTopics.end() ? nullptr : &found->second;
}
