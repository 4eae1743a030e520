/*
 * Checks TCUFormRules, built on a form and acting on its fields. It copies blocks of
 * AddressBlockSize address fields from the agent's or host client's address to the postal or
 * notice address, as chosen by flag fields 72 to 75. It also covers which request flags exclude
 * each other, when the year and reasons of a return not necessary are kept, and when previous
 * names are erased. Summary text is built under a fit test given as a function. Address tests
 * share a fixture that fills four blocks with distinct text.
 */
#include "engine/store/CUFormRules.h"
#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace CUField;
using ::testing::ElementsAreArray;
using TSource = TCUFormRules::TAddressSource;
using TTarget = TCUFormRules::TAddressTarget;

namespace {

// The two addresses the host holds, every field different, and the two the form sends, typed.
class CUFormRulesAddress : public ::testing::Test {
protected:
    // FForm is declared before FRules so it is constructed first, since FRules is built on it.
    TCU2004FormFileObject FForm;
    TCUFormRules FRules{FForm};

    // Field k of each block gets its own text, such as "agent 2", so any copied block shows where
    // it came from.
    void SetUp() override {
        for (int k = 0; k < AddressBlockSize; ++k) {
            FForm.SetField(AgentAddress + k, "agent " + std::to_string(k));
            FForm.SetField(HostClientAddress + k, "client " + std::to_string(k));
            FForm.SetField(PostalAddress + k, "typed postal " + std::to_string(k));
            FForm.SetField(ServiceAddress + k, "typed notice " + std::to_string(k));
        }
    }

