// Program Manager's command ids.
#pragma once

constexpr int IDM_OPEN = 101;
constexpr int IDM_EXIT = 102;
