/*
 * Implements a property page that edits the 3D view and the mouse mode of a chart, legend, text or
 * clock control. The page builds its dialog in memory, shows the settings of the first object it
 * was given, and on Apply writes the edited settings to each of its objects. ReadViewSettings and
 * WriteViewSettings move the values between a control and a ViewSettings, while ShowViewSettings
 * and TakeViewSettings move them between that struct and the dialog. Changes made by the user mark
 * the page dirty and notify its site; changes made by the page itself are masked by a flag.
 */
#include "kit3d/view_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kit3d/kit3d_interfaces.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/com_object.h"
#include "platform/ole/com_ptr.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template_writer.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace korvane::kit3d {

using korvane::ole::ComPtr;

namespace {

// ------------------------------------------------------ the view objects

struct ViewObjects {
  ComPtr<IDual3DView> view;
  ComPtr<IDualEventManager> events;
};

// A widget's view and event manager through its dual interface.
template <class Interface>
bool WidgetObjects(IUnknown* control, ViewObjects& objects) {
  // Both the result and the pointer are tested before use. On failure objects may be half filled,
  // so callers use it only when the function returns true.
  ComPtr<Interface> widget;
  if (FAILED(widget.QueryFrom(control, Interface::kIid)) || !widget) return false;
  return SUCCEEDED(widget.Get()->get_3DView(&objects.view)) &&
         SUCCEEDED(widget.Get()->get_EventManager(&objects.events)) && objects.view && objects.events;
}

// The chart comes first and has its own branch because its getter is named get_View3D, where the
// widgets have get_3DView. Once a control answers as a chart, its result is final; the widget
// interfaces are tried in turn until one gives both objects.
bool FindViewObjects(IUnknown* control, ViewObjects& objects) {
  if (control == nullptr) return false;
  ComPtr<IDualChart> chart;
  if (SUCCEEDED(chart.QueryFrom(control, IID_IDualChart)) && chart)
    return SUCCEEDED(chart.Get()->get_View3D(&objects.view)) &&
           SUCCEEDED(chart.Get()->get_EventManager(&objects.events)) && objects.view && objects.events;
  return WidgetObjects<IDualLegend>(control, objects) || WidgetObjects<IDual3dText>(control, objects) ||
         WidgetObjects<IDualClock>(control, objects);
}

// ------------------------------------------------------ the page's texts

constexpr const char* kProjections[] = {"Perspective", "Orthogonal"};
// The position in the list is the value stored in the settings, so TrackBall is mode 1 and Event
// is mode 4. Reordering either list would change what the page writes to the controls.
constexpr const char* kMouseModes[] = {"Disabled", "TrackBall", "Zoom", "Offset", "Event"};
// The order must match the array of number pointers in TakeViewSettings, which is walked with the
// same index.
constexpr int kEdits[] = {kViewRotationEdit, kViewElevationEdit, kViewZoomEdit};

// The largest float has 39 digits before the point, so with sign, point, two decimals and
// terminator it needs 44 characters and fits the buffer.
std::string TwoDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The edit's number: blanks around it allowed, nothing else.
bool EditNumber(HWND page, int id, float& value) {
  char text[128] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  const char* begin = text;
  while (*begin == ' ' || *begin == '\t') ++begin;
  char* end = nullptr;
  const double number = std::strtod(begin, &end);
  // strtod moves end only if it read a number, so an empty or purely alphabetic edit stops here.
  if (end == begin) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Text left after the number, as in "12 x", is refused, and so are infinity and NaN. The limit
  // of 3.0e38 lies below the largest float, about 3.4e38, so the cast below stays in range. value
  // is written only on success.
  if (*end != '\0' || !std::isfinite(number) || std::fabs(number) > 3.0e38) return false;
  value = static_cast<float>(number);
  return true;
}

// -------------------------------------------------- the page's template

// Dialog units.
constexpr short kPageWidth = 170;
constexpr short kPageHeight = 100;

// Builds the dialog as data, so no resource is needed. The four class values are the predefined
// dialog atoms for buttons, edits, static texts and combo boxes.
std::vector<DWORD> PageTemplate() {
  constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kCombo = 0x85;
  constexpr short kLabelX = 10, kFieldX = 70, kFieldWidth = 80, kRow = 18, kTop = 16;
  korvane::user::DialogTemplateWriter out(DS_CONTROL | WS_CHILD, kPageWidth, kPageHeight, u"");
  out.Item(BS_GROUPBOX, 4, 2, kPageWidth - 8, kPageHeight - 6, 0xFFFF, kButton, u"3D View");
  const char16_t* labels[] = {u"&Rotation:", u"&Elevation:", u"&Zoom:", u"&Projection:", u"&Mouse mode:"};
  for (short row = 0; row < 5; ++row) {
    const short y = static_cast<short>(kTop + row * kRow);
    // Each label is written just before its field, because the access key of a static text moves
    // the focus to the next control in the template. It sits 2 units lower to line up with the
    // text inside the field.
    out.Item(SS_LEFT, kLabelX, static_cast<short>(y + 2), kFieldX - kLabelX - 4, 8, 0xFFFF, kStatic, labels[row]);
    // The field ids are counted up from kViewRotationEdit, so the five ids must be consecutive and
    // in the order of the labels. Rows 0 to 2 become edits, rows 3 and 4 drop-down lists. The
    // height of 60 given to a list includes its dropped part.
    const WORD id = static_cast<WORD>(kViewRotationEdit + row);
    if (row < 3)
      out.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kFieldX, y, kFieldWidth, 12, id, kEdit, u"");
    else
      out.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kFieldX, y, kFieldWidth, 60, id, kCombo, u"");
  }
  return out.Finish();
}