    // Reads AddressBlockSize consecutive fields starting at First.
    std::vector<std::string> block(int First) const {
        std::vector<std::string> fields;
        for (int k = 0; k < AddressBlockSize; ++k)
            fields.push_back(FForm.GetField(First + k));
        return fields;
    }
};

int targetField(TTarget Target) {
    return Target == TTarget::Postal ? PostalAddress : ServiceAddress;
}

int otherTargetField(TTarget Target) {
    return Target == TTarget::Postal ? ServiceAddress : PostalAddress;
}

int sourceField(TSource Source) {
    return Source == TSource::TaxAgent ? AgentAddress : HostClientAddress;
}

TEST_F(CUFormRulesAddress, CopyTakesTheSixFieldsOfTheSourceOverTheTarget) {
    const struct {
        TSource Source;
        TTarget Target;
    } cases[] = {
        {TSource::TaxAgent, TTarget::Postal},
        {TSource::Client, TTarget::Postal},
        {TSource::TaxAgent, TTarget::Notice},
        {TSource::Client, TTarget::Notice},
    };
    for (const auto& c : cases) {
        // Calls SetUp again so each case starts from the four original blocks, since the fixture
        // runs it only once per test.
        SetUp();
        // The trace shows the source block's first field times 100 plus the target's first field.
        SCOPED_TRACE(sourceField(c.Source) * 100 + targetField(c.Target));
        const std::vector<std::string> other = block(otherTargetField(c.Target));
        FRules.CopyAddress(c.Source, c.Target);
        EXPECT_EQ(block(targetField(c.Target)), block(sourceField(c.Source)));
        EXPECT_EQ(block(otherTargetField(c.Target)), other) << "the other address is left alone";
        EXPECT_EQ(FForm.GetField(AgentAddress), "agent 0") << "the source is not changed";
    }
}

TEST_F(CUFormRulesAddress, AnUnknownSourceOrTargetIsRefused) {
    // 7 lies outside the named values, so both the copy and the flag lookup must reject it.
    const auto unknownSource = static_cast<TSource>(7);
    const auto unknownTarget = static_cast<TTarget>(7);
    const std::pair<TSource, TTarget> cases[] = {
        {unknownSource, TTarget::Postal},
        {TSource::Client, unknownTarget},
    };
    for (auto [source, target] : cases) {
        try {
            FRules.CopyAddress(source, target);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Unknown address type");
        }
        EXPECT_THROW(TCUFormRules::AddressSourceFlag(source, target), Exception);
    }
    // A refused copy changes no field.
    EXPECT_EQ(block(PostalAddress)[0], "typed postal 0") << "nothing is copied";
}

TEST_F(CUFormRulesAddress, EachSourceBoxHasItsFlag) {
    // One flag field per pair of source and target, numbered 72 to 75.
    EXPECT_EQ(TCUFormRules::AddressSourceFlag(TSource::TaxAgent, TTarget::Postal), 72);
    EXPECT_EQ(TCUFormRules::AddressSourceFlag(TSource::Client, TTarget::Postal), 74);
    EXPECT_EQ(TCUFormRules::AddressSourceFlag(TSource::TaxAgent, TTarget::Notice), 73);
    EXPECT_EQ(TCUFormRules::AddressSourceFlag(TSource::Client, TTarget::Notice), 75);
}

// Showing the screen: the flags as the file holds them decide what is copied afresh.
TEST_F(CUFormRulesAddress, RefreshCopiesFromTheSourceTheFlagsChoose) {
    const struct {
        const char* Name;
        TTarget Target;
        const char* AgentFlag;
        const char* ClientFlag;
        std::optional<TSource> Copied;
    } cases[] = {
        {"postal typed", TTarget::Postal, "N", "N", std::nullopt},
        {"postal from agent", TTarget::Postal, "Y", "N", TSource::TaxAgent},
        {"postal from client", TTarget::Postal, "N", "Y", TSource::Client},
        {"both set: the agent's wins", TTarget::Postal, "Y", "Y", TSource::TaxAgent},
        {"only Y checks", TTarget::Postal, "y", "", std::nullopt},
        {"notice from agent", TTarget::Notice, "Y", "", TSource::TaxAgent},
        {"notice from client", TTarget::Notice, "", "Y", TSource::Client},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.Name);
        FForm.SetField(TCUFormRules::AddressSourceFlag(TSource::TaxAgent, c.Target), c.AgentFlag);
        FForm.SetField(TCUFormRules::AddressSourceFlag(TSource::Client, c.Target), c.ClientFlag);
        const std::vector<std::string> typed = block(targetField(c.Target));
        const std::vector<std::string> other = block(otherTargetField(c.Target));

        // ChosenAddressSource reports the same choice RefreshAddress acts on, and RefreshAddress
        // returns whether it copied.
        EXPECT_EQ(FRules.ChosenAddressSource(c.Target), c.Copied);
        EXPECT_EQ(FRules.RefreshAddress(c.Target), c.Copied.has_value());
        EXPECT_EQ(block(targetField(c.Target)), c.Copied ? block(sourceField(*c.Copied)) : typed);
        EXPECT_EQ(block(otherTargetField(c.Target)), other);
        EXPECT_EQ(FForm.GetField(TCUFormRules::AddressSourceFlag(TSource::TaxAgent, c.Target)),
                  c.AgentFlag)
            << "flags are read, not written";
    }
}

// Clicking a source box: the boxes' states become the flags, then the address follows them.
TEST_F(CUFormRulesAddress, SettingTheSourceStoresBothFlagsAndCopies) {
    const struct {
        const char* Name;
        TTarget Target;
        bool UseAgent;
        bool UseClient;
        const char* Agent; // flag after
        const char* Client;
        const char* Line1; // target line 1 after
    } cases[] = {
        {"agent to postal", TTarget::Postal, true, false, "Y", "N", "agent 0"},
        {"client to postal", TTarget::Postal, false, true, "N", "Y", "client 0"},
        {"agent to notice", TTarget::Notice, true, false, "Y", "N", "agent 0"},
        {"client to notice", TTarget::Notice, false, true, "N", "Y", "client 0"},
        {"none: typed stays", TTarget::Postal, false, false, "N", "N", "typed postal 0"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.Name);
        // Both flags are written as "Y" or "N" from the two boxes. The call returns true, and
        // copies, only when either box is checked.
        EXPECT_EQ(FRules.SetAddressSource(c.Target, c.UseAgent, c.UseClient),
                  c.UseAgent || c.UseClient);
        EXPECT_EQ(FForm.GetField(TCUFormRules::AddressSourceFlag(TSource::TaxAgent, c.Target)),
                  c.Agent);
        EXPECT_EQ(FForm.GetField(TCUFormRules::AddressSourceFlag(TSource::Client, c.Target)),
                  c.Client);
        EXPECT_EQ(FForm.GetField(targetField(c.Target)), c.Line1);
    }
}

