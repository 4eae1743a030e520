/*
 * The tag list calls this before it hands a spare item out again.
 */
#include "engine/store/TagItemDetail.h"

void TTagItemDetail::ClearItem() {
    Description.clear();
    Tag.clear();
    Value.clear();
}
