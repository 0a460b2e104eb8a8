// The studio's side of the exchange with the host query product: the host
// window named on the command line, the registered message that announces
// the studio to it, the payloads it sends (a chart, or a layout package of
// world files) and the reply that returns the world.
//
// Only the window the command line named takes part: WM_COPYDATA from any
// other window is answered 0 and dropped (KcMainFrame::OnCopyData asks
// IsHostSender), so no other program can have the studio open or build
// what it sends.
#include <cstdlib>
#include <cstring>

#include "client/korbench/graphwizard/host_chart_exchange.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/host_exchange.h"
#include "client/korbench/shell/host_layout.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/world_manager_bar.h"
#include "common/dblink/log_writer.h"
#include "datapak/kor_data.h"
#include "datapak/layout_data.h"
#include "datapak/ui_utilities.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/debug_output.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_messages.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

namespace {
namespace host_exchange {

constexpr const char* kLayoutWord = "joveditlayout";

}  // namespace host_exchange
}  // namespace

UINT RegisterHostRequestMessage() { return ::RegisterWindowMessageA("JovRequestData"); }

UINT GetHostRequestMessage() {
  static const UINT message = RegisterHostRequestMessage();
  return message;
}

HWND ParseHostWindow(const CString& commandLine) {
  CString lower = commandLine;
  lower.MakeLower();
  const int at = lower.Find(host_exchange::kLayoutWord);
  if (at < 0) return nullptr;
  const char* rest = lower.GetString() + at + std::strlen(host_exchange::kLayoutWord);
  char* end = nullptr;
  const unsigned long value = std::strtoul(rest, &end, 16);
  if (end == rest) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

void KcKorbenchApp::WriteApiInterfaceName() {
  const char* name = m_nHostProduct == 1 ? "Jov" : m_nHostProduct == 2 ? "Transvo" : "none";
  KcRegistry(HKEY_LOCAL_MACHINE).SetStringValue(kProductRegistryKey, "APIInterfaceName", name);
}

bool KcKorbenchApp::StartHostExchange(const CString& commandLine) {
  m_hHostWnd = ParseHostWindow(commandLine);
  if (m_hHostWnd == nullptr || m_pMainFrame == nullptr || m_pMainFrame->GetSafeHwnd() == nullptr ||
      !::IsWindow(m_hHostWnd))
    return false;
  ::SendMessageA(m_hHostWnd, GetHostRequestMessage(), 0, reinterpret_cast<LPARAM>(m_pMainFrame->GetSafeHwnd()));
  return true;
}

bool KcKorbenchApp::IsHostSender(HWND sender) const { return m_hHostWnd != nullptr && sender == m_hHostWnd; }

bool KcKorbenchApp::OnHostData(const BYTE* data, DWORD length) {
  KcWaitCursor wait;
  CKorData payload;
  int kind = 0;
  void* design = nullptr;
  LONG designLength = 0;
  bool applied = false;
  if (payload.SetData(data, static_cast<LONG>(length)) && payload.GetDesignData(kind, design, designLength)) {
    const auto* bytes = static_cast<const BYTE*>(design);
    if (kind == 1) {
      KcProjectDocTemplate* worlds = FindProjectDocTemplate();
      auto* world = worlds != nullptr ? dynamic_cast<KcProjectDoc*>(worlds->OpenDocumentFile(nullptr)) : nullptr;
      if (world != nullptr) applied = ApplyHostChart(world, bytes, static_cast<DWORD>(designLength));
    } else if (kind == 2) {
      applied = OpenHostLayout(bytes, static_cast<DWORD>(designLength));
    }
  }
  if (m_pMainFrame != nullptr && m_pMainFrame->GetWorldManagerBar() != nullptr)
    m_pMainFrame->GetWorldManagerBar()->ShowWorldPage();
  // Each payload adds one Send to Host to the File menu.
  CMenu* menu = m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr
                    ? CMenu::FromHandle(::GetMenu(m_pMainFrame->GetSafeHwnd()))
                    : nullptr;
  CMenu* file = menu != nullptr ? menu->GetSubMenu(0) : nullptr;
  if (file == nullptr || !file->AppendMenu(MF_STRING, ID_SEND_TO_HOST, LoadStudioString(IDS_SEND_TO_HOST)))
    OutputDebugString("Error appending menu.\r\n");
  else
    ::DrawMenuBar(m_pMainFrame->GetSafeHwnd());
  return applied;
}

bool KcKorbenchApp::OpenHostLayout(const BYTE* data, DWORD length) {
  KcProjectDocTemplate* worlds = FindProjectDocTemplate();
  if (worlds == nullptr) return false;
  // A damaged package writes nothing, so there is nothing to open.
  if (!UnpackHostLayout(data, length)) return true;
  const CString path = GetExchangeFolder() + "/temp.kpx";
  auto* world = dynamic_cast<KcProjectDoc*>(worlds->OpenDocumentFile(path));
  KcDrawing* scene = world != nullptr ? world->FindDrawing("Scene1", true) : nullptr;
  if (scene != nullptr && m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr)
    if (KcGraphicsFrame* frame = m_pMainFrame->ShowScene(world, scene, nullptr, 1))
      if (frame->GetDesignView() != nullptr) frame->SetActiveView(frame->GetDesignView());
  return true;
}

void KcKorbenchApp::OnSendToHost() {
  KcProjectDocTemplate* worlds = FindProjectDocTemplate();
  POSITION position = worlds != nullptr ? worlds->GetFirstDocPosition() : nullptr;
  auto* world = position != nullptr ? dynamic_cast<KcProjectDoc*>(worlds->GetNextDoc(position)) : nullptr;
  if (world == nullptr) return;
  CLayoutData layout;
  // A reply that cannot be prepared was reported; the world stays open.
  if (PrepareHostReply(world, &layout) == 0) return;
  HWND main = m_pMainFrame != nullptr ? m_pMainFrame->GetSafeHwnd() : nullptr;
  void* bytes = nullptr;
  LONG size = 0;
  if (m_hHostWnd == nullptr || !::IsWindow(m_hHostWnd) || main == nullptr || layout.getData(bytes, size) != 0) {
    // Closing now would lose the world the host never got.
    layout.release();
    KcUtils::KorMessageBox(LoadStudioString(IDS_HOST_WINDOW_GONE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  COPYDATASTRUCT copy{1, static_cast<DWORD>(size), bytes};
  ::SendMessageA(m_hHostWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&copy));
  layout.release();
  EndWithoutSaving();
}
