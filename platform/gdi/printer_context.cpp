#include "platform/gdi/printer_context.h"

#include <cairo-pdf.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_output.h"
#include "platform/gdi/printer_queues.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/errors.h"

namespace korvane {

namespace {
std::mutex g_folderMutex;
std::string g_folder;
}  // namespace

void SetPrinterOutputFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_folder = folder;
}

std::string PrinterOutputFolder() {
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (!g_folder.empty()) return g_folder;
  }
  for (const char* variable : {"KORVANE_PRINT_DIR", "TMP"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "/tmp";
}

}  // namespace korvane

namespace korvane::gdi {

namespace {

struct PaperSize {
  short code;
  double widthMm;
  double heightMm;
};

constexpr PaperSize kPapers[] = {
    {DMPAPER_LETTER, 215.9, 279.4}, {DMPAPER_TABLOID, 279.4, 431.8},
    {DMPAPER_LEDGER, 431.8, 279.4}, {DMPAPER_LEGAL, 215.9, 355.6},
    {DMPAPER_EXECUTIVE, 184.15, 266.7}, {DMPAPER_A3, 297, 420},
    {DMPAPER_A4, 210, 297},         {DMPAPER_A5, 148, 210},
    {DMPAPER_B4, 257, 364},         {DMPAPER_B5, 182, 257},
};

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

// The document name as a file name: no folder separators or control characters.
std::string FileNameOf(LPCSTR documentName) {
  std::string name = documentName ? documentName : "";
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > 200) name.resize(200);
  return name.empty() ? "Document" : name;
}

// Opens a new file in the output folder for the document, never replacing one.
std::FILE* CreateOutputFile(LPCSTR documentName, std::string* path) {
  std::string base = PrinterOutputFolder() + "/" + FileNameOf(documentName);
  for (int n = 1; n < 10000; ++n) {
    *path = n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf";
    std::FILE* file = std::fopen(path->c_str(), "wbx");
    if (file || errno != EEXIST) return file;
  }
  return nullptr;
}

}  // namespace

PrinterContext::PrinterContext(const DeviceInfo& info, bool information, std::string device)
    : DeviceContext(information ? DcKind::Information : DcKind::Printer, info),
      m_information(information),
      m_device(std::move(device)) {
  BindScratch();
}

PrinterContext::~PrinterContext() {
  if (m_pdf) CloseFile(false);
}

void PrinterContext::BindScratch() {
  cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  BindSurface(scratch, Info().physicalWidth, Info().physicalHeight);
  cairo_surface_destroy(scratch);
}

int PrinterContext::StartDocument(const DOCINFOA& info) {
  if (m_information || m_pdf) return SP_ERROR;
  m_queue.clear();
  m_title = info.lpszDocName && *info.lpszDocName ? info.lpszDocName : "Document";
  if (info.lpszOutput && *info.lpszOutput) {
    m_path = info.lpszOutput;
    m_file = std::fopen(m_path.c_str(), "wb");
  } else {
    if (IsPrinterQueue(m_device)) m_queue = m_device;
    m_file = CreateOutputFile(info.lpszDocName, &m_path);
  }
  if (!m_file) {
    SetLastError(ERROR_CANTOPEN);
    return SP_ERROR;
  }
  double points = 72.0 / Info().dpiX;
  m_pdf = cairo_pdf_surface_create_for_stream(WriteToFile, m_file, Info().physicalWidth * points,
                                              Info().physicalHeight * points);
  if (cairo_surface_status(m_pdf) != CAIRO_STATUS_SUCCESS) {
    CloseFile(false);
    return SP_ERROR;
  }
  if (info.lpszDocName) cairo_pdf_surface_set_metadata(m_pdf, CAIRO_PDF_METADATA_TITLE, info.lpszDocName);
  BindPdf();
  return ++m_jobs;
}

void PrinterContext::BindPdf() {
  double points = 72.0 / Info().dpiX;
  cairo_matrix_t toPoints;
  cairo_matrix_init_scale(&toPoints, points, points);
  BindSurface(m_pdf, Info().physicalWidth, Info().physicalHeight, &toPoints);
}

int PrinterContext::StartPage() {
  if (!m_pdf) return SP_ERROR;
  m_inPage = true;
  return 1;
}

int PrinterContext::EndPage() {
  if (!m_pdf || !m_inPage) return SP_ERROR;
  cairo_show_page(Cairo());
  m_inPage = false;
  return 1;
}

