#pragma once

#include "base/Exceptions.h"

// A field export was called while no form is open (before command 1 or after command 4).
class EDataFileNotInit : public Exception {
public:
    EDataFileNotInit() : Exception("Form object has not been created") {}
    const char* className() const noexcept override { return "EDataFileNotInit"; }
};
