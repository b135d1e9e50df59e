#include "viewer/decode/fax_document.h"

FaxDocument g_FaxDocument;
