#include "print/cups_client.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host_modules/cups_calls.h"

namespace orvanta::detail {
namespace {

// A server that does not answer holds a program up no longer than this.
constexpr int kConnectMilliseconds = 3000;
constexpr int kAnswerMilliseconds = 1000;
constexpr size_t kSendBytes = 64 * 1024;

struct HttpClose {
  void operator()(http_t* http) const { Cups().httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

Http Connect() {
  // libcups is loaded with the first connection.
  if (HostModule<CupsCalls>() == nullptr) return nullptr;
  // The server CUPS_SERVER or the client configuration names now, not the
  // one libcups kept from an earlier call.
  Cups().cupsSetServer(nullptr);
  return Http(Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC,
                                  Cups().cupsEncryption(), 1, kConnectMilliseconds, nullptr));
}

struct DestFree {
  void operator()(cups_dest_t* dest) const { Cups().cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// A server that went away makes writes to its socket raise SIGPIPE, which
// would end the program: it is held back while we talk, and dropped.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool wasPending_ = false;
};

JobStatus StatusOfHttp(http_status_t status) {
  return status == HTTP_STATUS_REQUEST_TOO_LARGE ? JobStatus::OutOfDisk : JobStatus::Failed;
}

void CancelOnServer(const std::string& destination, int id) {
  Http http = Connect();
  if (http) Cups().cupsCancelJob2(http.get(), destination.c_str(), id, 0);
}

}  // namespace

struct CupsJob::Connection {
  Http http;
};

CupsDestinations ListCupsDestinations() {
  CupsDestinations list;
  SigpipeHeld held;
  Http http = Connect();
  if (!http) return list;
  list.reachable = true;
  ipp_t* request = Cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kWanted[] = {"printer-name"};
  Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1,
                       nullptr, kWanted);
  if (ipp_t* response = Cups().cupsDoRequest(http.get(), request, "/")) {
    for (ipp_attribute_t* a = Cups().ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
         a != nullptr; a = Cups().ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
      if (const char* name = Cups().ippGetString(a, 0, nullptr)) list.names.emplace_back(name);
    Cups().ippDelete(response);
  }
  if (Dest dest{Cups().cupsGetNamedDest(http.get(), nullptr, nullptr)};
      dest && dest->instance == nullptr)
    list.defaultName = dest->name;
  return list;
}

CupsLookup LookUpCupsDestination(const std::string& name, CupsDefaults& defaults) {
  SigpipeHeld held;
  Http http = Connect();
  if (!http) return CupsLookup::Unreachable;
  Dest dest{Cups().cupsGetNamedDest(http.get(), name.c_str(), nullptr)};
  if (!dest) return CupsLookup::Missing;
  const char* uri = Cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (uri == nullptr) return CupsLookup::Found;
  // The queue's defaults, asked of the server that holds it.
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kWanted[] = {"media-col-default", "printer-resolution-default"};
  Cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                       nullptr, kWanted);
  ipp_t* response = Cups().cupsDoRequest(http.get(), request, "/");
  if (response == nullptr) return CupsLookup::Found;
  if (ipp_attribute_t* media =
          Cups().ippFindAttribute(response, "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
    ipp_t* size = nullptr;
    if (ipp_attribute_t* a = Cups().ippFindAttribute(Cups().ippGetCollection(media, 0),
                                                     "media-size", IPP_TAG_BEGIN_COLLECTION))
      size = Cups().ippGetCollection(a, 0);
    ipp_attribute_t* x =
        size ? Cups().ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER) : nullptr;
    ipp_attribute_t* y =
        size ? Cups().ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER) : nullptr;
    if (x != nullptr && y != nullptr && Cups().ippGetInteger(x, 0) > 0 &&
        Cups().ippGetInteger(y, 0) > 0)
      defaults.paper = PaperSize{Cups().ippGetInteger(x, 0), Cups().ippGetInteger(y, 0)};
  }
  if (ipp_attribute_t* resolution =
          Cups().ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = Cups().ippGetResolution(resolution, 0, &y, &units);
    defaults.dpi = units == IPP_RES_PER_CM ? x * 254 / 100 : x;
  }
  Cups().ippDelete(response);
  return CupsLookup::Found;
}

CupsJob::CupsJob(std::unique_ptr<Connection> connection, std::string destination, int id)
    : connection_(std::move(connection)), destination_(std::move(destination)), id_(id) {}

std::unique_ptr<CupsJob> CupsJob::Start(const std::string& destination, const std::string& title,
                                        JobStatus& status) {
  status = JobStatus::Failed;
  SigpipeHeld held;
  auto connection = std::make_unique<Connection>();
  connection->http = Connect();
  if (!connection->http) return nullptr;
  http_t* http = connection->http.get();
  Dest dest{Cups().cupsGetNamedDest(http, destination.c_str(), nullptr)};
  if (!dest) return nullptr;
  // A stopped queue would keep the job for ever; one that refuses jobs
  // would refuse this one.
  const char* state = Cups().cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* accepting =
      Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if ((state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) ||
      (accepting != nullptr && std::strcmp(accepting, "false") == 0))
    return nullptr;
  const int id = Cups().cupsCreateJob(http, destination.c_str(), title.c_str(), 0, nullptr);
  if (id <= 0) return nullptr;
  if (Cups().cupsStartDocument(http, destination.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE) {
    connection->http.reset();
    CancelOnServer(destination, id);
    return nullptr;
  }
  status = JobStatus::Ok;
  return std::unique_ptr<CupsJob>(new CupsJob(std::move(connection), destination, id));
}

CupsJob::~CupsJob() { Cancel(); }

JobStatus CupsJob::Write(const void* data, size_t size) {
  if (!open_) return JobStatus::Failed;
  const auto* bytes = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return buffer_.size() >= kSendBytes ? Flush() : JobStatus::Ok;
}

JobStatus CupsJob::Flush() {
  if (!open_) return JobStatus::Failed;
  if (buffer_.empty()) return JobStatus::Ok;
  SigpipeHeld held;
  const http_status_t sent = Cups().cupsWriteRequestData(
      connection_->http.get(), reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
  buffer_.clear();
  if (sent == HTTP_STATUS_CONTINUE) return JobStatus::Ok;
  // A server that stopped taking the document may have said why.
  http_t* http = connection_->http.get();
  http_status_t why = sent;
  for (int answers = 0; answers < 3 && (why == HTTP_STATUS_ERROR || why == HTTP_STATUS_CONTINUE) &&
                        Cups().httpWait(http, kAnswerMilliseconds);
       ++answers) {
    why = Cups().httpUpdate(http);
  }
  return StatusOfHttp(why);
}

JobStatus CupsJob::Finish() {
  JobStatus s = Flush();
  if (s != JobStatus::Ok) return s;
  SigpipeHeld held;
  http_t* http = connection_->http.get();
  const ipp_status_t finished = Cups().cupsFinishDocument(http, destination_.c_str());
  if (finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return finished == IPP_STATUS_ERROR_REQUEST_ENTITY ||
                   Cups().httpGetStatus(http) == HTTP_STATUS_REQUEST_TOO_LARGE
               ? JobStatus::OutOfDisk
               : JobStatus::Failed;
  }
  open_ = false;
  connection_->http.reset();
  return JobStatus::Ok;
}

void CupsJob::Cancel() {
  if (!open_) return;
  open_ = false;
  SigpipeHeld held;
  // The unfinished request goes first, so the server takes no more of it.
  connection_->http.reset();
  CancelOnServer(destination_, id_);
}

}  // namespace orvanta::detail
