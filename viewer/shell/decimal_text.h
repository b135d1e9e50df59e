// Readers of the numbers typed into the go-to-page and margin fields.
#pragma once

#include <cstdint>

// Removes every space from `text` in place.
void RemoveSpaces(char* text);

// The digits at the start of `text` as an unsigned decimal number; a number
// beyond 32 bits gives UINT32_MAX, never a small value. Stops at the first
// character that is not a digit; no digits give 0.
uint32_t ReadDecimal(const char* text);
