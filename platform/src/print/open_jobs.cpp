#include "print/open_jobs.h"

#include <cstdlib>
#include <set>

#include "print/printer_device.h"

namespace orvanta::detail {
namespace {

// Never destroyed: devices leave it from their destructors, which may run
// after the end of the program's own static objects.
std::set<PrinterDevice*>& OpenJobs() {
  static auto& jobs = *new std::set<PrinterDevice*>;
  return jobs;
}

void DropOpenJobs() {
  // Dropping a job takes it out of the set.
  while (!OpenJobs().empty()) (*OpenJobs().begin())->DropJob();
}

}  // namespace

void JobOpened(PrinterDevice* device) {
  // Registered at the first job, so it runs before the objects that exist
  // by then (the DCs among them) are destroyed.
  static const bool registered = std::atexit(DropOpenJobs) == 0;
  (void)registered;
  OpenJobs().insert(device);
}

void JobClosed(PrinterDevice* device) { OpenJobs().erase(device); }

}  // namespace orvanta::detail
