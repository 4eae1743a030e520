#pragma once

#include "tests/support/ScreenTestBase.h"

#include <memory>

// The fixture of a test of the screen class TScreen: the screen itself, typed, so the test reaches
// its named controls, made and connected to the record as the main window makes it.
template <class TScreen> class ScreenTest : public ScreenTestBase {
protected:
    std::unique_ptr<TScreen> FScreen;

    TChildForm* screen() const override { return FScreen.get(); }

    // A new screen on the record, connected and not yet shown; the one before is freed.
    void makeScreen() {
        FScreen = std::make_unique<TScreen>();
        FScreen->Attach(screenContext());
    }
    // A new screen shown, as the main window makes one at every switch: it loads the record as
    // it stands now.
    void showNewScreen() {
        makeScreen();
        showScreen();
    }
    void closeScreen() { FScreen.reset(); }
};
