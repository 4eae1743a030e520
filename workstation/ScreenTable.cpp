#include "workstation/ScreenTable.h"

#include "workstation/ActionDetails.h"
#include "workstation/ClientDetails.h"
#include "workstation/Validation.h"

namespace {

template <class TScreen> TChildForm* makeScreen(QWidget* Parent) {
    return new TScreen(Parent);
}

constexpr TScreenRow CUScreens[] = {
    {"Client Details", &makeScreen<TfmClientDetails>, "", true, 1, false,
     &TfmClientDetails::DesignTable},
    {"Actions", &makeScreen<TfmActions>, "", true, 1, false, &TfmActions::DesignTable},
    {"Validation", &makeScreen<TfmValidation>, "", true, 1, true},
    {"Print", nullptr, TScreenRow::PrintKey, true, 1},
};

} // namespace

std::span<const TScreenRow> CUScreenTable() {
    return CUScreens;
}
