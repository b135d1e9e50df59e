// What an operation of the viewer gives back. A failure that the user must
// hear of has shown its message already, from the operation that failed,
// so a caller never shows a second one.
#pragma once

enum class Outcome { Done, Failed };
