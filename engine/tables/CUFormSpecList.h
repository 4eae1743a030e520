#pragma once

#include "engine/tables/ELSFormSpecList.h"

// The ELS tag table of the CU form: 46 entries, AWR first and AWB last.
class TCUFormSpecList : public TELSFormSpecList {
public:
    TCUFormSpecList() { Populate(); }

    void Populate() override;
};
