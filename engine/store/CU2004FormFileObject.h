#pragma once

#include "engine/store/FormFileObject.h"

#include <string>
#include <string_view>
#include <vector>

// The ELS "CU" client update form of the 2004 lodgment year: its identification text, the
// test-return flag kept in field 59, tolerance of a foreign header, the derived fields and the
// ELS tag list built from the fields (meanings of the numbers in CUFields.h).
class TCU2004FormFileObject : public TFormFileObject {
public:
    // Begins every CU form file; the workstation and the host library read and write the same.
    static constexpr std::string_view IdentificationText =
        "ELS CU 2004 CLIENT UPDATE - FORM DATA FILE REV 1.0";
    static_assert(IdentificationText.size() == 50);

    TCU2004FormFileObject();

    void SetTestReturn(bool Value) override;
    bool GetTestReturn() override;
    void HeaderMismatch() override;
    void BuildTagList() override;

    // Whether the client is an individual: the host writes "0" into the client type for one.
    bool IsIndividualClient() const;

    // Recomputes fields 4, 34, 6, 11, 17, 13, 15, 23, 25 and 19 from the fields they follow.
    void PrepareDerivedFields();
    // The field that PrepareDerivedFields computes Field from; a field it does not compute is
    // its own source.
    static int SourceField(int Field);
    // The fields whose values the tag's lines carry, in the order of the lines; none for a tag
    // the form never writes.
    static std::vector<int> FieldsOfTag(std::string_view Tag);

    // Adds "^" + Tag + Value when Value is not empty.
    static void AddTagIfValue(std::string_view Tag, std::string_view Value,
                              std::vector<std::string>& Target);
    // Adds "^" + Tag + "Y" when Value is exactly "Y".
    static void AddTagIfYes(std::string_view Tag, std::string_view Value,
                            std::vector<std::string>& Target);
};
