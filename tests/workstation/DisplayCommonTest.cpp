/*
 * Drives the DisplayCommon helpers directly and through two real screens, TfmActions and
 * TfmClientDetails. The key helpers take the key by reference and set it to a null QChar when they
 * handle it, so every key test checks that the key was swallowed. The type-ahead tests keep a
 * QString buffer across calls as a screen would, because the buffer carries what has been typed so
 * far from one key to the next. The layout tests compare TwoColumnWidth's arithmetic with the
 * group box geometry of a shown, resized screen.
 */
#include "workstation/DisplayCommon.h"
#include "workstation/ActionDetails.h"
#include "workstation/ClientDetails.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// The entry routines the data screens share, fed key by key as the screens' key handlers feed
// them, and the two-column layout of a resized screen.

namespace {

constexpr QChar Backspace = QChar(8);

// Keys as written in the tables: "\b" is Backspace.
QList<QChar> keysOf(const QString& Keys) {
    QList<QChar> keys;
    for (QChar c : Keys)
        keys << (c == u'\b' ? Backspace : c);
    return keys;
}

} // namespace

class TestDisplayCommon : public QObject {
    Q_OBJECT

private slots:
    void findItemByPrefix_data();
    void findItemByPrefix();
    void comboTypeAhead_data();
    void comboTypeAhead();
    void comboTypeAheadControlKeyRestoresSelectedText();
    void stateKeyFilter_data();
    void stateKeyFilter();
    void stateKeyFilterLeavesOtherControls();
    void fillLists();
    void twoColumnResize_data();
    void twoColumnResize();
    void screenStyling();
};

// Items are tried in list order, and the first match wins. Letters match regardless of case only
// for ASCII, so "é" does not find "Émile". An empty or too-long typed text finds nothing. A from
// of 5 also lets the text match at the fifth character: in "QLD Queensland" that is the 'Q' of
// "Queensland", so "Queens" finds row 2. A from of 1 only checks the start of each item.
void TestDisplayCommon::findItemByPrefix_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("index");

    const QStringList titles{"Dame", "Doctor", "Madam", "Mr", "Mrs"};
    QTest::newRow("first of several") << titles << "D" << 0 << 0;
    QTest::newRow("longer prefix") << titles << "Do" << 0 << 1;
    QTest::newRow("case ignored") << titles << "mrS" << 0 << 4;
    QTest::newRow("none") << titles << "Dox" << 0 << -1;
    QTest::newRow("empty typed") << titles << "" << 0 << -1;
    QTest::newRow("typed longer than item") << titles << "Mrss" << 0 << -1;
    const QStringList codes{"NSW New South Wales", "VIC Victoria", "QLD Queensland"};
    QTest::newRow("from position 5") << codes << "vic" << 5 << 1;
    QTest::newRow("from position 5 matches in the middle") << codes << "Queens" << 5 << 2;
    QTest::newRow("position 1 looks only at the start") << codes << "Queens" << 1 << -1;
    // "ab" already matches item 0 at its start, so the match in "xab" at position 2 is never
    // reached.
    QTest::newRow("prefix wins in list order") << QStringList{"ab", "xab"} << "ab" << 2 << 0;
    QTest::newRow("non-ASCII letters compared exactly")
        << QStringList{QString::fromUtf8("Émile")} << QString::fromUtf8("é") << 0 << -1;
}

void TestDisplayCommon::findItemByPrefix() {
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(int, from);
    QTEST(FindItemByPrefix(items, typed, from), "index");
}