int PrinterContext::EndDocument() {
  if (!m_pdf) return SP_ERROR;
  if (m_inPage) EndPage();
  CloseFile(true);
  return m_queue.empty() ? 1 : SubmitToQueue();
}

int PrinterContext::SubmitToQueue() {
  std::string queue = std::move(m_queue);
  m_queue.clear();
  int job = 0;
  std::string error;
  if (!SubmitPdfToQueue(queue, m_path, m_title, &job, &error)) {
    OutputDebugStringA(("The printer " + queue + " did not take " + m_path + ": " + error + "\n").c_str());
    SetLastError(ERROR_NOT_READY);
    return SP_ERROR;
  }
  std::remove(m_path.c_str());
  return 1;
}

bool PrinterContext::Reset(const DEVMODEA& devMode) {
  if (m_inPage) return false;
  SetInfo(PrinterDeviceInfo(&devMode));
  if (!m_pdf) {
    BindScratch();
    return true;
  }
  double points = 72.0 / Info().dpiX;
  cairo_pdf_surface_set_size(m_pdf, Info().physicalWidth * points, Info().physicalHeight * points);
  BindPdf();
  return true;
}

int PrinterContext::AbortDocument() {
  if (!m_pdf) return SP_ERROR;
  CloseFile(false);
  return 1;
}

void PrinterContext::CloseFile(bool keep) {
  BindScratch();
  if (m_pdf) {
    cairo_surface_finish(m_pdf);
    cairo_surface_destroy(m_pdf);
    m_pdf = nullptr;
  }
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!keep) std::remove(m_path.c_str());
  m_inPage = false;
}

DeviceInfo PrinterDeviceInfo(const DEVMODEA* devMode) {
  double widthMm = kPapers[0].widthMm, heightMm = kPapers[0].heightMm;
  bool landscape = false;
  if (devMode) {
    if (devMode->dmFields & DM_PAPERSIZE) {
      for (const PaperSize& paper : kPapers) {
        if (paper.code == devMode->dmPaperSize) {
          widthMm = paper.widthMm;
          heightMm = paper.heightMm;
        }
      }
    }
    if ((devMode->dmFields & DM_PAPERWIDTH) && devMode->dmPaperWidth > 0) {
      widthMm = devMode->dmPaperWidth / 10.0;
    }
    if ((devMode->dmFields & DM_PAPERLENGTH) && devMode->dmPaperLength > 0) {
      heightMm = devMode->dmPaperLength / 10.0;
    }
    landscape = (devMode->dmFields & DM_ORIENTATION) && devMode->dmOrientation == DMORIENT_LANDSCAPE;
  }
  if (landscape) std::swap(widthMm, heightMm);
  DeviceInfo info;
  info.technology = DT_RASPRINTER;
  info.dpiX = info.dpiY = kPrinterDpi;
  info.physicalWidth = static_cast<int>(widthMm / 25.4 * kPrinterDpi + 0.5);
  info.physicalHeight = static_cast<int>(heightMm / 25.4 * kPrinterDpi + 0.5);
  info.width = info.physicalWidth;
  info.height = info.physicalHeight;
  info.bitsPixel = 24;
  return info;
}

std::shared_ptr<DeviceContext> CreatePrinterContext(LPCSTR device, const DEVMODEA* devMode,
                                                    bool information) {
  auto dc = std::make_shared<PrinterContext>(PrinterDeviceInfo(devMode), information, device ? device : "");
  if (!HandleTable::Instance().Add(dc)) return nullptr;
  return dc;
}

}  // namespace korvane::gdi

using namespace korvane::gdi;

namespace {
std::shared_ptr<PrinterContext> FindPrinter(HDC hdc) { return Lookup<PrinterContext>(hdc); }
}  // namespace

int StartDocA(HDC hdc, const DOCINFOA* lpdi) {
  auto printer = FindPrinter(hdc);
  if (!printer || !lpdi) return SP_ERROR;
  return printer->StartDocument(*lpdi);
}

int StartPage(HDC hdc) {
  auto printer = FindPrinter(hdc);
  return printer ? printer->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
  auto printer = FindPrinter(hdc);
  return printer ? printer->EndPage() : SP_ERROR;
}

int EndDoc(HDC hdc) {
  auto printer = FindPrinter(hdc);
  return printer ? printer->EndDocument() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  auto printer = FindPrinter(hdc);
  return printer ? printer->AbortDocument() : SP_ERROR;
}

HDC ResetDCA(HDC hdc, const DEVMODEA* lpdm) {
  auto printer = FindPrinter(hdc);
  return printer && lpdm && printer->Reset(*lpdm) ? hdc : nullptr;
}
