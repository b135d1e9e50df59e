// The order and the case of Windows-1252 text, as lstrcmp, lstrcmpi,
// AnsiUpper, AnsiLower and the sorted lists use them.
//
// Text is compared level by level over the whole of both texts:
//   1. the letters without their accents and case, and every other
//      character: signs and controls first (in code order), then digits,
//      then the letters a to z; ligatures count as their two letters
//      (Æ as AE, Œ as OE, ß as SS, Þ as TH), superscript digits as digits;
//   2. the accents, read from the left: a plain letter first, then acute,
//      grave, circumflex, diaeresis, tilde, ring, cedilla, stroke, caron,
//      hook, ordinal (ª, º), ligature, superscript; so e < é < è < ê < ë < f,
//      and "Ecole" < "École" < "Ecolf";
//   3. (lstrcmp only) the case: small letters before capitals;
//   4. (lstrcmp only) the bytes, so that only equal texts compare equal.
// lstrcmpi stops after the second level: it finds texts equal exactly when
// they are equal once both are in capitals (AnsiUpper).
#pragma once

#include <cstddef>

namespace orvanta::detail {

unsigned char UpperOf(unsigned char c);
unsigned char LowerOf(unsigned char c);

enum class CaseRule { Sensitive, Insensitive };

// Negative, 0 or positive, as `a` sorts before, with or after `b`.
int CompareCollated(const unsigned char* a, const unsigned char* b, CaseRule rule);

// Whether `text` begins with `prefix` (of `length` bytes), any case.
bool BeginsWithAnyCase(const char* text, const char* prefix, size_t length);

}  // namespace orvanta::detail