// Keys build up in the buffer while the combined text still matches. When "Dox" stops matching,
// the search starts again from "x"; nothing matches, but "x" stays in the buffer and the combo is
// cleared. In "DrM" the restart from "M" finds "Madam". A single unmatched key on an empty buffer,
// such as "Z", leaves the buffer empty.
void TestDisplayCommon::comboTypeAhead_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("buffer");

    QTest::newRow("D selects Dame") << "D"
                                    << "Dame"
                                    << "D";
    QTest::newRow("Do selects Doctor") << "Do"
                                       << "Doctor"
                                       << "Do";
    QTest::newRow("Dox starts again from x, finds none") << "Dox"
                                                         << ""
                                                         << "x";
    QTest::newRow("lower-case m selects Madam") << "m"
                                                << "Madam"
                                                << "m";
    QTest::newRow("unmatched single key empties the buffer") << "Z"
                                                             << ""
                                                             << "";
    QTest::newRow("Backspace empties combo and buffer") << "Do\b"
                                                        << ""
                                                        << "";
    QTest::newRow("after Backspace typing starts afresh") << "Do\bM"
                                                          << "Madam"
                                                          << "M";
    QTest::newRow("restart from the new key finds it") << "DrM"
                                                       << "Madam"
                                                       << "M";
}

void TestDisplayCommon::comboTypeAhead() {
    QFETCH(QString, keys);
    QComboBox combo;
    combo.addItems({"Dame", "Doctor", "Madam", "Mr", "Mrs"});
    // With no item selected at the start, an empty "shown" column means the helper cleared the
    // selection, not that it was never set.
    combo.setCurrentIndex(-1);
    QString buffer;
    for (QChar key : keysOf(keys)) {
        ComboTypeAhead(&combo, key, buffer, 0);
        // A null key marks it as handled, so the screen's own key handling does nothing more with
        // it.
        QVERIFY2(key.isNull(), "every key is swallowed");
    }
    QTEST(combo.currentText(), "shown");
    QTEST(buffer, "buffer");
}

void TestDisplayCommon::comboTypeAheadControlKeyRestoresSelectedText() {
    // An editable combo shows the typed part highlighted; Enter shows the whole item again.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Dame", "Doctor"});
    QString buffer;
    QChar key = u'd';
    ComboTypeAhead(&combo, key, buffer, 0);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("D"));
    // The edit text is changed by hand so that the Enter key has something to put right: QChar(13)
    // is carriage return.
    combo.setEditText(QStringLiteral("Dxx"));
    key = QChar(13);
    ComboTypeAhead(&combo, key, buffer, 0);
    QCOMPARE(combo.currentText(), QStringLiteral("Dame"));
    QVERIFY(key.isNull());
}

// The first letter picks a state or territory code. A second key refines only after "n": "s" keeps
// "NSW" and "t" gives "NT". A "t" typed after "NT" starts over as "TAS". Digits and other letters
// leave the text as it was but are still swallowed, and Backspace empties the text.
void TestDisplayCommon::stateKeyFilter_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("q") << ""
                       << "q"
                       << "QLD";
    QTest::newRow("a") << ""
                       << "a"
                       << "ACT";
    QTest::newRow("w") << ""
                       << "W"
                       << "WA";
    QTest::newRow("v") << ""
                       << "v"
                       << "VIC";
    QTest::newRow("n") << ""
                       << "n"
                       << "NSW";
    QTest::newRow("n then s") << ""
                              << "ns"
                              << "NSW";
    QTest::newRow("n then t") << ""
                              << "nt"
                              << "NT";
    QTest::newRow("t alone") << ""
                             << "t"
                             << "TAS";
    QTest::newRow("s alone") << ""
                             << "s"
                             << "SA";
    QTest::newRow("NT then t") << ""
                               << "ntt"
                               << "TAS";
    QTest::newRow("digit leaves text") << "VIC"
                                       << "4"
                                       << "VIC";
    QTest::newRow("Backspace empties") << "QLD"
                                       << "\b"
                                       << "";
    QTest::newRow("other letter leaves text") << "WA"
                                              << "x"
                                              << "WA";
}

void TestDisplayCommon::stateKeyFilter() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QLineEdit edit(start);
    // The cursor is placed at the end, where a user's typing into an already-filled box would go.
    edit.setCursorPosition(int(start.size()));
    for (QChar key : keysOf(keys)) {
        StateKeyFilter(&edit, key);
        QVERIFY2(key.isNull(), "every key is swallowed");
    }
    QTEST(edit.text(), "text");
}

