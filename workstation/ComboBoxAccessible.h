#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What assistive tools see of a combo box: named by its caption, with the chosen item as its
// value. The toolkit's own interface names a combo box after its current item on this platform
// (leaving the caption to the label relation, which tools that read the name never see), so a
// screen reader announced "Mr" where the user needed to hear "Title". This one takes the name
// the combo box was given (its accessible name, else the caption of the label whose buddy it
// is) and falls back to the current item only when it has none. The rest is as the toolkit
// has it: the list and the edit line as children, the edit line as the focus child of an
// editable box, the expandable state and the actions that open and close the list.
class TComboBoxAccessible : public QAccessibleWidget {
public:
    explicit TComboBoxAccessible(QWidget* Widget);

    // Makes every combo box of the program use this interface; once, before the first combo
    // box is asked for its interface (later calls do nothing).
    static void Install();

    QAccessibleInterface* child(int Index) const override;
    int childCount() const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text Kind) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& Action) const override;
    void doAction(const QString& Action) override;
    QStringList keyBindingsForAction(const QString& Action) const override;

private:
    QComboBox* comboBox() const;
    QString currentValue() const;
};