// ------------------------------------------------------------ the page

class ViewPage final : public korvane::ole::SingleInterfaceObject<IPropertyPage, IID_IPropertyPage> {
 public:
  ViewPage() = default;
  ViewPage(const ViewPage&) = delete;
  ViewPage& operator=(const ViewPage&) = delete;

  HRESULT SetPageSite(IPropertyPageSite* site) override {
    // The new site is referenced before the old one is released, so being given the same site
    // again can't destroy it in between.
    if (site != nullptr) site->AddRef();
    if (m_site != nullptr) m_site->Release();
    m_site = site;
    return S_OK;
  }
  HRESULT Activate(HWND parent, LPCRECT rect, BOOL) override {
    if (rect == nullptr) return E_POINTER;
    // The window is made on the first call; while it exists, further calls only move it. Objects
    // given before that are shown here, and later ones by SetObjects.
    if (m_window == nullptr) {
      // A vector of DWORD gives the template the alignment that Windows asks for. It has to live
      // until the dialog has been created.
      const std::vector<DWORD> dialog = PageTemplate();
      m_window = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(dialog.data()), parent,
                                            &ViewPage::Proc, reinterpret_cast<LPARAM>(this));
      if (m_window == nullptr) return E_FAIL;
      // The lists must have their entries before ShowObjects, since a combo box can only select an
      // entry that exists.
      FillLists();
      ShowObjects();
    }
    MoveWindow(m_window, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
  }
  HRESULT Deactivate() override {
    // The member is cleared before the window is destroyed, so nothing that runs during the
    // destruction finds a dying window in m_window.
    if (m_window != nullptr) DestroyWindow(std::exchange(m_window, nullptr));
    return S_OK;
  }
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    if (info == nullptr) return E_POINTER;
    const std::u16string title = u"View";
    info->cb = sizeof(PROPPAGEINFO);
    // The caller frees the title with CoTaskMemFree, so it comes from the COM allocator, with room
    // for the terminator.
    info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(OLECHAR)));
    if (info->pszTitle == nullptr) return E_OUTOFMEMORY;
    std::copy(title.c_str(), title.c_str() + title.size() + 1, info->pszTitle);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With base units of 8 by 16, the page is 170 * 8 / 4 = 340 by 100 * 16 / 8 = 200
    // pixels.
    const LONG units = GetDialogBaseUnits();
    info->size = SIZE{kPageWidth * LOWORD(units) / 4, kPageHeight * HIWORD(units) / 8};
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
  }
  // Replaces the whole set. Each object kept gets a reference that ReleaseObjects gives back; null
  // entries are skipped, and a count of zero leaves the page without objects.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override {
    ReleaseObjects();
    for (ULONG i = 0; i < count && objects != nullptr; ++i)
      if (objects[i] != nullptr) {
        objects[i]->AddRef();
        m_objects.push_back(objects[i]);
      }
    if (m_window != nullptr) ShowObjects();
    return S_OK;
  }
  HRESULT Show(UINT show) override {
    if (m_window == nullptr) return E_UNEXPECTED;
    ShowWindow(m_window, static_cast<int>(show));
    return S_OK;
  }
  HRESULT Move(LPCRECT rect) override {
    if (rect == nullptr) return E_POINTER;
    if (m_window != nullptr)
      MoveWindow(m_window, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
  }
  HRESULT IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Apply() override {
    if (!m_dirty || m_window == nullptr) return S_OK;
    // Starting from the settings last shown gives a list without a selection a value to keep.
    ViewSettings settings = m_shown;
    int bad = 0;
    if (!TakeViewSettings(m_window, settings, &bad)) {
      // With a number that can't be read nothing is written to any object. The faulty edit gets
      // the focus with its text selected, and the page stays dirty.
      MessageBeep(MB_ICONEXCLAMATION);
      HWND edit = GetDlgItem(m_window, bad);
      SetFocus(edit);
      SendMessageA(edit, EM_SETSEL, 0, -1);
      return E_FAIL;
    }
    // Every object gets all five settings, including those the user left alone, although the page
    // shows only the first object's values.
    for (IUnknown* object : m_objects) WriteViewSettings(object, settings);
    m_shown = settings;
    SetDirty(false);
    return S_OK;
  }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  // IsDialogMessage handles Tab, arrow and access keys within the page. S_FALSE tells the caller
  // that the message wasn't used.
  HRESULT TranslateAccelerator(MSG* message) override {
    return message != nullptr && m_window != nullptr && IsDialogMessageA(m_window, message) ? S_OK : S_FALSE;
  }

 private:
  // The window goes first because its dialog procedure holds a plain pointer to this page.
  ~ViewPage() override {
    Deactivate();
    ReleaseObjects();
    SetPageSite(nullptr);
  }

  static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      // lParam is the page pointer passed when the dialog was created. Messages that arrive before
      // this one find a null pointer and are left to the default handling.
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      return TRUE;
    }
    auto* page = reinterpret_cast<ViewPage*>(GetWindowLongPtrA(window, DWLP_USER));
    // Setting an edit's text sends EN_CHANGE just as typing does. m_showing tells the two apart,
    // so that filling the page doesn't mark it dirty.
    if (message != WM_COMMAND || page == nullptr || page->m_showing) return FALSE;
    const UINT code = HIWORD(wParam);
    if (code == EN_CHANGE || code == CBN_SELCHANGE) page->SetDirty(true);
    return FALSE;
  }

  void FillLists() {
    m_showing = true;
    for (const char* name : kProjections)
      SendDlgItemMessageA(m_window, kViewProjectionCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (const char* name : kMouseModes)
      SendDlgItemMessageA(m_window, kViewMouseModeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    m_showing = false;
  }
  void ShowObjects() {
    // Without objects, or when the first one can't be read, the page stays as it is and its dirty
    // state doesn't change.
    if (m_objects.empty() || !ReadViewSettings(m_objects.front(), m_shown)) return;
    m_showing = true;
    ShowViewSettings(m_window, m_shown);
    m_showing = false;
    SetDirty(false);
  }
  void SetDirty(bool dirty) {
    m_dirty = dirty;
    if (m_site != nullptr) m_site->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
  }
  void ReleaseObjects() {
    for (IUnknown* object : m_objects) object->Release();
    m_objects.clear();
  }

  IPropertyPageSite* m_site = nullptr;
  std::vector<IUnknown*> m_objects;
  HWND m_window = nullptr;
  // The settings last read from the first object or last applied.
  ViewSettings m_shown;
  bool m_dirty = false;
  bool m_showing = false;
};

}  // namespace

