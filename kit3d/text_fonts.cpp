/*
 * Creates OLE font objects for the texts of a control and carries changes made through them back
 * into the control's model. TextFonts::FontOf finds a text, reuses or creates the font object for
 * its path, and returns it as an IFontDisp. Each font object is paired with a FontLink, which
 * subscribes to its property notifications; on a change it reads the font, updates the model,
 * records the change if a transcript is being taken, and then tells the owner. The links point
 * back to the owner without owning it, so they have to be dropped before it goes away.
 */
#include "kit3d/text_fonts.h"

#include <atomic>
#include <utility>

#include "kit3d/test_hooks.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/font.h"

namespace korvane::kit3d {

namespace {

// Reads the changed member back from the font for the transcript, so the text shows what the font
// object now holds. The default branch handles the yes/no members.
std::string FontValueText(IFont* font, DISPID id) {
  switch (id) {
    case DISPID_FONT_NAME: {
      BSTR name = nullptr;
      font->get_Name(&name);
      std::string text = korvane::ole::Utf8FromBstr(name);
      // get_Name hands over a BSTR that the caller must free. SysFreeString accepts null, so a
      // failed read needs no branch of its own.
      SysFreeString(name);
      return DescribeValue(text);
    }
    case DISPID_FONT_SIZE: {
      CY size{};
      font->get_Size(&size);
      return DescribeValue(static_cast<long long>(size.int64));
    }
    case DISPID_FONT_WEIGHT:
    case DISPID_FONT_CHARSET: {
      SHORT value = 0;
      if (id == DISPID_FONT_WEIGHT) font->get_Weight(&value);
      else font->get_Charset(&value);
      return DescribeValue(value);
    }
    default: {
      BOOL value = FALSE;
      if (id == DISPID_FONT_BOLD) font->get_Bold(&value);
      else if (id == DISPID_FONT_ITALIC) font->get_Italic(&value);
      else if (id == DISPID_FONT_UNDER) font->get_Underline(&value);
      else font->get_Strikethrough(&value);
      return DescribeValue(value != FALSE);
    }
  }
}

const char* FontMemberName(DISPID id) {
  switch (id) {
    case DISPID_FONT_NAME: return "Name";
    case DISPID_FONT_SIZE: return "Size";
    case DISPID_FONT_BOLD: return "Bold";
    case DISPID_FONT_ITALIC: return "Italic";
    case DISPID_FONT_UNDER: return "Underline";
    case DISPID_FONT_STRIKE: return "Strikethrough";
    case DISPID_FONT_WEIGHT: return "Weight";
    default: return "Charset";
  }
}

// The font object's state as the model keeps it.
FontState ReadFont(IFont* font) {
  // Weight isn't copied; the model learns of it through the bold flag, and FontOf turns that flag
  // back into FW_BOLD or FW_NORMAL.
  FontState state;
  BSTR name = nullptr;
  font->get_Name(&name);
  state.name = korvane::ole::Utf8FromBstr(name);
  SysFreeString(name);
  CY size{};
  font->get_Size(&size);
  state.size = size.int64;
  BOOL flag = FALSE;
  font->get_Bold(&flag);
  state.bold = flag != FALSE;
  font->get_Italic(&flag);
  state.italic = flag != FALSE;
  font->get_Underline(&flag);
  state.underline = flag != FALSE;
  font->get_Strikethrough(&flag);
  state.strikethrough = flag != FALSE;
  font->get_Charset(&state.charset);
  return state;
}

}  // namespace

// The font object handed out for one text, and the sink that hears its
// changes and puts them into the model.
class FontLink final : public IPropertyNotifySink {
 public:
  // Takes over the caller's reference to the font, with no AddRef, and Drop gives it back. Advise
  // makes the connection point hold a reference to this sink, so the link and the font keep each
  // other alive until Drop. If the font offers no such connection point, the link still holds the
  // font but hears no changes.
  FontLink(PartOwner* control, std::string path, Finder<TextStyle> find, IFont* font)
      : m_control(control), m_path(std::move(path)), m_find(std::move(find)), m_font(font) {
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(font->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
      if (SUCCEEDED(container->FindConnectionPoint(IID_IPropertyNotifySink, &m_point)))
        m_point->Advise(static_cast<IPropertyNotifySink*>(this), &m_cookie);
      container->Release();
    }
  }
  // Stops hearing the font and lets it go.
  void Drop() {
    if (m_point != nullptr) {
      m_point->Unadvise(m_cookie);
      m_point->Release();
      m_point = nullptr;
    }
    if (m_font != nullptr) std::exchange(m_font, nullptr)->Release();
    Release();
  }
  IFont* Font() const { return m_font; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink)) {
      *ppv = static_cast<IPropertyNotifySink*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }
  HRESULT OnChanged(DISPID id) override {
    // The font is null once Drop has let it go, so a late notification does nothing.
    if (m_font == nullptr) return S_OK;
    TextStyle* text = m_find(m_control->Model(), true);
    if (text == nullptr) return S_OK;
    // The whole font is read, not just the member named by id, because members can move together,
    // as weight and bold do. The model is up to date before Changed tells the owner.
    text->font = ReadFont(m_font);
    // The strings are built only while recording. For the path "TextFont" and a size change, the
    // entry starts with "TextFont.Size = ".
    if (TestHooks::Recording())
      TestHooks::Record(m_path + "." + FontMemberName(id) + " = " + FontValueText(m_font, id));
    m_control->Changed();
    return S_OK;
  }
  // S_OK lets the change go ahead; a sink would refuse it with S_FALSE.
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }

 private:
  ~FontLink() = default;

  // Starts at one, the reference that the map in TextFonts holds and that Drop releases.
  std::atomic<ULONG> m_refs{1};
  PartOwner* m_control;
  std::string m_path;
  Finder<TextStyle> m_find;
  IFont* m_font;
  IConnectionPoint* m_point = nullptr;
  DWORD m_cookie = 0;
};

