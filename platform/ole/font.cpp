// The font object.
#include "platform/ole/font.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/dispatch_table.h"

namespace {

using korvane::ole::DispatchCall;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

// What makes two fonts equal and what Clone copies: the description alone, without the height
// ratio or the GDI font. The defaults describe the font that OleCreateFontIndirect makes from a
// null description. Bold has no field of its own, being read from and written to the weight.
struct FontState {
  std::string name = "MS Sans Serif";
  LONGLONG size = 80000;  // 8 points, in 1/10000 of a point
  SHORT weight = FW_NORMAL;
  SHORT charset = DEFAULT_CHARSET;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  // The defaulted comparison covers each field, so a field added here counts in IsEqual at once.
  // Names compare byte by byte: "Arial" and "arial" are different fonts.
  bool operator==(const FontState&) const = default;
};

// A font whose GDI handle is a cache of its description. Setters go through Change, which edits
// the state, drops the handle and then tells the sinks; get_hFont builds the handle again when
// next asked. Automation calls arrive through Table and the Value methods, which call the same
// IFont members, so checks and notices are the same on both paths.
class FontObject final : public IFont, public korvane::ole::TableDispatch<FontObject> {
  // Gives the dispatch base access to the private members, Table among them.
  friend class korvane::ole::TableDispatch<FontObject>;

