#pragma once

#include <QAccessibleWidget>

class QCheckBox;

// What assistive tools see of a check box: as the toolkit has it (named by its caption, checked
// or not), except that its one action, "Toggle", clicks the box. The toolkit's own toggles the
// state without a click, and a click is what the screens answer: they store the box's group
// and apply its rules then, and a state set without one (as the program sets it when loading)
// changes nothing, so a box ticked by a screen reader or by voice control showed the tick and
// kept it out of the form.
class TCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit TCheckBoxAccessible(QWidget* Widget);

    // Makes every check box of the program use this interface; once, before the first check
    // box is asked for its interface (later calls do nothing).
    static void Install();

    QString text(QAccessible::Text Kind) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& Action) override;
    QStringList keyBindingsForAction(const QString& Action) const override;

private:
    QCheckBox* checkBox() const;
};
