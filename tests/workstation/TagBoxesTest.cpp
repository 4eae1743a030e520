#include "workstation/TagBoxes.h"

#include "engine/tables/CUFormSpecList.h"
#include "workstation/ScreenTable.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

// Which boxes of the screens hold each ELS tag's value, as the tag builder's fields and the
// screens' design rows give them: the boxes a jump from a listed error focuses.

namespace {

using TNames = std::vector<std::string>;

struct TTagBoxes {
    const char* Tag;
    TNames Boxes;
};

// The boxes of every tag as they were listed by hand before they were derived, in the order the
// jump tried them. A tag missing here (the client type, and the lines every form has) has none.
const TTagBoxes Expected[] = {
    {"AAE", {"ebAgentNumber"}},
    {"BFI", {"chkbxAppointTaxAgent_Tax"}},
    {"BFJ", {"chkbxDeleteTaxAgent_Tax"}},
    {"BFG", {"chkbxChangeName", "chkbxNameChanged"}},
    {"BFH", {"chkbxChangeAddress"}},
    {"FPE", {"chkbxAppointTaxAgent_AS"}},
    {"FPH", {"chkbxDeleteTaxAgent_AS"}},
    {"FPI", {"chkbxModifyExistingClient_AS"}},
    {"FPC", {"chkbxRequestReceiveStatements"}},
    {"FPD", {"chkbxRequestStopReceiveStatements"}},
    {"BFM", {"chkbxTaxpayerDead"}},
    {"BFL", {"chkbxFurtherReturnsNotReqrd"}},
    {"BFK", {"chkbxThisYearReturnNotRequired"}},
    {"IJB", {"cbxYearNotRequired"}},
    {"BFY", {"memoReason"}},
    {"ABD", {"chkbxMale", "chkbxFemale"}},
    {"ABE", {"cbxTitle"}},
    {"ABF", {"ebSurname_I"}},
    {"BAW", {"cbxSuffix"}},
    {"ABG", {"ebFirstName_I"}},
    {"BBB", {"ebOtherName_I"}},
    {"ABQ", {"ebDOB"}},
    {"AAU", {"ebSurname_NI", "ebFirstname_NI"}},
    {"EBN", {"ebABN_I", "ebABN_NI"}},
    {"ECY", {"ebABN_I_TrailingNumeric", "ebABN_TrailingNumeric"}},
    {"AAD", {"ebTFN_I", "ebTFN_NI"}},
    {"ATZ", {"ebTFN_CAC_I", "ebTFNCAC_NI"}},
    {"ABH", {"ebAddr1", "ebAddr2"}},
    {"AME", {"ebSuburb"}},
    {"AMF", {"ebState"}},
    {"APE", {"ebPostcode"}},
    {"AMG", {"ebCountry"}},
    {"IJC", {"ebNoticeAddress1", "ebNoticeAddress2"}},
    {"IJD", {"ebNoticeSuburb"}},
    {"IJE", {"ebNoticeState"}},
    {"IJF", {"ebNoticePostcode"}},
    {"IJG", {"ebNoticeCountry"}},
    {"ABT", {"ebSurname_Change"}},
    {"APP", {"ebSurname_Change", "ebBusinessName2_Change"}},
    {"BLI", {"ebAgentAreaCode"}},
    {"BLJ", {"ebAgentPhone"}},
    {"ACR", {"ebAgentName"}},
    {"AWB", {"ebClientID"}},
};

TNames expectedBoxes(const std::string& Tag) {
    for (const TTagBoxes& row : Expected)
        if (Tag == row.Tag)
            return row.Boxes;
    return {};
}

TNames namesOf(const std::vector<const TControlDesign*>& Boxes) {
    TNames names;
    for (const TControlDesign* box : Boxes)
        names.emplace_back(box->Name);
    return names;
}

bool holds(std::span<const TControlDesign> Designs, const std::string& Name) {
    return std::any_of(Designs.begin(), Designs.end(),
                       [&](const TControlDesign& Design) { return Name == Design.Name; });
}

} // namespace

class TestTagBoxes : public QObject {
    Q_OBJECT

private slots:
    void everyTagKeepsItsBoxes();
    void enteredFields_data();
    void enteredFields();
};

void TestTagBoxes::everyTagKeepsItsBoxes() {
    // Screen by screen, a tag's boxes are those of the list that screen has, in the list's
    // order; over all screens, exactly the list.
    const TCUFormSpecList specs;
    std::size_t listed = 0;
    for (int s = 0; s < specs.SpecCount(); ++s) {
        const std::string tag = specs.SpecAt(s)->Tag;
        const TNames expected = expectedBoxes(tag);
        listed += expected.empty() ? 0 : 1;
        TNames everywhere;
        for (const TScreenRow& row : CUScreenTable()) {
            if (!row.Design)
                continue;
            const std::span<const TControlDesign> designs = row.Design();
            TNames here;
            std::copy_if(expected.begin(), expected.end(), std::back_inserter(here),
                         [&](const std::string& Name) { return holds(designs, Name); });
            const TNames derived = namesOf(BoxesOfTag(tag, designs));
            QVERIFY2(derived == here, qPrintable(QString::fromStdString(tag + " on " + row.Key)));
            everywhere.insert(everywhere.end(), derived.begin(), derived.end());
        }
        std::sort(everywhere.begin(), everywhere.end());
        TNames sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        QVERIFY2(everywhere == sortedExpected, tag.c_str());
    }
    QCOMPARE(listed, std::size(Expected)); // no listed tag was missed
}

void TestTagBoxes::enteredFields_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<std::vector<int>>("fields");

    QTest::newRow("typed as written") << "ABF" << std::vector<int>{7};
    QTest::newRow("two lines, in order") << "AAU" << std::vector<int>{20, 21};
    QTest::newRow("digits of a spaced number") << "AAD" << std::vector<int>{12};
    QTest::newRow("code of a chosen sex") << "ABD" << std::vector<int>{18};
    QTest::newRow("one line of a memo") << "BFY" << std::vector<int>{33};
    QTest::newRow("flag of the client type") << "BFF" << std::vector<int>{2};
    QTest::newRow("one field, two tags") << "ABT" << std::vector<int>{54};
    QTest::newRow("fixed line") << "AWR" << std::vector<int>{};
    QTest::newRow("not a CU tag") << "XYZ" << std::vector<int>{};
}

void TestTagBoxes::enteredFields() {
    QFETCH(QString, tag);
    QFETCH(std::vector<int>, fields);
    QCOMPARE(EnteredFieldsOfTag(tag.toStdString()), fields);
}

QTEST_GUILESS_MAIN(TestTagBoxes)
#include "TagBoxesTest.moc"
