// The "Print To File" dialog of a printer on the FILE: port.
#pragma once

#include <optional>
#include <string>

namespace orvanta::detail {

// The output file's name as the user typed it (a DOS path), or nothing
// when the user cancelled.
std::optional<std::string> AskPrintToFileName();

}  // namespace orvanta::detail
