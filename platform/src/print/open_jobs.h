// The print jobs open in the process. A job still open when the program
// ends is dropped then, so it leaves no temporary file and no CUPS job.
#pragma once

namespace orvanta::detail {

class PrinterDevice;

void JobOpened(PrinterDevice* device);
void JobClosed(PrinterDevice* device);

}  // namespace orvanta::detail
