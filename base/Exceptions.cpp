/*
 * Builds the list error whose message names the out-of-range index.
 */
#include "base/Exceptions.h"

EListError EListError::outOfBounds(long long index) {
    return EListError("List index out of bounds (" + std::to_string(index) + ")");
}
