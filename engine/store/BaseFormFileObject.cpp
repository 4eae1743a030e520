/*
 * Default test-return accessors that only store and return the TestReturn member.
 */
#include "engine/store/BaseFormFileObject.h"

void TBaseFormFileObject::SetTestReturn(bool Value) {
    TestReturn = Value;
}

bool TBaseFormFileObject::GetTestReturn() {
    return TestReturn;
}
