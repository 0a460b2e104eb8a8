/*
 * Lists the queues of a CUPS server and sends finished PDF files to them, opening a new connection
 * for each listing and each job. QueueNames feeds both the printer list and the name check, so
 * IsPrinterQueue and PrinterLocation may have to wait for the server. SubmitPdfToQueue must create
 * the job, start the document, write its data and finish it, in that order; a failure after the
 * job exists cancels it.
 */
#include "platform/gdi/printer_queues.h"

#include <cups/cups.h>

#include <cstdio>
#include <memory>

#include "platform/gdi/printer_output.h"

namespace korvane {
namespace {

// httpConnect2 takes its limit in milliseconds, httpSetTimeout in seconds.
constexpr int kConnectMilliseconds = 3000;
constexpr double kReplySeconds = 10.0;

// A connection to the server libcups names, its address read afresh.
class ServerConnection {
 public:
  ServerConnection() {
    // libcups remembers the server's name; clearing it first makes the cupsServer() call below
    // look it up again.
    cupsSetServer(nullptr);
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          kConnectMilliseconds, nullptr);
    // Without a callback a reply that does not come in time ends the request.
    if (m_http) httpSetTimeout(m_http, kReplySeconds, nullptr, nullptr);
  }
  ~ServerConnection() {
    if (m_http) httpClose(m_http);
  }
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  http_t* Http() const { return m_http; }

 private:
  http_t* m_http = nullptr;
};

// A queue that bears the PDF printer's own name is left out, so PrinterNames never lists that name
// twice.
std::vector<std::string> QueueNames() {
  ServerConnection server;
  if (!server.Http()) return {};
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(server.Http(), &dests);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Instances are the user's saved options of a queue, not queues.
    if (dests[i].instance == nullptr && dests[i].name != nullptr && dests[i].name != std::string(kDefaultPrinterName))
      names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return names;
}

// Cancels a job that was made but not finished.
void CancelJob(http_t* http, const std::string& queue, int job) {
  if (job > 0) cupsCancelJob2(http, queue.c_str(), job, 0);
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

std::vector<std::string> PrinterNames() {
  std::vector<std::string> names{kDefaultPrinterName};
  for (std::string& queue : QueueNames()) names.push_back(std::move(queue));
  return names;
}

bool IsPrinterQueue(const std::string& name) {
  // These names are settled without asking the server.
  if (name.empty() || name == kDefaultPrinterName) return false;
  for (const std::string& queue : QueueNames())
    if (queue == name) return true;
  return false;
}

std::string PrinterLocation(const std::string& name) {
  if (!IsPrinterQueue(name)) return PrinterOutputFolder();
  cupsSetServer(nullptr);
  std::string address = cupsServer();
  // A server reached through a local socket has no port.
  if (!address.empty() && address[0] != '/') address += ":" + std::to_string(ippPort());
  return "CUPS server " + address;
}

bool SubmitPdfToQueue(const std::string& queue, const std::string& pdfPath, const std::string& title, int* job,
                      std::string* error) {
  // Opened before the connection, so an unreadable file never leaves a job behind.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> pdf(std::fopen(pdfPath.c_str(), "rb"), std::fclose);
  if (!pdf) return Fail(error, "the document " + pdfPath + " cannot be read");
  ServerConnection server;
  http_t* http = server.Http();
  if (!http) return Fail(error, "the print server does not answer");
  const int id = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (id <= 0) return Fail(error, cupsLastErrorString());
  if (cupsStartDocument(http, queue.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
    // Copied before the cancel request, which sets libcups' last error anew.
    std::string reason = cupsLastErrorString();
    CancelJob(http, queue, id);
    return Fail(error, reason);
  }
  char buffer[65536];
  size_t length = 0;
  bool written = true;
  while (written && (length = std::fread(buffer, 1, sizeof buffer, pdf.get())) > 0)
    written = cupsWriteRequestData(http, buffer, length) == HTTP_STATUS_CONTINUE;
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool read = std::ferror(pdf.get()) == 0;
  // The document must be finished to read the server's answer, even a cut one.
  const ipp_status_t status = cupsFinishDocument(http, queue.c_str());
  // Statuses up to this one are all successes, among them those that report ignored attributes, so
  // the test is not for plain OK.
  if (!written || !read || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    std::string reason = !read ? "the document " + pdfPath + " could not be read to the end"
                               : std::string(cupsLastErrorString());
    CancelJob(http, queue, id);
    return Fail(error, reason);
  }
  if (job) *job = id;
  return true;
}

}  // namespace korvane
