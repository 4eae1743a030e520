#pragma once

#include "tests/hostlib/HostApi.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

// A host's conversation with the built library (TX_LIBRARY_PATH): loaded once per test program,
// no form open before or after each test, and a fresh folder for the client's form.
class HostFixture : public ::testing::Test {
protected:
    static HostApi& api() {
        static HostApi instance(TX_LIBRARY_PATH);
        return instance;
    }
    HostApi& tx = api();
    TempDir dir;
    std::string form = dir.path("1234.FRM");

    void SetUp() override { tx.txDoCommand(TX_CLOSE, nullptr, 0); }
    void TearDown() override { tx.txDoCommand(TX_CLOSE, nullptr, 0); }

    std::string field(int n) {
        const char* value = tx.GetFieldPCharAll(n);
        return value ? value : "<null>";
    }
    // A valid individual client changing address, as the host and the screens would fill it.
    void fillValidForm() {
        const std::pair<int, const char*> values[] = {
            {2, "0"},          {3, "72234561"},           {5, "Ms"},          {7, "Nguyen"},
            {8, "Linh"},       {12, "123 456 782"},       {16, "14/03/1972"}, {18, "F"},
            {27, "Y"},         {41, "27 Harbour Street"}, {43, "WOLLONGONG"}, {44, "NSW"},
            {45, "2500"},      {53, "NGUY0042"},          {56, "02"},         {57, "4229 1000"},
            {58, "Sam Taylor"}};
        for (auto [n, value] : values)
            tx.SetFieldPCharStr(n, value);
    }
};
