/*
 * Builds a scroll window with two columns of hand-testable edit boxes. boxesFor walks the keys of
 * a Qt meta-enum and makes one TTaxEdit per key. It lets a lambda configure each box, then labels
 * it with the key text. Each group, label and box is handed to a layout or a parent widget, and
 * the scroll area takes the content widget, so nothing is deleted by hand.
 */
#include "controls/DateEdit.h"
#include "controls/TaxEdit.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QScrollArea>
#include <QVBoxLayout>

// One labelled box for every numeric kind and every ATO data type, and the date box, so each can
// be tried by hand. Tab walks the boxes in the order shown.

namespace {

// The buddy lets the label's mnemonic move focus to the box. Object name and accessible name both
// take the label text, so a box can be found by what is shown beside it.
void addRow(QFormLayout* Form, const QString& Name, QWidget* Box) {
    auto* label = new QLabel(Name);
    label->setBuddy(Box);
    Box->setAccessibleName(Name);
    Box->setObjectName(Name);
    Form->addRow(label, Box);
}

// TEnum must be registered with Qt's meta-object system for QMetaEnum::fromType to list its keys.
// Rows follow the enum's declaration order, and every key gets its own row even when two keys
// share a value.
template <typename TEnum, typename TApply> QGroupBox* boxesFor(const QString& Title, TApply Apply) {
    auto* group = new QGroupBox(Title);
    auto* form = new QFormLayout(group);
    const QMetaEnum values = QMetaEnum::fromType<TEnum>();
    for (int i = 0; i < values.keyCount(); ++i) {
        auto* box = new TTaxEdit;
        Apply(box, static_cast<TEnum>(values.value(i)));
        addRow(form, QString::fromLatin1(values.key(i)), box);
    }
    return group;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tax edit boxes"));

    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->addWidget(boxesFor<TCustomNumEdit::TNumericType>(
        QStringLiteral("Numeric kinds"),
        [](TTaxEdit* Box, TCustomNumEdit::TNumericType Kind) { Box->ForceNumericType(Kind); }));

    auto* right = new QVBoxLayout;
    right->addWidget(boxesFor<TCustomNumEdit::TATODataType>(
        QStringLiteral("ATO data types"), [](TTaxEdit* Box, TCustomNumEdit::TATODataType DataType) {
            TCustomNumEdit::SetDataTypeInFull(*Box, DataType);
        }));
    auto* dates = new QGroupBox(QStringLiteral("Date with calendar (Alt+Down)"));
    auto* dateForm = new QFormLayout(dates);
    addRow(dateForm, QStringLiteral("Date of birth"), new TDateEdit);
    right->addWidget(dates);
    // The stretch takes the spare height, so the groups stay packed at the top of the column.
    right->addStretch();
    columns->addLayout(right);

    QScrollArea window;
    window.setWindowTitle(QStringLiteral("Tax edit boxes"));
    window.setWidget(content);
    // With a resizable widget the content fills the viewport, and scroll bars appear only when the
    // window is smaller than the content needs.
    window.setWidgetResizable(true);
    window.resize(760, 720);
    window.show();
    return app.exec();
}
