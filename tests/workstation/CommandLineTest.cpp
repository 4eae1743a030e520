/*
 * Checks TCommandLine's three static helpers with Qt Test's data-driven tables. Each *_data slot
 * declares columns and adds named rows, and the slot of the same name then runs once per row. That
 * slot reads the row's inputs with QFETCH and compares each result with the named column through
 * QTEST. Parse turns an argument list into ClientID, DataDir and ReadOnly, FormFilePath joins a
 * folder and an id, and ClientNumber accepts or rejects an id as a 32-bit number.
 */
#include "workstation/CommandLine.h"

#include <QTest>

// The host's command line: which arguments count, what the values become, the form file path,
// and which client ids are numbers the host messages can carry.

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void formFilePath_data();
    void formFilePath();
    void clientNumber_data();
    void clientNumber();
};

// Prefixes are matched without regard to case, up to and including the '=', and only whole
// prefixes count: "DIRS=/x" and "XRETURN=5" set nothing, and "RETURN" without '=' gives no client
// id.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("as the host writes them")
        << QStringList{"RETURN=1234", "DIR=/srv/Clients", "READONLY"} << "1234"
        << "/srv/Clients" << true;
    QTest::newRow("prefixes in any case, values keep theirs")
        << QStringList{"return=1234", "dir=/home/ann/Data", "readonly"} << "1234"
        << "/home/ann/Data" << true;
    QTest::newRow("mixed case prefix") << QStringList{"ReTuRn=77", "Dir=/x/Y"} << "77"
                                       << "/x/Y" << false;
    QTest::newRow("later replaces earlier")
        << QStringList{"RETURN=1", "DIR=/a", "RETURN=2", "DIR=/b"} << "2"
        << "/b" << false;
    QTest::newRow("unknown and near-miss arguments ignored")
        << QStringList{"-style", "READONLYX", "RETURN", "DIRS=/x", "XRETURN=5"} << ""
        << "" << false;
    // READONLY counts only as a bare flag: "READONLY=1" leaves ReadOnly false, while the RETURN
    // after it is still read.
    QTest::newRow("READONLY only as a whole argument")
        << QStringList{"READONLY=1", "RETURN=9"} << "9"
        << "" << false;
    QTest::newRow("nothing") << QStringList{} << ""
                             << "" << false;
    // A prefix with nothing after its '=' gives an empty field, just as if the argument were
    // absent.
    QTest::newRow("empty values") << QStringList{"RETURN=", "DIR="} << ""
                                  << "" << false;
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    const TCommandLine line = TCommandLine::Parse(arguments);
    QTEST(line.ClientID, "clientId");
    QTEST(line.DataDir, "dataDir");
    QTEST(line.ReadOnly, "readOnly");
}

// The name is the client id plus ".FRM", joined to the folder by exactly one '/'. An empty folder
// still gets the separator, so "" and "1234" give a path at the root.
void TestCommandLine::formFilePath_data() {
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("path");

    QTest::newRow("separator added") << "/srv/Data"
                                     << "1234"
                                     << "/srv/Data/1234.FRM";
    QTest::newRow("trailing separator kept single") << "/srv/Data/"
                                                    << "1234"
                                                    << "/srv/Data/1234.FRM";
    QTest::newRow("case kept") << "/home/Ann/CU"
                               << "42"
                               << "/home/Ann/CU/42.FRM";
    QTest::newRow("no folder") << ""
                               << "1234"
                               << "/1234.FRM";
}

void TestCommandLine::formFilePath() {
    QFETCH(QString, dataDir);
    QFETCH(QString, clientId);
    QTEST(TCommandLine::FormFilePath(dataDir, clientId), "path");
}

// An id is accepted only as ASCII digits 0-9 with no sign, space or separator, at most ten
// characters, and within quint32. "4294967296" is 2^32 and fails, and "00000000001" fails on its
// eleven characters although its value is 1.
void TestCommandLine::clientNumber_data() {
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("number");

    QTest::newRow("plain") << "1234" << true << 1234u;
    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("leading zeros") << "0042" << true << 42u;
    QTest::newRow("largest 32-bit") << "4294967295" << true << 4294967295u;
    QTest::newRow("one past 32 bits") << "4294967296" << false << 0u;
    QTest::newRow("eleven digits") << "00000000001" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("sign") << "-5" << false << 0u;
    QTest::newRow("plus") << "+5" << false << 0u;
    QTest::newRow("blank") << " 5" << false << 0u;
    QTest::newRow("letters") << "12a" << false << 0u;
    QTest::newRow("path steering") << "../../etc/passwd" << false << 0u;
    QTest::newRow("separator") << "1/2" << false << 0u;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("١٢") << false << 0u;
}

void TestCommandLine::clientNumber() {
    QFETCH(QString, clientId);
    QFETCH(bool, valid);
    const auto number = TCommandLine::ClientNumber(clientId);
    QCOMPARE(number.has_value(), valid);
    // ClientNumber returns an optional, so the number column is compared only when a value is
    // expected; dereferencing an empty optional is undefined.
    if (valid)
        QTEST(quint32(*number), "number");
}

// The GUI-less main builds only a QCoreApplication, which is enough because these tests make no
// widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "CommandLineTest.moc"
