// A control written on the class library (COleControl), registered with
// AfxOleRegisterControlClass and its type library, made by class id and
// hosted by the class library's own container: its persisted properties
// through property exchange, its automation members and stock BorderStyle,
// its events reaching the host's sink map, its drawing through its view
// object and its type information from its type library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/afx/app/app_services.h"
#include "platform/afx/dc.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/afx/ole/prop_exchange.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/codepage.h"
#include "platform/afx/tests/saved_control_state.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/registration.h"
#include "platform/ole/stream.h"
#include "platform/ole/type_library.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

// The control id under which the dial is created and by which the host's event sink map recognizes
// its events.
constexpr UINT kDialId = 200;
// These ids appear in the dispatch map, in the type library and in the tests, and must agree in
// all three. The event id may repeat a member's number, since events belong to an interface of
// their own.
constexpr DISPID kCaptionId = 1;
constexpr DISPID kLevelId = 2;
constexpr DISPID kFailId = 3;
constexpr DISPID kTurnedEvent = 1;
// The drawing test counts pixels by exact colour, so the two must stay different.
constexpr COLORREF kGround = RGB(200, 230, 255);
constexpr COLORREF kLit = RGB(0, 0, 200);

const IID IID_DDial = {0x6A0B7C11, 0x2D4E, 0x4F10, {0x9A, 0x31, 0x0C, 0x5E, 0x77, 0x12, 0x40, 0xA1}};
const IID IID_DDialEvents = {0x6A0B7C12, 0x2D4E, 0x4F10, {0x9A, 0x31, 0x0C, 0x5E, 0x77, 0x12, 0x40, 0xA1}};
const GUID kDialLibrary = {0x6A0B7C13, 0x2D4E, 0x4F10, {0x9A, 0x31, 0x0C, 0x5E, 0x77, 0x12, 0x40, 0xA1}};

// A dial: a caption and a level (0..10, drawn as a lit band of that many
// tenths from the left), both persisted; a click turns it up one and tells
// Turned(level, caption).
class CDialCtrl : public COleControl {
  DECLARE_DYNCREATE(CDialCtrl)
  DECLARE_OLECREATE_EX(CDialCtrl)
  DECLARE_OLETYPELIB(CDialCtrl)
  DECLARE_DISPATCH_MAP()
  DECLARE_MESSAGE_MAP()

 public:
  CDialCtrl() {
    // The members' interface comes first and the events' second. Both ids must equal those in the
    // type library, because the class information is looked up by them.
    InitializeIIDs(&IID_DDial, &IID_DDialEvents);
    ++s_alive;
  }
  ~CDialCtrl() override { --s_alive; }

  // One routine serves loading, saving and resetting to defaults. The version comes first;
  // MAKELONG(0, 2) puts major 2 in the high word and minor 0 in the low. The base class exchanges
  // the stock properties such as BorderStyle. The last argument of each PX call is the value taken
  // when the property is absent.
  void DoPropExchange(CPropExchange* pPX) override {
    ExchangeVersion(pPX, MAKELONG(0, 2));
    COleControl::DoPropExchange(pPX);
    PX_String(pPX, "Caption", m_caption, "dial");
    PX_Short(pPX, "Level", m_level, 3);
  }
  void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) override {
    pDC->FillSolidRect(rcBounds, kGround);
    CRect lit = rcBounds;
    // Multiplies before dividing, as m_level / 10 alone would be 0 for levels under 10. A width of
    // 200 at level 5 gives 200 * 5 / 10 = 100 lit pixels.
    lit.right = lit.left + rcBounds.Width() * m_level / 10;
    pDC->FillSolidRect(lit, kLit);
  }

  CString GetCaption() { return m_caption; }
  // Marks the control as changed so that a container knows to save it. OnDraw does not show the
  // caption, so no redraw is asked for.
  void SetCaption(LPCTSTR text) {
    m_caption = text;
    SetModifiedFlag();
  }
  short GetLevel() { return m_level; }
  void SetLevel(short level) {
    // ThrowError does not return, so a refused level leaves the old one in place. 0 and 10 are
    // both allowed.
    if (level < 0 || level > 10) ThrowError(CTL_E_INVALIDPROPERTYVALUE, "The level is 0 to 10");
    m_level = level;
    SetModifiedFlag();
    InvalidateControl();
  }
  void Fail() { ThrowError(E_ACCESSDENIED, "Refused by the dial"); }

  // At 10 the level stays put, but both events are still fired. The step comes first, so Turned
  // reports the new level.
  afx_msg void OnLButtonDown(UINT, CPoint) {
    if (m_level < 10) ++m_level;
    FireEvent(DISPID_CLICK, reinterpret_cast<const BYTE*>(VTS_NONE));
    // The string goes through a variable argument list, which needs a plain character pointer and
    // not the CString object.
    FireEvent(kTurnedEvent, reinterpret_cast<const BYTE*>(VTS_I2 VTS_BSTR), m_level, m_caption.GetString());
  }

  // Counts living dials, so that a test can tell a closed control from one that is still
  // referenced.
  static int s_alive;
  CString m_caption = "dial";
  short m_level = 3;
};

