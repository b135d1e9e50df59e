// Names of files between the session and the host. A DOS name is
// Windows-1252 text, as every text inside the session; a host name is
// UTF-8 bytes. Each host name has one DOS name:
//  - its Windows-1252 spelling, when it is UTF-8 whose every character
//    Windows-1252 has ("été 2026.tif" is E9 74 E9 ...);
//  - otherwise an alias: the name with each character that cannot be shown
//    as "_", then the mark "¤" (A4) and eight hex digits of a hash of the
//    host bytes, before the extension: "日本.tif" is "__¤1C6F2B9A.tif".
//    Names that hold "¤" itself, a control character, ":" or "\" are
//    aliased too, so a DOS name with the mark is always an alias and a
//    spelled name never looks like one.
// An alias names the one entry of its folder whose alias it is; should two
// entries of a folder share one, it names neither.
#pragma once

#include <string>
#include <string_view>

namespace orvanta::detail {

constexpr char kAliasMark = '\xA4';

// The DOS name of a host name (spelled, or its alias).
std::string DosNameOfHost(std::string_view hostName);
// The host spelling of a DOS name: its text in UTF-8. For a name that
// exists on disk under another spelling, see ResolvePath.
std::string HostNameOfDos(std::string_view dosName);
// True for a DOS name with the alias mark.
bool HasAliasMark(std::string_view dosName);

}  // namespace orvanta::detail
