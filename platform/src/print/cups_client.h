// What the layer asks of the CUPS server. libcups is used here and nowhere
// else. Names are the server's (UTF-8).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/page_geometry.h"
#include "print/print_output.h"

namespace orvanta::detail {

struct CupsDestinations {
  bool reachable = false;
  std::vector<std::string> names;
  std::string defaultName;  // empty when the server has none
};

// The server's queues; none when it cannot be reached.
CupsDestinations ListCupsDestinations();

enum class CupsLookup { Found, Missing, Unreachable };

struct CupsDefaults {
  PaperSize paper;  // zero when the queue does not say
  int dpi = 0;
};

CupsLookup LookUpCupsDestination(const std::string& name, CupsDefaults& defaults);

// One job on a queue: its document is streamed as it is written. A job
// that is not finished is cancelled when this goes.
class CupsJob : public ByteSink {
 public:
  // Nothing, with the reason, when the server cannot be reached, the queue
  // is stopped or does not take jobs, or refuses this one.
  static std::unique_ptr<CupsJob> Start(const std::string& destination, const std::string& title,
                                        JobStatus& status);
  ~CupsJob() override;

  JobStatus Write(const void* data, size_t size) override;
  // Sends what is buffered.
  JobStatus Flush();
  // Ends the document; the job then prints.
  JobStatus Finish();
  // Drops the job on the server.
  void Cancel();

  int Id() const { return id_; }

 private:
  struct Connection;
  CupsJob(std::unique_ptr<Connection> connection, std::string destination, int id);

  std::unique_ptr<Connection> connection_;
  std::string destination_;
  int id_;
  bool open_ = true;
  std::vector<uint8_t> buffer_;
};

}  // namespace orvanta::detail