int CDialCtrl::s_alive = 0;

IMPLEMENT_DYNCREATE(CDialCtrl, COleControl)
IMPLEMENT_OLECREATE_EX(CDialCtrl, "Korvane.AfxDial.1", 0x6A0B7C10, 0x2D4E, 0x4F10, 0x9A, 0x31, 0x0C, 0x5E, 0x77, 0x12,
                       0x40, 0xA1)
IMPLEMENT_OLETYPELIB(CDialCtrl, kDialLibrary, 1, 0)

BOOL CDialCtrl::CDialCtrlFactory::UpdateRegistry(BOOL bRegister) {
  // Removes the class entries and nothing more; the type library is registered and removed
  // separately.
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  // The 0 and 1 after the ProgID are the resource ids of the type name and the toolbox bitmap; the
  // 1 shows up in the ToolboxBitmap32 entry. The last three arguments tie the class to version 1.0
  // of its type library.
  return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, 0, 1, afxRegApartmentThreading,
                                    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST, kDialLibrary, 1, 0);
}

// The dial's own rows carry explicit ids, so their order does not decide a member's number.
BEGIN_DISPATCH_MAP(CDialCtrl, COleControl)
  DISP_PROPERTY_EX_ID(CDialCtrl, "Caption", kCaptionId, GetCaption, SetCaption, VT_BSTR)
  DISP_PROPERTY_EX_ID(CDialCtrl, "Level", kLevelId, GetLevel, SetLevel, VT_I2)
  DISP_FUNCTION_ID(CDialCtrl, "Fail", kFailId, Fail, VT_EMPTY, VTS_NONE)
  DISP_STOCKPROP_BORDERSTYLE()
  DISP_STOCKFUNC_REFRESH()
END_DISPATCH_MAP()

