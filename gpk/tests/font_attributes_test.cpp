/*
 * Checks how fonts are listed, looked up, turned into GDI logical font records and set through
 * numbered properties. The registry tests compare the font table with what GDI enumerates for the
 * display, and measure text to see which family a face resolves to, so they depend on the fonts of
 * the machine they run on. The attribute tests need no installed face: they write through
 * SetPropertyEx with a context that collects messages, then read back both the attribute and the
 * messages. Message texts are compared exactly, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/font.h"
#include "gpk/objects/font_obj.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/font_name_field.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "platform/gdi/gdi.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using Texts = std::vector<std::string>;

// Turns a failed lookup into "(none)", so a table row can expect a miss with the same string
// comparison as a hit.
std::string DisplayName(const KcFont* font) {
  return font != nullptr ? std::string(font->GetFontDisplayName()) : std::string("(none)");
}

// GDI calls this for each enumerated font, with the address of the caller's set travelling in the
// LPARAM. The nonzero result keeps the enumeration going; zero would end it after the first face.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM faces) {
  reinterpret_cast<std::set<std::string>*>(faces)->insert(font->lfFaceName);
  return 1;
}

// The faces the display enumerates.
std::set<std::string> DisplayFaces() {
  std::set<std::string> faces;
  // An information context is enough here, since fonts are only enumerated and nothing is drawn.
  const HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  // A null family name asks for one font of each family instead of the styles of a single one.
  EnumFontFamiliesA(display, nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces));
  DeleteDC(display);
  return faces;
}

// The width of a text drawn with the record at a height of 40 pixels.
int TextWidth(LOGFONTA record) {
  // The record is passed by value, so the caller's copy keeps its height. A negative height asks
  // GDI to match the character height rather than the cell height, which puts the compared faces
  // on the same footing.
  record.lfHeight = -40;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font = CreateFontIndirectA(&record);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  // 24 is the length of the literal and must change with it.
  GetTextExtentPoint32A(dc, "Graphic scenes over data", 24, &size);
  // The font has to leave the context before it is deleted, because GDI objects must not be
  // deleted while selected.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return size.cx;
}

// Starts from an empty face, so that a "Tahoma" in the record must come from GetLogFont's fallback
// and not from the face a default font starts with. A failed GetLogFont is reported but still
// returns the record.
LOGFONTA RecordOf(const char* face) {
  KcFontObj font(KcFontObj::InitEmptyFace);
  font.SetFaceName(face);
  LOGFONTA record{};
  EXPECT_TRUE(font.GetLogFont(&record)) << face;
  return record;
}

TEST(FontRegistry, ListsTheInstalledFamiliesAndTheirScripts) {
  const CStringArray& names = *KcFont::GetFontNames();
  std::set<std::string> listed;
  for (int i = 0; i < names.GetSize(); ++i) listed.insert(std::string(names[i]));
  for (const std::string& face : DisplayFaces()) {
    EXPECT_TRUE(listed.count(face)) << face;
    EXPECT_TRUE(listed.count(face + " (Western)")) << face;
  }
  EXPECT_TRUE(listed.count("DejaVu Sans"));
  EXPECT_TRUE(listed.count("Tahoma"));  // named by the system, drawn through the face map
  // The plain name and the name with a script are separate entries in the table, just as they are
  // in the list of names.
  EXPECT_EQ(KcFont::GetFontTable()->GetCount(), names.GetSize());
  // The order ignores case, and neighbours that differ only in case are allowed. Each name is
  // compared with the one before it, hence the start at 1.
  for (int i = 1; i < names.GetSize(); ++i)
    EXPECT_LE(names[i - 1].CompareNoCase(names[i]), 0) << names[i - 1] << " / " << names[i];
  // The installed names are what the font name field accepts.
  EXPECT_TRUE(KcSFFontName::IsFontName("dejavu sans"));
  EXPECT_TRUE(KcSFFontName::IsFontName("DejaVu Sans (Western)"));
  EXPECT_FALSE(KcSFFontName::IsFontName("No Such Face"));
}

// A lookup ignores case, outer blanks and tabs, and one pair of matching quotes together with
// blanks just inside them. Quotes that do not match are not removed: "DejaVu Sans opened with a
// double quote and closed with a single one finds nothing, and neither does a lone quote.
TEST(FontRegistry, FindsFacesWrittenInManyWays) {
  const struct {
    const char* text;
    const char* found;  // display name, or "(none)"
  } cases[] = {
      {"DejaVu Sans", "DejaVu Sans"},
      {"dejavu SANS", "DejaVu Sans"},
      {"  DejaVu Sans\t", "DejaVu Sans"},
      {"\"DejaVu Sans\"", "DejaVu Sans"},
      {"'tahoma'", "Tahoma"},
      {"\" Tahoma \"", "Tahoma"},
      {"DejaVu Sans (Western)", "DejaVu Sans (Western)"},
      {"\"DejaVu Sans'", "(none)"},
      {"\"", "(none)"},
      {"", "(none)"},
      {"No Such Face", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayName(KcFont::FindFont(c.text)), c.found) << c.text;

  // The script belongs to the display name only. The font name and the record carry the bare face,
  // which is the name GDI knows.
  const KcFont* scripted = KcFont::FindFont("DejaVu Sans (Western)");
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(std::string(scripted->GetFontName()), "DejaVu Sans");
  LOGFONTA record{};
  scripted->GetLogFont(&record);
  EXPECT_EQ(record.lfHeight, 100);
  // A width of zero lets GDI choose the width that suits the height.
  EXPECT_EQ(record.lfWidth, 0);
  EXPECT_STREQ(record.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(DisplayName(KcFont::GetDefaultSansSerifFont()), "Tahoma");
  EXPECT_EQ(std::string(KcFont::GetDefaultSansSerifFaceName()), "Tahoma");
}

TEST(FontRegistry, FacesTheMachineLacksResolveThroughTheFaceMap) {
  // Faces the system names are listed and drawn with the family that stands
  // in for them.
  EXPECT_EQ(TextWidth(RecordOf("Tahoma")), TextWidth(RecordOf("DejaVu Sans")));
  // Equal widths show that the same family is drawn, while the record still says "Courier New"
  // below. The replacement therefore happens after the record is built, not inside it.
  EXPECT_EQ(TextWidth(RecordOf("Courier New")), TextWidth(RecordOf("DejaVu Sans Mono")));
  // Without this difference the two equalities above would prove nothing, as any pair of faces
  // might measure the same.
  EXPECT_NE(TextWidth(RecordOf("DejaVu Sans")), TextWidth(RecordOf("DejaVu Sans Mono")));
  EXPECT_STREQ(RecordOf("Courier New").lfFaceName, "Courier New");
  // A face nobody lists takes the default sans-serif font's record.
  EXPECT_STREQ(RecordOf("No Such Face").lfFaceName, "Tahoma");
}

TEST(FontAttributes, LogicalFontRecords) {
  KcFontObj font;
  EXPECT_EQ(std::string(font.GetFaceName()), "Tahoma");
  font.SetBold(true);
  font.SetUnderline(true);
  // The bold flag decides the record's weight, not this value: with 900 set, the record gets 700
  // while bold is on and 400 once it is off.
  font.SetWeight(900);
  LOGFONTA record{};
  ASSERT_TRUE(font.GetLogFont(&record));
  EXPECT_EQ(record.lfWeight, 700);
  EXPECT_EQ(record.lfHeight, 100);
  EXPECT_EQ(record.lfWidth, 0);
  EXPECT_EQ(record.lfItalic, 0);
  EXPECT_EQ(record.lfUnderline, 1);
  EXPECT_EQ(record.lfStrikeOut, 0);
  font.SetBold(false);
  font.SetItalic(true);
  font.SetStrikeOut(true);
  ASSERT_TRUE(font.GetLogFont(&record));
  EXPECT_EQ(record.lfWeight, 400);
  EXPECT_EQ(record.lfItalic, 1);
  EXPECT_EQ(record.lfStrikeOut, 1);
  // A null record is answered with false.
  EXPECT_FALSE(font.GetLogFont(nullptr));
  EXPECT_TRUE(KcFontObj(KcFontObj::InitEmptyFace).GetFaceName().IsEmpty());
}

// One expected description. The default is held as text, so numbers, flags and colours are
// compared in their string form, such as "10", "False" or "Black".
struct PublishedProperty {
  LONG dispId;
  const char* name;
  KeFieldType type;
  const char* defaultText;
};

// Compares the published list with the table row by row, so the rows must stand in publishing
// order, which is not always the order of the ids. A failed ASSERT leaves only this helper, and
// the calling test goes on.
void ExpectPublished(KcPropertyTarget& target, const std::vector<PublishedProperty>& expected) {
  KcPropertyInfoDLP list;
  ASSERT_TRUE(target.GetPropertyInfo(&list));
  // Checked before the walk, so that GetNext is never called past the end of the list.
  ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(expected.size()));
  POSITION position = list.GetHeadPosition();
  for (const PublishedProperty& property : expected) {
    // GetNext also advances the position, so it must run exactly once for each row.
    const KcPropertyInfo* info = list.GetNext(position);
    EXPECT_EQ(info->GetDispId(), property.dispId) << property.name;
    EXPECT_EQ(std::string(info->GetName()), property.name);
    EXPECT_EQ(info->GetFieldType(), property.type) << property.name;
    CString text;
    ASSERT_NE(info->GetDefaultValue(), nullptr);
    EXPECT_TRUE(info->GetDefaultValue()->GetValue(text)) << property.name;
    EXPECT_EQ(std::string(text), property.defaultText) << property.name;
  }
}

TEST(FontAttributes, PublishedPropertiesAndTheirDefaults) {
  KcFontObj font;
  ExpectPublished(font, {{0, "FontName", SFFontName, "Tahoma"},
                         {2, "Size", SFFloat, "10"},
                         {3, "Bold", SFBool, "False"},
                         {4, "Italic", SFBool, "False"},
                         {5, "Underline", SFBool, "False"},
                         {6, "StrikeOut", SFBool, "False"},
                         {16, "Color", SFColor, "Black"},
                         {17, "FixedSize", SFBool, "False"}});
  // The text font gives the shared attributes other ids and adds Shadow, published before
  // StrikeOut although its id 13 is the higher one.
  KcTextFontObj text;
  ExpectPublished(text, {{4, "FontName", SFFontName, "Tahoma"},
                         {5, "Size", SFFloat, "10"},
                         {6, "Bold", SFBool, "False"},
                         {7, "Italic", SFBool, "False"},
                         {11, "Underline", SFBool, "False"},
                         {13, "Shadow", SFBool, "False"},
                         {12, "StrikeOut", SFBool, "False"},
                         {8, "Color", SFColor, "Black"},
                         {9, "FixedSize", SFBool, "False"}});
  // A font's descriptions carry its current values.
  font.SetSize(24);
  font.SetFaceName("DejaVu Serif");
  KcPropertyInfoDLP list;
  font.GetPropertyInfo(&list);
  CString value;
  // FindInfo takes an id, not a position: 2 is Size, the second entry of the list.
  list.FindInfo(2)->GetDefaultValue()->GetValue(value);
  EXPECT_EQ(std::string(value), "24");
  list.FindInfo(0)->GetDefaultValue()->GetValue(value);
  EXPECT_EQ(std::string(value), "DejaVu Serif");
  // Starts at a value that is no id, so a lookup that writes nothing is noticed. The name is
  // matched without regard to case.
  LONG dispId = -1;
  EXPECT_TRUE(KcTextFontObj::GetClassInfoStatic()->GetPropertyDispId("strikeout", &dispId));
  EXPECT_EQ(dispId, 12);
}

// Sets one property on a target named "Label.Font"; messages append the property's name to it, as
// in Label.Font.Size. The callback fills the variant, so a test decides whether a number, a text
// or a flag is passed.
bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, "Label.Font", dispId, value);
}

// An out-of-range size is corrected and still reported as a success. -5 is stored as 0, but
// setting 0 itself leaves the size at 10, and 40000 becomes 32767. All three messages arrive in
// the error list, even the one worded as a warning.
TEST(FontAttributes, SizeSettingsAreClipped) {
  const struct {
    double value;
    double stored;
    Texts errors;
    Texts warnings;
  } cases[] = {
      {12.5, 12.5, {}, {}},
      {-5, 0, {"Warning: Clipping negative value for property 'Label.Font.Size' to 0"}, {}},
      {0, 10, {"Error: Cannot set Label.Font.Size to 0"}, {}},
      {40000,
       32767,
       {"Error: Cannot set Label.Font.Size to 40000.000000.  Value must be less than or equal "
        "to 32767"},
       {}},
  };
  for (const auto& c : cases) {
    // A fresh font and context for each case: the 10 expected after setting 0 is the initial size,
    // and no message carries over from the case before.
    KcFontObj font;
    CollectingContext context;
    EXPECT_TRUE(Set(font, &context, 2, [&](KcFieldVariant& v) { v.SetFloat(c.value); }));
    EXPECT_EQ(font.GetSize(), c.stored) << c.value;
    EXPECT_EQ(context.errors, c.errors);
    EXPECT_EQ(context.warnings, c.warnings);
  }
}

// The device size is the point size times the vertical scale, truncated and then held between 2
// and 3932. With a scale of 2.5, 0.5 points give 1.25 and are raised to 2, while 2000 points give
// 5000 and are cut to 3932. The bounds hold for fixed sizes too.
TEST(FontAttributes, DeviceSizeFollowsTheVerticalScaleWithinItsBounds) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  // The two scales differ on purpose of the check: using the horizontal one would turn 10 points
  // into 30 instead of 25.
  canvas->set_transforms(3.0, 2.5);
  const struct {
    double points;
    bool fixedSize;
    bool withCanvas;
    int device;
  } cases[] = {
      {10, false, true, 25},     {10.3, false, true, 25},  // 25.75 truncated
      {10, true, true, 10},      {10.9, false, false, 10},  // fixed or no canvas: unscaled
      {0.5, false, true, 2},     {0, false, true, 2},        // the least size
      {2000, false, true, 3932}, {32767, true, true, 3932},  // the greatest size
      {-5, false, true, 2},
  };
  for (const auto& c : cases) {
    KcFontObj font;
    font.SetSize(c.points);
    font.SetFixedSize(c.fixedSize);
    EXPECT_EQ(font.GetSizeDP(c.withCanvas ? canvas : nullptr), c.device)
        << c.points << " fixed " << c.fixedSize;
  }
  // The canvas is given up with Release, not delete. No check above leaves the test early, so this
  // line is reached.
  canvas->Release();
}

// Each row pairs the id of one attribute in the plain font with its id in the text font. Some
// values are given as text to cover conversion, such as "18" for a size, and a face that is not
// installed is stored as written.
TEST(FontAttributes, PropertiesOfBothNumberingsReachTheSameAttributes) {
  const struct {
    LONG fontId;
    LONG textId;
    std::function<void(KcFieldVariant&)> set;
    std::function<bool(const KcFontObj&)> check;
  } cases[] = {
      {0, 4, [](KcFieldVariant& v) { v.SetString("Not Installed Here"); },
       [](const KcFontObj& f) { return f.GetFaceName() == "Not Installed Here"; }},
      {2, 5, [](KcFieldVariant& v) { v.SetString("18"); },
       [](const KcFontObj& f) { return f.GetSize() == 18.0; }},
      {3, 6, [](KcFieldVariant& v) { v.SetBoolean(true); },
       [](const KcFontObj& f) { return f.GetBold(); }},
      {4, 7, [](KcFieldVariant& v) { v.SetString("true"); },
       [](const KcFontObj& f) { return f.GetItalic(); }},
      {5, 11, [](KcFieldVariant& v) { v.SetBoolean(true); },
       [](const KcFontObj& f) { return f.GetUnderline(); }},
      {6, 12, [](KcFieldVariant& v) { v.SetBoolean(true); },
       [](const KcFontObj& f) { return f.GetStrikeOut(); }},
      {16, 8, [](KcFieldVariant& v) { v.SetString("Blue"); },
       [](const KcFontObj& f) { return f.GetColor() == RGB(0, 0, 255); }},
      {17, 9, [](KcFieldVariant& v) { v.SetBoolean(true); },
       [](const KcFontObj& f) { return f.GetFixedSize(); }},
  };
  for (const auto& c : cases) {
    CollectingContext context;
    KcFontObj font;
    KcTextFontObj text;
    EXPECT_TRUE(Set(font, &context, c.fontId, c.set)) << c.fontId;
    EXPECT_TRUE(Set(text, &context, c.textId, c.set)) << c.textId;
    EXPECT_TRUE(c.check(font)) << c.fontId;
    // The check takes a KcFontObj, so the text font is examined through its base class: both
    // numberings must end in the same inherited attributes.
    EXPECT_TRUE(c.check(text)) << c.textId;
    KcFieldVariant fromFont;
    KcFieldVariant fromText;
    ASSERT_TRUE(font.GetProperty(c.fontId, fromFont));
    ASSERT_TRUE(text.GetProperty(c.textId, fromText));
    CString a;
    CString b;
    // The values are compared as text, which works for every type in the table.
    fromFont.GetString(a);
    fromText.GetString(b);
    EXPECT_TRUE(a == b) << c.fontId;
    EXPECT_TRUE(context.errors.empty());
  }
  // Shadow has no counterpart in the plain font, so it is tested apart from the table.
  KcTextFontObj text;
  CollectingContext context;
  EXPECT_TRUE(Set(text, &context, 13, [](KcFieldVariant& v) { v.SetBoolean(true); }));
  EXPECT_TRUE(text.GetShadow());
  KcFieldVariant shadow;
  ASSERT_TRUE(text.GetProperty(13, shadow));
  bool flag = false;
  EXPECT_TRUE(shadow.GetBoolean(flag) && flag);
  // Copying must also carry the attribute that the text font adds to its base.
  const KcTextFontObj copy(text);
  EXPECT_TRUE(copy.GetShadow());
}

TEST(FontAttributes, BadSettingsAreReportedAndRefused) {
  KcFontObj font;
  KcTextFontObj text;
  // One context gathers the messages of all six calls, so the expected texts below must keep the
  // order of the calls.
  CollectingContext context;
  EXPECT_FALSE(Set(font, &context, 2, [](KcFieldVariant& v) { v.SetString("large"); }));
  EXPECT_FALSE(Set(font, &context, 3, [](KcFieldVariant& v) { v.SetString("maybe"); }));
  EXPECT_FALSE(Set(font, &context, 16, [](KcFieldVariant& v) { v.SetString("Mauve"); }));
  // 13 is Shadow, which only the text font has. In the same way, 0 names the face in the plain
  // font but nothing in the text font, which uses 4. An unknown id is reported by number, a value
  // that cannot be converted by the property's name.
  EXPECT_FALSE(Set(font, &context, 13, [](KcFieldVariant& v) { v.SetBoolean(true); }));
  EXPECT_FALSE(Set(text, &context, 13, [](KcFieldVariant& v) { v.SetString("maybe"); }));
  EXPECT_FALSE(Set(text, &context, 0, [](KcFieldVariant& v) { v.SetString("Tahoma"); }));
  EXPECT_EQ(context.errors,
            (Texts{"Error: Cannot set the value of identifier 'Label.Font.Size' (large) to "
                   "Number: incompatible data type",
                   "Error: Cannot set the value of identifier 'Label.Font.Bold' (maybe) to "
                   "Boolean: incompatible data type",
                   "Error: Cannot set the value of identifier 'Label.Font.Color' (Mauve) to "
                   "Color: incompatible data type",
                   "Error: Cannot set property 13 for identifer 'Label.Font': unknown property",
                   "Error: Cannot set the value of identifier 'Label.Font.Shadow' (maybe) to "
                   "Boolean: incompatible data type",
                   "Error: Cannot set property 0 for identifer 'Label.Font': unknown property"}));
  KcFieldVariant value;
  // Reading an unknown id fails just as writing it does.
  EXPECT_FALSE(font.GetProperty(13, value));
  EXPECT_FALSE(text.GetProperty(0, value));
}

}  // namespace