// A change made through the font object reaches the model by OnChanged, so the two stay equal and
// the same object is handed out again. They differ when the model's font was changed in some other
// way, and then a new object is made. If the text can't be found the result is kPartGone, with
// *font null.
HRESULT TextFonts::FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font) {
  if (font == nullptr) return E_POINTER;
  *font = nullptr;
  TextStyle* text = find(m_owner->Model(), false);
  if (text == nullptr) return kPartGone;
  auto found = m_fonts.find(path);
  // A font object that no longer shows the text's font (the text was
  // replaced meanwhile) is let go.
  if (found != m_fonts.end() && ReadFont(found->second->Font()) != text->font) {
    found->second->Drop();
    m_fonts.erase(found);
    found = m_fonts.end();
  }
  if (found == m_fonts.end()) {
    // lpstrName points into this string, so it must stay alive until OleCreateFontIndirect
    // returns.
    std::u16string name = Utf8ToUtf16(text->font.name);
    FONTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.lpstrName = name.data();
    description.cySize.int64 = text->font.size;
    description.sWeight = text->font.bold ? FW_BOLD : FW_NORMAL;
    description.sCharset = text->font.charset;
    description.fItalic = text->font.italic;
    description.fUnderline = text->font.underline;
    description.fStrikethrough = text->font.strikethrough;
    IFont* made = nullptr;
    const HRESULT hr = OleCreateFontIndirect(&description, IID_IFont, reinterpret_cast<void**>(&made));
    // A failure leaves the map without an entry for the path, so the next call tries again.
    if (FAILED(hr)) return hr;
    found = m_fonts.emplace(path, new FontLink(m_owner, path, find, made)).first;
  }
  // QueryInterface gives the caller a reference of its own, apart from the one the link holds.
  return found->second->Font()->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(font));
}

// The pointers in the map are stale as soon as their links are dropped, hence the clear straight
// after. The object can be used again: the next FontOf makes new fonts.
void TextFonts::Drop() {
  for (auto& [path, link] : m_fonts) link->Drop();
  m_fonts.clear();
}

}  // namespace korvane::kit3d