BEGIN_MESSAGE_MAP(CDialCtrl, COleControl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CDialHost : public CWnd {
  // The rows are tied to kDialId, so events of a control created under another id would not reach
  // these handlers.
  DECLARE_EVENTSINK_MAP()
 public:
  void OnClicked() { ++clicks; }
  // Joins the arguments into one string for easy comparison: level 4 and caption "Oven" become "4
  // Oven".
  void OnTurned(short level, LPCTSTR caption) { turns.push_back(std::to_string(level) + " " + caption); }
  int clicks = 0;
  std::vector<std::string> turns;
};

BEGIN_EVENTSINK_MAP(CDialHost, CWnd)
  ON_EVENT(CDialHost, kDialId, DISPID_CLICK, OnClicked, VTS_NONE)
  ON_EVENT(CDialHost, kDialId, kTurnedEvent, OnTurned, VTS_I2 VTS_BSTR)
END_EVENTSINK_MAP()

// The dial's type library: its dispatch interface, events and class.
korvane::ole::TypeLibraryDescription DialLibrary() {
  using korvane::ole::TypeDescription;
  korvane::ole::TypeLibraryDescription library;
  library.guid = kDialLibrary;
  library.name = "DialLib";
  TypeDescription dispatch;
  dispatch.guid = IID_DDial;
  dispatch.name = "_DDial";
  // Describes the two properties for reading only. BorderStyle, Refresh and Fail are left out, so
  // their names can be answered only by the dispatch map.
  dispatch.functions = {{kCaptionId, INVOKE_PROPERTYGET, VT_BSTR, "Caption", "The caption", {}, 0},
                        {kLevelId, INVOKE_PROPERTYGET, VT_I2, "Level", "The lit tenths", {}, 0}};
  TypeDescription events;
  events.guid = IID_DDialEvents;
  events.name = "_DDialEvents";
  // Turned lists its parameters in the order in which FireEvent passes them: the level, then the
  // caption.
  events.functions = {{kTurnedEvent, INVOKE_FUNC, VT_EMPTY, "Turned", "", {{VT_I2, "level"}, {VT_BSTR, "caption"}}, 0}};
  TypeDescription coclass;
  coclass.kind = TKIND_COCLASS;
  coclass.guid = CDialCtrl::guid;
  coclass.name = "Dial";
  // The first number of each pair is a position in library.types: 0 is the dispatch interface, 1
  // the events. The source flag marks the events as something the class calls and does not
  // implement.
  coclass.implemented = {{0, IMPLTYPEFLAG_FDEFAULT}, {1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
  // Keep this order, as the coclass refers to the first two entries by position.
  library.types = {dispatch, events, coclass};
  return library;
}

class OleControlClass : public ::testing::Test {
 protected:
  // Builds everything a dial needs before one can be created: COM, the type library file with its
  // registration, the class entries, the factories and a host window. A failed step ends the
  // set-up, because the later ones rest on it.
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    // The type library as a file, registered under its id.
    const std::string path = m_folder.Path() + "/dial.tlb";
    const std::vector<BYTE> bytes = korvane::ole::WriteTypeLibrary(DialLibrary());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing writes out the buffered bytes, so the file is complete before it is registered and
    // read.
    std::fclose(file);
    ASSERT_TRUE(AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kDialLibrary, path.c_str()));
    ASSERT_TRUE(CDialCtrl::factory.UpdateRegistry(TRUE));
    ASSERT_TRUE(COleObjectFactory::RegisterAll());
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  // Takes things down in reverse: the controls while their host window still exists, then the
  // window, then the factories, and COM last.
  void TearDown() override {
    m_container.DestroyAll();
    m_host.DestroyWindow();
    COleObjectFactory::RevokeAll();
    CoUninitialize();
  }

  // Creates a dial in the host, 200 wide and 50 high at (20, 30). With a null state it starts from
  // its defaults, otherwise it loads from the file; the FALSE after it says that the state is a
  // plain stream and not a storage. Gives null on failure. The site belongs to the container, so
  // callers do not delete it.
  COleControlSite* Create(CFile* state) {
    COleControlSite* site = nullptr;
    const RECT rect = {20, 30, 220, 80};
    if (!m_container.CreateControl(nullptr, CDialCtrl::guid, "dial", WS_VISIBLE, rect, kDialId, state, FALSE,
                                   nullptr, &site))
      return nullptr;
    return site;
  }

  korvane::test::ScopedTestFolder m_folder;
  CDialHost m_host;
  // Declared after the host whose address it takes, so it is also destroyed before it.
  COleControlContainer m_container{&m_host};
};

TEST_F(OleControlClass, RegistersItsClassProgIdsAndTypeLibrary) {
  const std::string key = "CLSID\\{6A0B7C10-2D4E-4F10-9A31-0C5E771240A1}";
  EXPECT_EQ(korvane::ole::ClassesRootText(key + "\\ProgID").value_or(""), "Korvane.AfxDial.1");
  EXPECT_EQ(korvane::ole::ClassesRootText(key + "\\VersionIndependentProgID").value_or(""), "Korvane.AfxDial");
  EXPECT_EQ(korvane::ole::ClassesRootText(key + "\\TypeLib").value_or(""), "{6A0B7C13-2D4E-4F10-9A31-0C5E771240A1}");
  EXPECT_EQ(korvane::ole::ClassesRootText(key + "\\Version").value_or(""), "1.0");
  // The flags are stored as decimal text, which is what to_string produces.
  EXPECT_EQ(korvane::ole::ClassesRootText(key + "\\MiscStatus").value_or(""),
            std::to_string(OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST));
  EXPECT_TRUE(korvane::ole::ClassesRootText(key + "\\Control").has_value());
  // The bitmap entry is a module path followed by a resource id. The path depends on where the
  // program runs, so just the id is looked for.
  EXPECT_NE(korvane::ole::ClassesRootText(key + "\\ToolboxBitmap32").value_or("").find(", 1"), std::string::npos);
  EXPECT_EQ(korvane::ole::ClassesRootText("Korvane.AfxDial\\CurVer").value_or(""), "Korvane.AfxDial.1");
  CLSID byName{};
  ASSERT_EQ(CLSIDFromProgID(u"Korvane.AfxDial", &byName), S_OK);
  EXPECT_TRUE(IsEqualGUID(byName, CDialCtrl::guid));

  // After removal neither the class key nor the ProgID may lead to the class any more. The library
  // has its own registration and needs its own call.
  ASSERT_TRUE(CDialCtrl::factory.UpdateRegistry(FALSE));
  EXPECT_FALSE(korvane::ole::ClassesRootText(key + "\\ProgID").has_value());
  EXPECT_NE(CLSIDFromProgID(u"Korvane.AfxDial", &byName), S_OK);
  ASSERT_TRUE(AfxOleUnregisterTypeLib(kDialLibrary, 1, 0));
  ITypeLib* library = nullptr;
  EXPECT_NE(LoadRegTypeLib(kDialLibrary, 1, 0, 0, &library), S_OK);
}

TEST_F(OleControlClass, StartsNewWithItsDefaultsAndKeepsItsPropertiesAcrossSaving) {
  {
    COleControlSite* site = Create(nullptr);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(CDialCtrl::s_alive, 1);
    CString caption;
    site->GetProperty(kCaptionId, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString("dial"));
    short level = 0;
    site->GetProperty(kLevelId, VT_I2, &level);
    EXPECT_EQ(level, 3);

    // Every value differs from its default, so a property that was lost on the way would show up
    // as a default after loading.
    site->SetProperty(kCaptionId, VT_BSTR, "Oven");
    site->SetProperty(kLevelId, VT_I2, 7);
    site->SetProperty(DISPID_BORDERSTYLE, VT_I2, 1);
    const std::string bytes = korvane::test::SavedControlState(site->GetControlUnknown());
    // Parses the saved bytes apart from the control, which checks the format itself and not merely
    // that a dial can read back what it wrote.
    const auto set = korvane::afx::ControlPropertySet::Read(
        std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->version, static_cast<DWORD>(MAKELONG(0, 2)));
    ASSERT_NE(set->Find("Level"), nullptr);
    // std::get throws if another type is held, so this also checks that the level was saved as a
    // short.
    EXPECT_EQ(std::get<short>(*set->Find("Level")), 7);
    EXPECT_EQ(std::get<short>(*set->Find("BorderStyle")), 1);
    // The site pointer is invalid from here until it is assigned again. The count of 0 shows that
    // nothing else kept the control alive.
    m_container.DestroyAll();
    EXPECT_EQ(CDialCtrl::s_alive, 0);

    // A new dial from those bytes has them all.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
    site = Create(&file);
    ASSERT_NE(site, nullptr);
    site->GetProperty(kCaptionId, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString("Oven"));
    site->GetProperty(kLevelId, VT_I2, &level);
    EXPECT_EQ(level, 7);
    short border = 0;
    site->GetProperty(DISPID_BORDERSTYLE, VT_I2, &border);
    EXPECT_EQ(border, 1);
    // The loaded property must also have reached the window, whose style carries the border.
    EXPECT_NE(::GetWindowLongA(site->GetControlWindow(), GWL_STYLE) & WS_BORDER, 0);
  }
  // A set of an older version lacking Level gives Level its default.
  korvane::afx::ControlPropertySet older;
  // Version 1.0, older than the 2.0 that the dial writes now.
  older.version = MAKELONG(0, 1);
  older.properties = {{"Caption", CString("Old")}};
  const std::string bytes = older.Write();
  m_container.DestroyAll();
  // The file works directly on the string's bytes and does not copy or own them, so the string
  // must outlive it. The cast only satisfies the constructor; the bytes are just read.
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
  COleControlSite* site = Create(&file);
  ASSERT_NE(site, nullptr);
  CString caption;
  site->GetProperty(kCaptionId, VT_BSTR, &caption);
  EXPECT_EQ(caption, CString("Old"));
  short level = 0;
  site->GetProperty(kLevelId, VT_I2, &level);
  EXPECT_EQ(level, 3);
}

TEST_F(OleControlClass, RefusesDamagedStateAndBadValuesWithDispatchErrors) {
  const std::string whole = [] {
    korvane::afx::ControlPropertySet set;
    set.version = MAKELONG(0, 2);
    // The braces make the value a short. A plain 7 would be an int and not the type that the
    // property is stored as.
    set.properties = {{"Caption", CString("Oven")}, {"Level", short{7}}};
    return set.Write();
  }();
  // Cuts after three bytes, in the middle and one byte before the end. Even the smallest loss must
  // make creation fail rather than give a dial with some of its values.
  for (size_t cut : {size_t{3}, whole.size() / 2, whole.size() - 1}) {
    std::string damaged = whole.substr(0, cut);
    CMemFile file(reinterpret_cast<BYTE*>(damaged.data()), static_cast<UINT>(damaged.size()));
    EXPECT_EQ(Create(&file), nullptr) << cut;
  }

  COleControlSite* site = Create(nullptr);
  ASSERT_NE(site, nullptr);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(site->GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // Level 11 is one above the range, BorderStyle 2 is not a known style, and Fail refuses whatever
  // happens. Each must keep its own code in the exception record, while Invoke itself returns
  // DISP_E_EXCEPTION.
  struct Case {
    DISPID id;
    WORD flags;
    short value;
    SCODE code;
  } cases[] = {
      {kLevelId, DISPATCH_PROPERTYPUT, 11, CTL_E_INVALIDPROPERTYVALUE},
      {DISPID_BORDERSTYLE, DISPATCH_PROPERTYPUT, 2, CTL_E_INVALIDPROPERTYVALUE},
      {kFailId, DISPATCH_METHOD, 0, E_ACCESSDENIED},
  };
  for (const Case& c : cases) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I2;
    arg.iVal = c.value;
    // A property put must name its value argument with this id. The method call passes neither
    // arguments nor names, so both counts are 0 and the pointers are ignored.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&arg, &named, c.flags == DISPATCH_PROPERTYPUT ? 1u : 0u,
                         c.flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    EXCEPINFO error{};
    EXPECT_EQ(dispatch->Invoke(c.id, IID_NULL, 0, c.flags, &params, nullptr, &error, nullptr), DISP_E_EXCEPTION)
        << c.id;
    EXPECT_EQ(error.scode, c.code) << c.id;
    // The caller owns the strings of the exception record. Freeing a null one is allowed, so they
    // need no test.
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
  }
  dispatch->Release();
  // The refused put of 11 must have left the default level untouched.
  short level = 0;
  site->GetProperty(kLevelId, VT_I2, &level);
  EXPECT_EQ(level, 3);
}

TEST_F(OleControlClass, SitsInItsContainerTellsItsEventsAndDrawsItsLevel) {
  COleControlSite* site = Create(nullptr);
  ASSERT_NE(site, nullptr);
  HWND control = site->GetControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), m_host.GetSafeHwnd());
  RECT placed;
  GetWindowRect(control, &placed);
  // The rectangle was given in the host's client coordinates, while GetWindowRect answers in
  // screen coordinates, so the corner is converted before comparing.
  const POINT origin = korvane::synthetic::ScreenPoint(m_host.GetSafeHwnd(), 20, 30);
  EXPECT_EQ(placed.left, origin.x);
  EXPECT_EQ(placed.top, origin.y);
  EXPECT_EQ(placed.right - placed.left, 200);
  EXPECT_NE(site->GetMiscStatus() & OLEMISC_ACTIVATEWHENVISIBLE, 0u);

  // A click turns the dial up and reaches the host's sink map, with the
  // event's arguments; nothing while the events are frozen.
  site->SetProperty(kCaptionId, VT_BSTR, "Oven");
  // The centre of a control that is 200 by 50.
  const POINT middle = korvane::synthetic::ScreenPoint(control, 100, 25);
  korvane::synthetic::Click(middle);
  // Synthetic input waits in the message queue, and the handlers run when it is dispatched. The
  // click takes the level from 3 to 4, hence "4 Oven".
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_host.clicks, 1);
  EXPECT_EQ(m_host.turns, std::vector<std::string>{"4 Oven"});
  site->FreezeEvents(TRUE);
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  // The counts are read after thawing, which shows that frozen events are dropped and not
  // delivered late.
  site->FreezeEvents(FALSE);
  EXPECT_EQ(m_host.clicks, 1);
  EXPECT_EQ(m_host.turns.size(), 1u);
  // Sets the level outright, so the drawing below does not depend on how many clicks the dial
  // took.
  site->SetProperty(kLevelId, VT_I2, 5);

  // Drawn through its view object: five tenths lit.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made to match the screen and not the new memory DC, which would give a monochrome bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 50);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT bounds = {0, 0, 200, 50};
  ASSERT_EQ(OleDraw(site->GetControlUnknown(), DVASPECT_CONTENT, memory, &bounds), S_OK);
  int lit = 0;
  // Counts lit pixels along the middle row: 200 * 5 / 10 = 100, so columns 0 to 99 are lit and
  // column 150 shows the ground.
  for (int x = 0; x < 200; ++x) lit += GetPixel(memory, x, 25) == kLit;
  EXPECT_EQ(lit, 100);
  EXPECT_EQ(GetPixel(memory, 150, 25), kGround);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(OleControlClass, AWindowObjectMadeByCreateControlStandsForTheDialAndAnswersItsDispatch) {
  {
    // The dial is the window object of its own window; the object made by
    // CWnd::CreateControl stands for it by its handle.
    CWnd dial;
    ASSERT_TRUE(dial.CreateControl(CDialCtrl::guid, "dial", WS_VISIBLE, RECT{20, 30, 220, 80}, &m_host, kDialId));
    ASSERT_NE(dial.GetSafeHwnd(), nullptr);
    ASSERT_NE(dial.m_pCtrlSite, nullptr);
    EXPECT_EQ(dial.GetSafeHwnd(), dial.m_pCtrlSite->GetControlWindow());
    // The permanent map leads from the handle to the control's own object and not to the local
    // dial, although both report the same handle.
    EXPECT_NE(dynamic_cast<CDialCtrl*>(CWnd::FromHandlePermanent(dial.GetSafeHwnd())), nullptr);
    EXPECT_EQ(dial.GetDlgCtrlID(), static_cast<int>(kDialId));
    ASSERT_NE(dial.GetControlUnknown(), nullptr);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(dial.GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    // TRUE hands the reference from QueryInterface to the driver, so the pointer is not released
    // separately.
    COleDispatchDriver driver(dispatch, TRUE);
    short level = 0;
    driver.GetProperty(kLevelId, VT_I2, &level);
    EXPECT_EQ(level, 3);
    // Written through the driver and read back through the site, which shows that both reach the
    // same control.
    driver.SetProperty(kLevelId, VT_I2, 6);
    dial.m_pCtrlSite->GetProperty(kLevelId, VT_I2, &level);
    EXPECT_EQ(level, 6);
    // Gives up the reference before the window object ends, so that the count after the block
    // depends on that object alone.
    driver.ReleaseDispatch();
    EXPECT_EQ(CDialCtrl::s_alive, 1);
  }
  // The object's end closes the control it stood for.
  EXPECT_EQ(CDialCtrl::s_alive, 0);
  ASSERT_NE(m_host.m_pCtrlCont, nullptr);
  // The id must be free again, with no entry left behind for the closed control.
  EXPECT_EQ(m_host.m_pCtrlCont->FindItem(kDialId), nullptr);
}

TEST_F(OleControlClass, DescribesItselfFromItsTypeLibrary) {
  COleControlSite* site = Create(nullptr);
  ASSERT_NE(site, nullptr);
  IProvideClassInfo2* info = nullptr;
  ASSERT_EQ(site->GetControlUnknown()->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
  GUID events{};
  // Answers with the interface that the coclass marks as both default and source.
  ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_TRUE(IsEqualGUID(events, IID_DDialEvents));
  ITypeInfo* classInfo = nullptr;
  ASSERT_EQ(info->GetClassInfo(&classInfo), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(classInfo->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  // The description must be that of the class, found in the library by the class id, and not that
  // of one of its interfaces.
  EXPECT_TRUE(IsEqualGUID(attributes->guid, CDialCtrl::guid));
  classInfo->ReleaseTypeAttr(attributes);
  classInfo->Release();
  info->Release();

  // The dispatch interface's information is the library's, with its texts.
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(site->GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  ITypeInfo* typeInfo = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &typeInfo), S_OK);
  BSTR name = nullptr;
  BSTR doc = nullptr;
  ASSERT_EQ(typeInfo->GetDocumentation(kLevelId, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name), "Level");
  // This text is given in DialLibrary and nowhere in the dispatch map, so it proves that the
  // description came from the registered library.
  EXPECT_EQ(korvane::ole::Utf8FromBstr(doc), "The lit tenths");
  SysFreeString(name);
  SysFreeString(doc);
  typeInfo->Release();
  // The map's members by name, with their ids.
  const char16_t* names[] = {u"BorderStyle", u"Refresh", u"Level"};
  // BorderStyle and Refresh are missing from the type library but present in the dispatch map, so
  // looking up names must not rely on the library alone.
  const DISPID expected[] = {DISPID_BORDERSTYLE, DISPID_REFRESH, kLevelId};
  for (int i = 0; i < 3; ++i) {
    // GetIDsOfNames takes non-const strings, hence the cast.
    LPOLESTR one = const_cast<LPOLESTR>(names[i]);
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &one, 1, 0, &id), S_OK);
    EXPECT_EQ(id, expected[i]);
  }
  dispatch->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
