/*
 * Carries the saved state of an OLE object to and from a byte string, and holds small helpers
 * around that: property pages, file reading, comparison, text conversion and checks for installed
 * classes. Saving and loading both pass through a compound file laid over lock bytes in global
 * memory, so no disk file is involved. The CString serves as a byte container throughout, which is
 * why lengths are always passed along and zero bytes survive. The class of the object is neither
 * recorded nor checked by this code, so the caller must load data into a fitting object.
 */
#include "axl/components/binary_string.h"

#include <cstring>

#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"
#include "platform/ole/com.h"
#include "platform/ole/property_frame.h"
#include "platform/ole/storage.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/axl_controls.h"

namespace {

// Shared by opening and creating, which adds STGM_CREATE. Compound files opened directly for
// writing require exclusive sharing.
constexpr DWORD kDocumentMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Holds one reference and releases it at the end of the scope.
template <class Interface>
class Held {
 public:
  Held() = default;
  // Copying is ruled out because two holders would release the same reference twice.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (m_pointer != nullptr) m_pointer->Release();
  }
  // For an empty holder only: a call that writes through the address overwrites the pointer
  // without releasing an earlier one.
  Interface** Out() { return &m_pointer; }
  void** OutVoid() { return reinterpret_cast<void**>(&m_pointer); }
  Interface* operator->() const { return m_pointer; }
  Interface* get() const { return m_pointer; }

 private:
  Interface* m_pointer = nullptr;
};

// The bytes the lock bytes hold.
bool ReadLockBytes(ILockBytes* bytes, CString& data) {
  STATSTG stat{};
  // STATFLAG_NONAME spares a name string that would have to be freed. The size limit is the
  // largest length an int, and so a CString, can express.
  if (FAILED(bytes->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0x7FFFFFFF) return false;
  const int length = static_cast<int>(stat.cbSize.QuadPart);
  ULONG read = 0;
  CString copy;
  char* buffer = copy.GetBuffer(length);
  const HRESULT hr = bytes->ReadAt(ULARGE_INTEGER{}, buffer, static_cast<ULONG>(length), &read);
  // The explicit length keeps zero bytes inside the data; without it the string would end at the
  // first one. The caller's string is replaced only after a complete read.
  copy.ReleaseBuffer(static_cast<int>(read));
  if (FAILED(hr) || read != static_cast<ULONG>(length)) return false;
  data = copy;
  return true;
}

// Proves a class usable by creating it in-process with the given interface. A class that is
// registered but fails to load, or does not answer the interface, counts as absent.
bool ProbeClass(const CLSID& clsid, const IID& iid) {
  // Succeeds also when COM is already initialized on the thread, and each success needs its own
  // CoUninitialize. If the thread runs in another apartment model the call fails and the answer is
  // false without a probe.
  if (FAILED(CoInitialize(nullptr))) return false;
  IUnknown* instance = nullptr;
  const bool made = SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                                               reinterpret_cast<void**>(&instance))) &&
                    instance != nullptr;
  // The instance goes before CoUninitialize, which may unload the server holding its code.
  if (made) instance->Release();
  CoUninitialize();
  return made;
}

void ShowFailure(UINT id) { KcUtils::KorMessageBox(LoadAxlString(id), AfxGetAppName(), MB_OK); }

}  // namespace

bool DataToDispatch(const CString& data, IDispatch* dispatch) {
  if (dispatch == nullptr) return false;
  Held<ILockBytes> bytes;
  // TRUE hands the global memory to the lock bytes, which free it with their last reference.
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()))) return false;
  ULONG written = 0;
  if (FAILED(bytes->WriteAt(ULARGE_INTEGER{}, static_cast<LPCTSTR>(data), static_cast<ULONG>(data.GetLength()),
                            &written)))
    return false;
  // The holders release in reverse order of declaration, so the storage goes before the lock bytes
  // beneath it.
  Held<IUnknown> unknown;
  Held<IPersistStorage> persist;
  if (FAILED(dispatch->QueryInterface(IID_IUnknown, unknown.OutVoid())) ||
      FAILED(unknown->QueryInterface(IID_IPersistStorage, persist.OutVoid())))
    return false;
  Held<IStorage> storage;
  if (FAILED(StgOpenStorageOnILockBytes(bytes.get(), nullptr, kDocumentMode, nullptr, 0, storage.Out())))
    return false;
  return SUCCEEDED(persist->Load(storage.get()));
}

bool DispatchToData(IDispatch* dispatch, CString& data) {
  if (dispatch == nullptr) return false;
  Held<IUnknown> unknown;
  if (FAILED(dispatch->QueryInterface(IID_IUnknown, unknown.OutVoid()))) return false;
  Held<ILockBytes> bytes;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()))) return false;
  Held<IPersistStorage> persist;
  if (FAILED(unknown->QueryInterface(IID_IPersistStorage, persist.OutVoid()))) return false;
  {
    // The inner scope releases the storage before the bytes are read. FALSE tells the object that
    // this is not the storage it was loaded from, and SaveCompleted with null ends the save while
    // it keeps its current storage. Commit then flushes the document into the lock bytes.
    Held<IStorage> storage;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes.get(), kDocumentMode | STGM_CREATE, 0, storage.Out())) ||
        FAILED(persist->Save(storage.get(), FALSE)) || FAILED(persist->SaveCompleted(nullptr)) ||
        FAILED(storage->Commit(0)))
      return false;
  }
  return ReadLockBytes(bytes.get(), data);
}

