#pragma once

#include "workstation/ValidationScreenErrorDetail.h"

#include <memory>
#include <string_view>
#include <vector>

// The results the Validation screen lists, in the order of its list's rows. The list owns them.
class TValidationScreenErrorList {
public:
    // Appends an empty result and returns it.
    TValidationScreenErrorDetail& NewDetail();
    void Add(std::unique_ptr<TValidationScreenErrorDetail> Detail);
    void Clear() { FDetails.clear(); }
    int Count() const { return int(FDetails.size()); }
    // The result at a row; null for a row without one.
    const TValidationScreenErrorDetail* Items(int Index) const;
    // Whether a result with exactly this message (case-sensitive) is listed.
    bool HasMessage(std::string_view Message) const;

private:
    std::vector<std::unique_ptr<TValidationScreenErrorDetail>> FDetails;
};