TEST_F(CUFormRulesAddress, UncheckingTheSourceKeepsTheCopy) {
    // Copies the client address, changes the host's address, then unchecks: the flag becomes "N"
    // and the earlier copy is kept, not refreshed or cleared.
    FRules.SetAddressSource(TTarget::Postal, false, true);
    FForm.SetField(HostClientAddress, "moved since");
    EXPECT_FALSE(FRules.SetAddressSource(TTarget::Postal, false, false));
    EXPECT_EQ(FForm.GetField(UseHostAddressForPostal), "N");
    EXPECT_EQ(block(PostalAddress)[0], "client 0");
    EXPECT_EQ(block(PostalAddress)[5], "client 5");
}

TEST(CUFormRules, ExclusivePairsOfRequests) {
    // ExcludedFlag gives the flag cleared when the given one is set. It gives -1 when there is
    // none, including for -1 itself.
    const std::pair<int, int> cases[] = {
        {FurtherReturnsNotNecessary, ReturnNotNecessary},
        {ReturnNotNecessary, FurtherReturnsNotNecessary},
        {UseAgentAddressForPostal, UseHostAddressForPostal},
        {UseHostAddressForPostal, UseAgentAddressForPostal},
        {UseAgentAddressForService, UseHostAddressForService},
        {UseHostAddressForService, UseAgentAddressForService},
        // Requests a client may ask for together, even adding and deleting (the ATO's V-edits
        // judge those).
        {AddClientIncomeTax, -1},
        {DeleteClientIncomeTax, -1},
        {ChangeOfName, -1},
        {TaxpayerDeceased, -1},
        {AddClientActivityStatement, -1},
        {StopStatementsViaELS, -1},
        {Sex, -1},
        {-1, -1},
    };
    for (auto [flag, excluded] : cases)
        EXPECT_EQ(TCUFormRules::ExcludedFlag(flag), excluded) << "field " << flag;
}

TEST(CUFormRules, YearAndReasonMatterOnlyWhileAReturnIsNotNecessary) {
    const struct {
        bool Further;
        bool GivenYear;
        bool NotNecessary;
        std::vector<int> Emptied;
    } cases[] = {
        {false, false, false, {YearNotRequired, Reasons}},
        {true, false, true, {}},
        {false, true, true, {}},
        {true, true, true, {}},
    };
    // Year and reasons are emptied only when neither further returns nor a year is given, and that
    // case alone is not a return not necessary.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Further << c.GivenYear);
        EXPECT_EQ(TCUFormRules::ReturnsNotNecessary(c.Further, c.GivenYear), c.NotNecessary);
        EXPECT_THAT(TCUFormRules::EmptiedReturnFields(c.Further, c.GivenYear),
                    ElementsAreArray(c.Emptied));
    }
}

TEST(CUFormRules, APreviousNameStandsOnlyWhileTheNameHasChanged) {
    const struct {
        const char* ChangeOfName;
        bool Stands;
        const char* Line1; // fields 54 and 55 after
        const char* Line2;
    } cases[] = {
        {"Y", true, "Old Name", "Pty Ltd"},
        {"N", false, "", ""},
        {"", false, "", ""},
        {"y", false, "", ""},
    };
    // Only an exact "Y" keeps both previous name lines. Otherwise both are erased, while
    // ChangeOfName and the current name are left as they were.
    for (const auto& c : cases) {
        TCU2004FormFileObject form;
        form.SetField(ChangeOfName, c.ChangeOfName);
        form.SetField(PreviousName1, "Old Name");
        form.SetField(PreviousName2, "Pty Ltd");
        form.SetField(NonIndividualName1, "New Name");
        EXPECT_EQ(TCUFormRules(form).ErasePreviousNameUnlessChanged(), c.Stands)
            << '"' << c.ChangeOfName << '"';
        EXPECT_EQ(form.GetField(PreviousName1), c.Line1);
        EXPECT_EQ(form.GetField(PreviousName2), c.Line2);
        EXPECT_EQ(form.GetField(ChangeOfName), c.ChangeOfName) << "the answer is not written";
        EXPECT_EQ(form.GetField(NonIndividualName1), "New Name");
    }
}