 public:
  explicit FontObject(const FontState& state)
      : m_state(state),
        m_notify(static_cast<IFont*>(this), IID_IPropertyNotifySink),
        m_container(static_cast<IFont*>(this), {&m_notify}) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // IFont and the dispatch base each bring an IUnknown, so the cast picks one. IUnknown is
    // answered with the IFont pointer each time, because COM callers compare IUnknown pointers to
    // tell whether two interfaces belong to one object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFont)) {
      *ppv = static_cast<IFont*>(this);
    } else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IFontDisp)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *ppv = static_cast<IConnectionPointContainer*>(&m_container);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    // The reference is counted on the font itself, also when the pointer handed out is that of the
    // connection point container.
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is kept in a local because the object may be gone by the time it is returned.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  HRESULT get_Name(BSTR* pName) override {
    if (pName == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pName = korvane::ole::BstrFromUtf8(m_state.name);
    return *pName != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT put_Name(BSTR name) override {
    // A null BSTR, which COM code often uses for an empty string, is refused here and leaves the
    // name as it was.
    if (name == nullptr) return CTL_E_INVALIDPROPERTYVALUE;
    const std::string text = korvane::ole::Utf8FromBstr(name);
    return Change(DISPID_FONT_NAME, [&](FontState& s) { s.name = text; });
  }
  HRESULT get_Size(CY* pSize) override {
    if (pSize == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    pSize->int64 = m_state.size;
    return S_OK;
  }
  HRESULT put_Size(CY size) override {
    if (size.int64 < 0) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(DISPID_FONT_SIZE, [&](FontState& s) { s.size = size.int64; });
  }
  // Bold is a threshold on the weight: 600 reads as not bold, 700 and 900 as bold.
  HRESULT get_Bold(BOOL* pBold) override { return Read(pBold, [](const FontState& s) { return s.weight >= FW_BOLD; }); }
  HRESULT put_Bold(BOOL bold) override {
    // Overwrites the exact weight: a font of weight 900 set to bold becomes 700, and one of 300
    // set to not bold becomes 400.
    return Change(DISPID_FONT_BOLD, [&](FontState& s) { s.weight = bold ? FW_BOLD : FW_NORMAL; });
  }
  HRESULT get_Italic(BOOL* pItalic) override { return Read(pItalic, [](const FontState& s) { return s.italic; }); }
  HRESULT put_Italic(BOOL italic) override {
    return Change(DISPID_FONT_ITALIC, [&](FontState& s) { s.italic = italic != FALSE; });
  }
  HRESULT get_Underline(BOOL* pUnderline) override {
    return Read(pUnderline, [](const FontState& s) { return s.underline; });
  }
  HRESULT put_Underline(BOOL underline) override {
    return Change(DISPID_FONT_UNDER, [&](FontState& s) { s.underline = underline != FALSE; });
  }
  HRESULT get_Strikethrough(BOOL* pStrikethrough) override {
    return Read(pStrikethrough, [](const FontState& s) { return s.strikethrough; });
  }
  HRESULT put_Strikethrough(BOOL strikethrough) override {
    return Change(DISPID_FONT_STRIKE, [&](FontState& s) { s.strikethrough = strikethrough != FALSE; });
  }
  HRESULT get_Weight(SHORT* pWeight) override {
    if (pWeight == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pWeight = m_state.weight;
    return S_OK;
  }
  HRESULT put_Weight(SHORT weight) override {
    if (weight < 0 || weight > 1000) return CTL_E_INVALIDPROPERTYVALUE;
    return Change(DISPID_FONT_WEIGHT, [&](FontState& s) { s.weight = weight; });
  }
  HRESULT get_Charset(SHORT* pCharset) override {
    if (pCharset == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *pCharset = m_state.charset;
    return S_OK;
  }
  HRESULT put_Charset(SHORT charset) override {
    return Change(DISPID_FONT_CHARSET, [&](FontState& s) { s.charset = charset; });
  }
  // The handle stays the object's: it is deleted by the next property change, by SetRatio or with
  // the object, so a caller asks again after a change and does not delete it. If GDI fails to make
  // the font, the cache stays null and the next call tries again.
  HRESULT get_hFont(HFONT* phFont) override {
    if (phFont == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_font == nullptr) {
      LOGFONTA description{};
      // Points to HIMETRIC (2540 per 72 points), then to logical units.
      const double himetric = static_cast<double>(m_state.size) / 10000.0 * 2540.0 / 72.0;
      // A negative height asks GDI for the character height without internal leading. With the
      // defaults, 80000 is 8 points, or 282.2 HIMETRIC; times 96 over 2540 is 10.67, and adding
      // 0.5 before the cast cuts off the fraction rounds it to 11, so lfHeight is -11.
      description.lfHeight = -static_cast<LONG>(himetric * m_cyLogical / m_cyHimetric + 0.5);
      description.lfWeight = m_state.weight;
      description.lfItalic = m_state.italic ? 1 : 0;
      description.lfUnderline = m_state.underline ? 1 : 0;
      description.lfStrikeOut = m_state.strikethrough ? 1 : 0;
      description.lfCharSet = static_cast<BYTE>(m_state.charset);
      // Copies at most LF_FACESIZE - 1 bytes; the zeroed structure supplies the terminator for a
      // longer name.
      std::strncpy(description.lfFaceName, m_state.name.c_str(), LF_FACESIZE - 1);
      m_font = CreateFontIndirectA(&description);
    }
    *phFont = m_font;
    return m_font != nullptr ? S_OK : E_FAIL;
  }
  HRESULT Clone(IFont** ppFont) override {
    if (ppFont == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy starts with one reference, which goes to the caller, with no sinks advised and no
    // GDI font until it is asked for one. Its ratio can be set without its lock, since no one else
    // has the pointer yet.
    auto* copy = new FontObject(m_state);
    copy->m_cyLogical = m_cyLogical;
    copy->m_cyHimetric = m_cyHimetric;
    *ppFont = copy;
    return S_OK;
  }
  HRESULT IsEqual(IFont* pFontOther) override {
    if (pFontOther == nullptr) return E_POINTER;
    // A font of another implementation has no state to compare here, so it counts as different.
    auto* other = dynamic_cast<FontObject*>(pFontOther);
    if (other == nullptr) return S_FALSE;
    // Must come before the lock below, which would otherwise take the same mutex twice.
    if (other == this) return S_OK;
    // Both locked, always in the same order.
    std::scoped_lock lock(m_mutex, other->m_mutex);
    return m_state == other->m_state ? S_OK : S_FALSE;
  }
  HRESULT SetRatio(LONG cyLogical, LONG cyHimetric) override {
    // cyHimetric is the divisor in get_hFont, so zero must not get through.
    if (cyLogical <= 0 || cyHimetric <= 0) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cyLogical = cyLogical;
    m_cyHimetric = cyHimetric;
    // The cached font has the height of the old ratio. No sink is told, as no property has
    // changed.
    DropFont();
    return S_OK;
  }
  HRESULT AddRefHfont(HFONT hFont) override { return hFont == m_font ? S_OK : S_FALSE; }
  HRESULT ReleaseHfont(HFONT hFont) override { return hFont == m_font ? S_OK : S_FALSE; }


 private:
  // Private, so that an object ends only through Release.
  ~FontObject() { DropFont(); }

  // Called with the lock held, except from the destructor, when no reference is left. The null
  // makes get_hFont build a new font.
  void DropFont() {
    if (m_font != nullptr) DeleteObject(m_font);
    m_font = nullptr;
  }

  template <class Reader>
  HRESULT Read(BOOL* out, Reader reader) {
    if (out == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *out = reader(m_state) ? TRUE : FALSE;
    return S_OK;
  }

  // Applies the change, drops the GDI font and tells the sinks (outside the
  // lock, so they may read the font again).
  template <class Edit>
  HRESULT Change(DISPID id, Edit edit) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The edit runs under the lock, so it may only touch the state it is given; calling a
      // locking member from it would deadlock.
      edit(m_state);
      DropFont();
    }
    // Sinks are told after each successful put, even when the new value equals the old one.
    NotifyChanged(id);
    return S_OK;
  }

  void NotifyChanged(DISPID id) {
    IEnumConnections* connections = nullptr;
    // The change is already made, so a failure here only means that no sink hears of it; the
    // setter still returns S_OK.
    if (FAILED(m_notify.EnumConnections(&connections))) return;
    CONNECTDATA data;
    while (connections->Next(1, &data, nullptr) == S_OK) {
      IPropertyNotifySink* sink = nullptr;
      if (SUCCEEDED(data.pUnk->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&sink)))) {
        sink->OnChanged(id);
        sink->Release();
      }
      // Next hands over a reference with each connection, released whether or not the sink
      // interface was found.
      data.pUnk->Release();
    }
    connections->Release();
  }

  // The automation face: each property through its IFont member.
  BSTR NameValue() {
    BSTR name = nullptr;
    get_Name(&name);
    return name;
  }
  // Setters that can refuse a value go through Check; the flag and charset setters accept whatever
  // they get and need none.
  void SetNameValue(BSTR name) { Check(put_Name(name)); }
  CY SizeValue() {
    CY size{};
    get_Size(&size);
    return size;
  }
  void SetSizeValue(CY size) { Check(put_Size(size)); }
  BOOL BoldValue() { return ReadFlag(&FontObject::get_Bold); }
  void SetBoldValue(BOOL value) { put_Bold(value); }
  BOOL ItalicValue() { return ReadFlag(&FontObject::get_Italic); }
  void SetItalicValue(BOOL value) { put_Italic(value); }
  BOOL UnderlineValue() { return ReadFlag(&FontObject::get_Underline); }
  void SetUnderlineValue(BOOL value) { put_Underline(value); }
  BOOL StrikethroughValue() { return ReadFlag(&FontObject::get_Strikethrough); }
  void SetStrikethroughValue(BOOL value) { put_Strikethrough(value); }
  SHORT WeightValue() {
    SHORT weight = 0;
    get_Weight(&weight);
    return weight;
  }
  void SetWeightValue(SHORT weight) { Check(put_Weight(weight)); }
  SHORT CharsetValue() {
    SHORT charset = 0;
    get_Charset(&charset);
    return charset;
  }
  void SetCharsetValue(SHORT charset) { put_Charset(charset); }

  BOOL ReadFlag(HRESULT (FontObject::*get)(BOOL*)) {
    BOOL value = FALSE;
    (this->*get)(&value);
    return value;
  }
  // Turns a failed HRESULT into the exception that carries an error out of a dispatch method, as
  // these methods return no HRESULT.
  static void Check(HRESULT hr) {
    if (FAILED(hr)) throw korvane::ole::DispatchError{hr, 0, "Font", "The value is not valid for the property."};
  }

  static const DispatchTable& Table() {
    // A property has two rows under one id, told apart by the get or put flag. The types in a row
    // must match the signature of the method it names. Name has id 0, the automation default
    // property.
    static const DispatchMember kMembers[] = {
        {DISPID_FONT_NAME, "Name", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&FontObject::NameValue>::Call},
        {DISPID_FONT_NAME, "Name", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BSTR, &DispatchCall<&FontObject::SetNameValue>::Call},
        {DISPID_FONT_SIZE, "Size", DISPATCH_PROPERTYGET, VT_CY, VTS_NONE, &DispatchCall<&FontObject::SizeValue>::Call},
        {DISPID_FONT_SIZE, "Size", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_CY, &DispatchCall<&FontObject::SetSizeValue>::Call},
        {DISPID_FONT_BOLD, "Bold", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE, &DispatchCall<&FontObject::BoldValue>::Call},
        {DISPID_FONT_BOLD, "Bold", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL, &DispatchCall<&FontObject::SetBoldValue>::Call},
        {DISPID_FONT_ITALIC, "Italic", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&FontObject::ItalicValue>::Call},
        {DISPID_FONT_ITALIC, "Italic", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&FontObject::SetItalicValue>::Call},
        {DISPID_FONT_UNDER, "Underline", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&FontObject::UnderlineValue>::Call},
        {DISPID_FONT_UNDER, "Underline", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&FontObject::SetUnderlineValue>::Call},
        {DISPID_FONT_STRIKE, "Strikethrough", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE,
         &DispatchCall<&FontObject::StrikethroughValue>::Call},
        {DISPID_FONT_STRIKE, "Strikethrough", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL,
         &DispatchCall<&FontObject::SetStrikethroughValue>::Call},
        {DISPID_FONT_WEIGHT, "Weight", DISPATCH_PROPERTYGET, VT_I2, VTS_NONE,
         &DispatchCall<&FontObject::WeightValue>::Call},
        {DISPID_FONT_WEIGHT, "Weight", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I2,
         &DispatchCall<&FontObject::SetWeightValue>::Call},
        {DISPID_FONT_CHARSET, "Charset", DISPATCH_PROPERTYGET, VT_I2, VTS_NONE,
         &DispatchCall<&FontObject::CharsetValue>::Call},
        {DISPID_FONT_CHARSET, "Charset", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_I2,
         &DispatchCall<&FontObject::SetCharsetValue>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  // Not recursive: code that holds it must not call another member that takes it.
  std::mutex m_mutex;
  FontState m_state;
  LONG m_cyLogical = 96;
  LONG m_cyHimetric = 2540;
  HFONT m_font = nullptr;
  // Starts at one, the creator's reference.
  std::atomic<ULONG> m_refs{1};
  // Declared before the container, which is constructed with its address; members are initialised
  // in declaration order.
  korvane::ole::ConnectionPoint m_notify;
  korvane::ole::ConnectionPointContainer m_container;
};

}  // namespace

HRESULT OleCreateFontIndirect(LPFONTDESC lpFontDesc, REFIID riid, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  FontState state;
  if (lpFontDesc != nullptr) {
    if (lpFontDesc->cySize.int64 < 0) return E_INVALIDARG;
    // A null name keeps the default face, while the other fields are still taken from the
    // description.
    if (lpFontDesc->lpstrName != nullptr) state.name = korvane::Utf16ToUtf8(std::u16string_view(lpFontDesc->lpstrName));
    state.size = lpFontDesc->cySize.int64;
    state.weight = lpFontDesc->sWeight;
    state.charset = lpFontDesc->sCharset;
    state.italic = lpFontDesc->fItalic != FALSE;
    state.underline = lpFontDesc->fUnderline != FALSE;
    state.strikethrough = lpFontDesc->fStrikethrough != FALSE;
  }
  auto* font = new FontObject(state);
  const HRESULT hr = font->QueryInterface(riid, lplpvObj);
  // Gives up the creator's reference. When the query succeeded the count goes from 2 to 1, the
  // caller's; when it failed it goes from 1 to 0 and the font deletes itself, leaving the caller a
  // null pointer.
  static_cast<IFont*>(font)->Release();
  return hr;
}
