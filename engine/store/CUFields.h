#pragma once

#include <string_view>

// Field numbers of the CU form. Every screen, the printed form, the tag builder and the host
// library address the form's values by these numbers only.
namespace CUField {

constexpr int ClientType = 2; // "0" = individual
constexpr int TaxAgentNumber = 3;
constexpr int IsIndividual = 4; // derived from ClientType
constexpr int Title = 5;
constexpr int TitleCode = 6; // derived
constexpr int FamilyName = 7;
constexpr int FirstName = 8;
constexpr int OtherNames = 9;
constexpr int Suffix = 10;
constexpr int SuffixCode = 11; // derived
constexpr int TFN = 12;        // as entered, may hold blanks
constexpr int TFNDigits = 13;  // derived
constexpr int TrailingNumeric = 14;
constexpr int TrailingNumericDigits = 15; // derived
constexpr int DateOfBirth = 16;           // dd/mm/yyyy
constexpr int DateOfBirthDigits = 17;     // derived, ddmmyyyy
constexpr int Sex = 18;
constexpr int SexCode = 19; // derived
constexpr int NonIndividualName1 = 20;
constexpr int NonIndividualName2 = 21;
constexpr int ABN = 22;
constexpr int ABNDigits = 23; // derived
constexpr int ABNBranch = 24;
constexpr int ABNBranchDigits = 25; // derived
constexpr int ChangeOfName = 26;
constexpr int ChangeOfAddress = 27;
constexpr int TaxpayerDeceased = 28;
constexpr int AddClientIncomeTax = 29;
constexpr int DeleteClientIncomeTax = 30;
constexpr int FurtherReturnsNotNecessary = 31;
constexpr int ReturnNotNecessary = 32;
constexpr int Reasons = 33;        // several lines
constexpr int ReasonsOneLine = 34; // derived
constexpr int AddClientActivityStatement = 35;
constexpr int DeleteClientActivityStatement = 36;
constexpr int ModifyClientActivityStatement = 37;
constexpr int ReceiveStatementsViaELS = 38;
constexpr int StopStatementsViaELS = 39;
constexpr int YearNotRequired = 40;
constexpr int PostalAddress = 41;  // block of six: 41 to 46
constexpr int ServiceAddress = 47; // block of six: 47 to 52
constexpr int ClientReference = 53;
constexpr int PreviousName1 = 54;
constexpr int PreviousName2 = 55;
constexpr int AgentAreaCode = 56;
constexpr int AgentPhone = 57;
constexpr int AgentContactName = 58;
constexpr int TestReturn = 59;
constexpr int AgentAddress = 60;      // block of six: 60 to 65
constexpr int HostClientAddress = 66; // block of six: 66 to 71
constexpr int UseAgentAddressForPostal = 72;
constexpr int UseAgentAddressForService = 73;
constexpr int UseHostAddressForPostal = 74;
constexpr int UseHostAddressForService = 75;
constexpr int ClientSummary = 76;

constexpr int LastField = 76;

// Offsets within an address block of six fields.
constexpr int AddressLine1 = 0;
constexpr int AddressLine2 = 1;
constexpr int AddressSuburb = 2;
constexpr int AddressState = 3;
constexpr int AddressPostcode = 4;
constexpr int AddressCountry = 5;
constexpr int AddressBlockSize = 6;

// A short name of what the field holds, for listings; empty for numbers the form does not use.
std::string_view Meaning(int FieldNo);

} // namespace CUField
