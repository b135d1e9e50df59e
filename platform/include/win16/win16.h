// The programs' view of the platform: include this one header.
#pragma once

#include "win16/commdlg.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/lzexpand.h"
#include "win16/print.h"
#include "win16/resources.h"
#include "win16/types.h"
#include "win16/user.h"