// A null object fails silently, while the other failures that are detected show a message box.
bool DoDispatchProperties(IDispatch* dispatch, const CString& caption) {
  if (dispatch == nullptr) return false;
  Held<ISpecifyPropertyPages> specify;
  if (FAILED(dispatch->QueryInterface(IID_ISpecifyPropertyPages, specify.OutVoid()))) {
    ShowFailure(IDS_NO_PROPERTY_PAGES);
    return false;
  }
  CAUUID pages{0, nullptr};
  if (FAILED(specify->GetPages(&pages))) {
    ShowFailure(IDS_GET_PAGES_FAILED);
    return false;
  }
  Held<IUnknown> unknown;
  dispatch->QueryInterface(IID_IUnknown, unknown.OutVoid());
  IUnknown* objects[] = {unknown.get()};
  // The focus window becomes the frame's parent; when the thread has no focus window the frame
  // opens without one.
  CWnd* focus = CWnd::GetFocus();
  const std::u16string title = korvane::Utf8ToUtf16(static_cast<LPCTSTR>(caption));
  const HRESULT hr = OleCreatePropertyFrame(focus != nullptr ? focus->GetSafeHwnd() : nullptr, 10, 10, title.c_str(),
                                            1, objects, pages.cElems, pages.pElems, 2048, 0, nullptr);
  // GetPages allocated the array for the caller, so it is freed whether or not the frame opened.
  CoTaskMemFree(pages.pElems);
  if (SUCCEEDED(hr)) return true;
  ShowFailure(IDS_PROPERTY_FRAME_FAILED);
  return false;
}

bool FileToBinaryString(const CString& path, CString& data, CString&) {
  try {
    CFile file;
    // Other programs may go on reading the file but cannot write it, so the length taken next
    // stays valid for the read.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    const ULONGLONG length = file.GetLength();
    if (length > 0x7FFFFFFF) return false;
    CString bytes;
    // An empty file skips the read and succeeds with an empty string. On every failure the
    // caller's data is left as it was.
    if (length > 0) {
      char* buffer = bytes.GetBuffer(static_cast<int>(length));
      const UINT read = file.Read(buffer, static_cast<UINT>(length));
      bytes.ReleaseBuffer(static_cast<int>(read));
      if (read != length) return false;
    }
    data = bytes;
    return true;
  } catch (CException* e) {
    // MFC throws exceptions by pointer, and the handler that ends one must delete it.
    e->Delete();
    return false;
  }
}

bool AreBinaryStringsEqual(const CString& first, const CString& second) {
  // Equal lengths keep memcmp inside both buffers. Comparing bytes rather than text also finds
  // differences behind a zero byte.
  if (first.GetLength() != second.GetLength()) return false;
  return std::memcmp(static_cast<LPCTSTR>(first), static_cast<LPCTSTR>(second),
                     static_cast<size_t>(first.GetLength())) == 0;
}

// Two decimals are kept, so 3.14159 becomes "3.14" and the text does not give the exact value
// back.
void FloatToString(float value, CString& text) { text.Format("%.2f", static_cast<double>(value)); }
void IntToString(int value, CString& text) { text.Format("%d", value); }
void BoolToString(bool value, CString& text) { text = value ? "True" : "False"; }
// Case does not matter, but any other text, such as "1" or an empty string, is false.
bool StringToBool(const CString& text) { return text.CompareNoCase("True") == 0; }

// The first id is the class, the second the interface it must answer. Nothing is cached: each call
// creates and drops a real instance.
bool IsNevron3DChartInstalled() {
  return ProbeClass({0xB5CE1CD3, 0x3AB9, 0x11D3, {0x95, 0x02, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}},
                    {0xF37753B2, 0x38B2, 0x11D3, {0x94, 0xFE, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}});
}

bool IsNevron3DTextInstalled() {
  return ProbeClass({0xAC983F78, 0x0792, 0x11D3, {0xBA, 0x65, 0x9F, 0x5D, 0x8B, 0x92, 0xF1, 0x09}},
                    {0x00817510, 0x1B50, 0x11D3, {0xA5, 0x24, 0x9F, 0x5D, 0x8B, 0x92, 0xF1, 0x09}});
}

bool IsNevron3DClockInstalled() {
  return ProbeClass({0x730EA36A, 0x856A, 0x11D3, {0xBA, 0x35, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}},
                    {0x10CF4F61, 0x8714, 0x11D3, {0xBA, 0x39, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}});
}

bool IsNevron3DLegendInstalled() {
  return ProbeClass({0xD38E5991, 0x71C5, 0x11D3, {0x95, 0x4D, 0x52, 0x54, 0x00, 0xE6, 0x1E, 0xDC}},
                    {0x4B3AECF4, 0x6ECA, 0x11D3, {0xA5, 0x8C, 0x40, 0x6B, 0x31, 0x00, 0x00, 0x00}});
}