// A text fits when it has at most Limit characters: a stand-in for the screen's measuring of
// pixels, which needs no font to show how the summary gives way.
TCUFormRules::TFits atMost(std::size_t Limit) {
    // Captures Limit by value, so each returned fit test keeps its own limit after atMost returns.
    return [Limit](std::string_view Text) {
        return Text.size() <= Limit;
    };
}

// A TFN in the grouped form, 11 characters, which every summary quotes as given.
constexpr char Number[] = "123 456 782";

TEST(CUFormRules, AnIndividualsSummaryGivesWayStepByStep) {
    const struct {
        const char* Name;
        const char* FirstName;
        const char* Surname;
        const char* TFN;
        std::size_t Limit;
        const char* Summary;
    } cases[] = {
        {"names whole", "John", "Smith", Number, 160, "John Smith - TFN:123 456 782"},
        {"surname and initial, at exactly the limit", "Christopher", "Montgomery-Smith", Number, 36,
         "Montgomery-Smith C - TFN:123 456 782"},
        {"surname alone, at exactly the limit", "Walter", "Wolfeschlegelsteinhausenber", Number, 45,
         "Wolfeschlegelsteinhausenber - TFN:123 456 782"},
        {"surname cut", "Anne", "Wolfeschlegelsteinhausenberger", Number, 44,
         "Wolfeschlegelsteinhause... - TFN:123 456 782"},
        {"surname cut to nothing", "Anne", "Smith", Number, 10, "... - TFN:123 456 782"},
        {"no surname and nothing fits: the number part", "Bartholomew", "", Number, 5,
         " - TFN:123 456 782"},
        {"nothing entered: a blank before the number part", "", "", "", 160, "  - TFN:"},
        {"the number as typed, ungrouped", "Lee", "Wong", "123456782", 160,
         "Lee Wong - TFN:123456782"},
        {"form text passes unchanged", "Ren\xE9", "C\xF4t\xE9", Number, 160,
         "Ren\xE9 C\xF4t\xE9 - TFN:123 456 782"},
    };
    // Each case's limit decides the first of the shortened forms that fits.
    for (const auto& c : cases)
        EXPECT_EQ(TCUFormRules::IndividualSummary(c.FirstName, c.Surname, c.TFN, atMost(c.Limit)),
                  c.Summary)
            << c.Name;
}

TEST(CUFormRules, ANonIndividualsSummaryIsItsNameCutShort) {
    const struct {
        const char* Name;
        const char* Line1;
        const char* Line2;
        std::size_t Limit;
        const char* Summary;
    } cases[] = {
        {"one line: no blank before the number part", "Acme", "", 160, "Acme - TFN:123 456 782"},
        {"second line only", "", "Pty Ltd", 160, "Pty Ltd - TFN:123 456 782"},
        {"both lines", "Acme Holdings", "Pty Ltd", 160, "Acme Holdings Pty Ltd - TFN:123 456 782"},
        {"at exactly the limit", "Acme", "", 22, "Acme - TFN:123 456 782"},
        {"cut", "Australian Consolidated", "Holdings Trust", 44,
         "Australian Consolidated... - TFN:123 456 782"},
        {"white space trimmed at the ends only", "\xA0 Acme ", "Pty  Ltd\t", 160,
         "Acme  Pty  Ltd - TFN:123 456 782"},
        {"nothing entered", "", "", 160, " - TFN:123 456 782"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCUFormRules::NonIndividualSummary(c.Line1, c.Line2, Number, atMost(c.Limit)),
                  c.Summary)
            << c.Name;
}

} // namespace