// Reading stops at the first getter that fails, so on false some members of settings may already
// hold new values.
bool ReadViewSettings(IUnknown* control, ViewSettings& settings) {
  ViewObjects objects;
  if (!FindViewObjects(control, objects)) return false;
  IDual3DView* view = objects.view.Get();
  return SUCCEEDED(view->get_Rotation(&settings.rotation)) && SUCCEEDED(view->get_Elevation(&settings.elevation)) &&
         SUCCEEDED(view->get_Zoom(&settings.zoom)) && SUCCEEDED(view->get_ProjectionType(&settings.projection)) &&
         SUCCEEDED(objects.events.Get()->get_MouseMode(&settings.mouseMode));
}

// Writing stops at the first setter that fails; the values set before it stay in the control.
bool WriteViewSettings(IUnknown* control, const ViewSettings& settings) {
  ViewObjects objects;
  if (!FindViewObjects(control, objects)) return false;
  IDual3DView* view = objects.view.Get();
  return SUCCEEDED(view->put_Rotation(settings.rotation)) && SUCCEEDED(view->put_Elevation(settings.elevation)) &&
         SUCCEEDED(view->put_Zoom(settings.zoom)) && SUCCEEDED(view->put_ProjectionType(settings.projection)) &&
         SUCCEEDED(objects.events.Get()->put_MouseMode(settings.mouseMode));
}