// On a control that is not a QLineEdit, the filter leaves the key unchanged, so the caller still
// sees it.
void TestDisplayCommon::stateKeyFilterLeavesOtherControls() {
    QComboBox notAnEdit;
    QChar key = u'q';
    StateKeyFilter(&notAnEdit, key);
    QCOMPARE(key, QChar(u'q'));
}

// Filling a list first removes what was in it. The bool chooses between full names and codes,
// which are different texts with the same count.
void TestDisplayCommon::fillLists() {
    QComboBox list;
    list.addItem(QStringLiteral("left over"));
    FillTitleList(&list, true);
    QCOMPARE(list.count(), 117);
    QVERIFY(list.findText(QStringLiteral("left over")) < 0);
    const QString firstName = list.itemText(0);
    FillTitleList(&list, false);
    QCOMPARE(list.count(), 117);
    QVERIFY(list.itemText(0) != firstName); // codes, not full names
    FillSuffixList(&list, true);
    QCOMPARE(list.count(), 13);
}

// Every row fits a column width of (width - 17) / 2 with the fraction dropped. For example, (800 -
// 17) / 2 = 391.5 gives 391, (673 - 17) / 2 = 328, and (18 - 17) / 2 = 0.
void TestDisplayCommon::twoColumnResize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");

    QTest::newRow("design width") << 673 << 328;
    QTest::newRow("800") << 800 << 391;
    QTest::newRow("odd remainder truncated") << 700 << 341;
    QTest::newRow("18") << 18 << 0;
}

void TestDisplayCommon::twoColumnResize() {
    QFETCH(int, width);
    QFETCH(int, column);
    QCOMPARE(TwoColumnWidth(width), column);

    // The same width is then checked on a real screen: all four boxes take the column width, the
    // left column starts at x 6, and the right column starts a 9-pixel gap after the left one.
    TfmActions screen;
    screen.show();
    screen.resize(width, 491);
    const int leftEdge = screen.grpbxTaxAction->x();
    for (QGroupBox* box : {screen.grpbxTaxAction, screen.grpbxPostalAddress, screen.grpbxASAction,
                           screen.grpbxNoticeAddress})
        QCOMPARE(box->width(), column);
    QCOMPARE(leftEdge, 6);
    QCOMPARE(screen.grpbxASAction->x(), leftEdge + column + 9);
    QCOMPARE(screen.grpbxNoticeAddress->x(), leftEdge + column + 9);
    // Tops stay as designed.
    QCOMPARE(screen.grpbxNoticeAddress->y(), 182);
}

// In the designed 673-pixel screen, btnAbout spans x 646 to 671, which leaves 2 pixels to the
// right edge. At a width of 800 its right edge must therefore sit at 800 - 2 - 1 = 797, because
// QRect::right() is one less than x plus width.
void TestDisplayCommon::screenStyling() {
    TfmClientDetails screen;
    screen.show();
    screen.resize(800, 491);
    const QColor titleBar(101, 120, 157);
    QCOMPARE(screen.lblTitle->palette().color(QPalette::Window), titleBar);
    QCOMPARE(screen.lblTitle->text(), QStringLiteral("Client Details"));
    auto* header = screen.grpbxPrevName->findChild<QLabel*>();
    QVERIFY(header);
    QCOMPARE(header->palette().color(QPalette::Window), QColor(51, 102, 153));
    QCOMPARE(header->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The header follows its box's width, less 5.
    QCOMPARE(header->width(), screen.grpbxPrevName->width() - 5);
    // Right-anchored header buttons keep their distance from the right edge.
    QCOMPARE(screen.btnAbout->geometry().right(), 800 - (673 - (646 + 25)) - 1);
    QVERIFY(!screen.btnPrev);
}

// This test needs a full QApplication, because it creates combo boxes, line edits and whole
// screens.
QTEST_MAIN(TestDisplayCommon)
#include "DisplayCommonTest.moc"
