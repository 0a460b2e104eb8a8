// CUPS queues beside the PDF printer: listed and printed to through a private
// cupsd, and nothing but the PDF printer when no server answers.
#include "platform/gdi/printer_queues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/printer_output.h"
#include "platform/gdi/tests/cups_server.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/kernel/errors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::CupsServer;

// Prints one page with a framed rectangle to the device as the document.
int PrintOnePage(const char* device, const char* document, HDC* kept = nullptr) {
  HDC printer = CreateDCA("WINSPOOL", device, nullptr, nullptr);
  if (!printer) return SP_ERROR;
  DOCINFOA doc{sizeof(DOCINFOA), document, nullptr, nullptr, 0};
  if (StartDocA(printer, &doc) <= 0 || StartPage(printer) <= 0) return SP_ERROR;
  Rectangle(printer, 600, 600, 3000, 2000);
  EndPage(printer);
  if (kept) {
    *kept = printer;
    return 1;
  }
  const int ended = EndDoc(printer);
  DeleteDC(printer);
  return ended;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The output folder of the PDF printer for one test, emptied; given back when
// the object goes.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& name) : m_path(ScratchFolder(name)) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored))
      std::filesystem::remove(entry.path(), ignored);
    SetPrinterOutputFolder(m_path);
  }
  ~OutputFolder() { SetPrinterOutputFolder(""); }
  const std::string& Path() const { return m_path; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::string m_path;
};

TEST(PrinterQueues, WithoutAServerOnlyThePdfPrinterIsOffered) {
  OutputFolder output("queues-none");
  const std::string previous = std::getenv("CUPS_SERVER") ? std::getenv("CUPS_SERVER") : "";
  setenv("CUPS_SERVER", (output.Path() + "/no-server.sock").c_str(), 1);
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{kDefaultPrinterName});
  EXPECT_FALSE(IsPrinterQueue(CupsServer::kQueue));
  EXPECT_EQ(PrinterLocation(CupsServer::kQueue), output.Path());
  // A name that is no queue reaches the PDF printer.
  EXPECT_GT(PrintOnePage(CupsServer::kQueue, "Unqueued"), 0);
  EXPECT_EQ(output.Files(), std::vector<std::string>{"Unqueued.pdf"});
  if (previous.empty()) {
    unsetenv("CUPS_SERVER");
  } else {
    setenv("CUPS_SERVER", previous.c_str(), 1);
  }
}

TEST(PrinterQueues, APrivateServersRawQueueReceivesThePdf) {
  if (std::string reason = CupsServer::Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  OutputFolder output("queues");
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{kDefaultPrinterName, CupsServer::kQueue}));
  EXPECT_TRUE(IsPrinterQueue(CupsServer::kQueue));
  EXPECT_FALSE(IsPrinterQueue(kDefaultPrinterName));
  EXPECT_FALSE(IsPrinterQueue("No such queue"));
  EXPECT_EQ(PrinterLocation(CupsServer::kQueue), "CUPS server " + server.Socket());
  EXPECT_EQ(PrinterLocation(kDefaultPrinterName), output.Path());

  ASSERT_GT(PrintOnePage(CupsServer::kQueue, "Queued page"), 0);
  const std::string captured = server.WaitForCapture();
  EXPECT_EQ(captured.substr(0, 5), "%PDF-");
  EXPECT_NE(captured.find("%%EOF"), std::string::npos) << "the whole document";
  EXPECT_TRUE(output.Files().empty()) << "the spooled document is removed once the server has it";

  // A server gone before the document ends: EndDoc fails and the document stays.
  HDC printer = nullptr;
  ASSERT_GT(PrintOnePage(CupsServer::kQueue, "Stranded page", &printer), 0);
  server.Stop();
  SetLastError(0);
  EXPECT_EQ(EndDoc(printer), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  DeleteDC(printer);
  ASSERT_EQ(output.Files(), std::vector<std::string>{"Stranded page.pdf"});
  EXPECT_EQ(FileBytes(output.Path() + "/Stranded page.pdf").substr(0, 5), "%PDF-");
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::gdi::test