void ShowViewSettings(HWND page, const ViewSettings& settings) {
  SetDlgItemTextA(page, kViewRotationEdit, TwoDecimals(settings.rotation).c_str());
  SetDlgItemTextA(page, kViewElevationEdit, TwoDecimals(settings.elevation).c_str());
  SetDlgItemTextA(page, kViewZoomEdit, TwoDecimals(settings.zoom).c_str());
  SendDlgItemMessageA(page, kViewProjectionCombo, CB_SETCURSEL, static_cast<WPARAM>(settings.projection), 0);
  SendDlgItemMessageA(page, kViewMouseModeCombo, CB_SETCURSEL, static_cast<WPARAM>(settings.mouseMode), 0);
}

bool TakeViewSettings(HWND page, ViewSettings& settings, int* badControl) {
  // The values are gathered in a copy, so settings stays untouched unless all three numbers can be
  // read.
  ViewSettings taken = settings;
  float* numbers[] = {&taken.rotation, &taken.elevation, &taken.zoom};
  for (int i = 0; i < 3; ++i)
    if (!EditNumber(page, kEdits[i], *numbers[i])) {
      if (badControl != nullptr) *badControl = kEdits[i];
      return false;
    }
  const LRESULT projection = SendDlgItemMessageA(page, kViewProjectionCombo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; the earlier value is then
  // kept.
  if (projection >= 0) taken.projection = static_cast<LONG>(projection);
  const LRESULT mouseMode = SendDlgItemMessageA(page, kViewMouseModeCombo, CB_GETCURSEL, 0, 0);
  if (mouseMode >= 0) taken.mouseMode = static_cast<LONG>(mouseMode);
  settings = taken;
  return true;
}

void ShowKit3DAbout(const char* controlName) {
  const std::string text = std::string("Korvane 3D kit: the ") + controlName + " control.";
  MessageBoxA(GetActiveWindow(), text.c_str(), "About", MB_OK | MB_ICONINFORMATION);
}

HRESULT CreateViewPage(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  auto* page = new (std::nothrow) ViewPage;
  if (page == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = page->QueryInterface(riid, ppv);
  // Gives back the creator's reference. After a successful QueryInterface the caller's own
  // reference keeps the page alive; after a refusal the page goes away here.
  page->Release();
  return hr;
}

HRESULT GetKitPages(CAUUID* pages) {
  if (pages == nullptr) return E_POINTER;
  // The array is the caller's to free with CoTaskMemFree. If the allocation fails, the count is
  // set to zero so that it matches the null pointer.
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (pages->pElems == nullptr) {
    pages->cElems = 0;
    return E_OUTOFMEMORY;
  }
  pages->pElems[0] = CLSID_N3dViewPage;
  pages->cElems = 1;
  return S_OK;
}

}  // namespace korvane::kit3d
