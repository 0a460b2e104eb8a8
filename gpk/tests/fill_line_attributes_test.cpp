/*
 * Exercises the line and fill attribute objects through their published descriptions, their direct
 * setters and SetPropertyEx. Ids, names, field types and default texts are compared literally, so
 * renumbering or renaming a property fails here. Values set as properties travel in a
 * KcFieldVariant and are converted, clipped or refused, while a CollectingContext gathers the
 * messages for comparison. The font object takes part only where groups are built from attribute
 * objects. The tests of image paths work in a temporary world folder, because file paths are
 * checked against the folder set on the context.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using Texts = std::vector<std::string>;

// One expected description. The default is given in the text form of its field, so colours and
// enumerations appear as names, such as Black or Solid, and numbers as digits.
struct PublishedProperty {
  LONG dispId;
  const char* name;
  KeFieldType type;
  VARTYPE varType;
  const char* defaultText;
};

// The class publishes exactly these descriptions, in this order, with these
// defaults (as their fields write them).
void ExpectPublished(KcPropertyTarget& target, const std::vector<PublishedProperty>& expected) {
  KcPropertyInfoDLP list;
  ASSERT_TRUE(target.GetPropertyInfo(&list));
  // The count is checked before the walk so that GetNext is not called past the end of a shorter
  // list. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(expected.size()));
  POSITION position = list.GetHeadPosition();
  for (const PublishedProperty& property : expected) {
    const KcPropertyInfo* info = list.GetNext(position);
    EXPECT_EQ(info->GetDispId(), property.dispId) << property.name;
    EXPECT_EQ(std::string(info->GetName()), property.name);
    EXPECT_EQ(info->GetFieldType(), property.type) << property.name;
    EXPECT_EQ(info->GetVarType(), property.varType) << property.name;
    ASSERT_NE(info->GetDefaultValue(), nullptr) << property.name;
    CString text;
    EXPECT_TRUE(info->GetDefaultValue()->GetValue(text)) << property.name;
    EXPECT_EQ(std::string(text), property.defaultText) << property.name;
  }
}

// Fills a fresh variant through the callback and sends it under the fixed owner path Shape.Style.
// Messages join that path with the property name, as in Shape.Style.Width.
bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, "Shape.Style", dispId, value);
}

TEST(LineAttributes, DefaultPenAndItsPublishedProperties) {
  KcPenObj pen;
  EXPECT_EQ(pen.GetLineColor(), RGB(0, 0, 0));
  EXPECT_EQ(pen.GetLineWidth(), 0.0);
  EXPECT_EQ(pen.GetLineType(), LineSolid);
  // The order is part of the check and does not follow the ids: Type, with 102, comes before 100
  // and 101.
  ExpectPublished(pen, {{102, "Type", SFLineTypeEnum, VT_I4, "Solid"},
                        {100, "Color", SFColor, VT_I4, "Black"},
                        {101, "Width", SFFloat, VT_R8, "0"}});
  // The descriptions carry the pen's current values.
  pen.SetLineType(LineDashDot);
  pen.SetLineWidth(2.5);
  // The list is requested after the setters have run, so DashDot and 2.5 appear in it as defaults.
  // A fill behaves differently, as its own test below shows.
  KcPropertyInfoDLP list;
  pen.GetPropertyInfo(&list);
  CString text;
  list.FindInfo(102)->GetDefaultValue()->GetValue(text);
  EXPECT_EQ(std::string(text), "DashDot");
  list.FindInfo(101)->GetDefaultValue()->GetValue(text);
  EXPECT_EQ(std::string(text), "2.5");
  // The class information finds the names in any letter case.
  LONG dispId = 0;
  EXPECT_TRUE(KcPenObj::GetClassInfoStatic()->GetPropertyDispId("wIDTH", &dispId));
  EXPECT_EQ(dispId, 101);
}

TEST(LineAttributes, SettersKeepTheInvariants) {
  // The constructor turns the negative width into 0, whereas SetLineWidth further down ignores a
  // negative width and keeps the 3 set before.
  KcPenObj pen(RGB(1, 2, 3), -4.0, LineDot);
  EXPECT_EQ(pen.GetLineWidth(), 0.0);
  // A refused type answers false and leaves the pen at LineDot.
  EXPECT_FALSE(pen.SetLineType(6));
  EXPECT_FALSE(pen.SetLineType(-1));
  EXPECT_EQ(pen.GetLineType(), LineDot);
  EXPECT_TRUE(pen.SetLineType(LineNull));
  // 0x1000000 needs a bit above the 24 that RGB fills, so it is not a plain colour. The setter
  // gives no answer; the refusal shows only in the unchanged colour.
  pen.SetLineColor(0x1000000);
  EXPECT_EQ(pen.GetLineColor(), RGB(1, 2, 3));
  pen.SetLineWidth(3.0);
  pen.SetLineWidth(-1.0);
  EXPECT_EQ(pen.GetLineWidth(), 3.0);
  // Equality includes the line type: the pens compared here and on the next line differ only in
  // LineNull and LineSolid.
  EXPECT_TRUE(KcPenObj(RGB(1, 2, 3), 3.0, LineNull) == pen);
  EXPECT_FALSE(KcPenObj(RGB(1, 2, 3), 3.0, LineSolid) == pen);
  KcPenObj copy(pen);
  EXPECT_TRUE(copy == pen);
}

TEST(LineAttributes, WidthSettingsAreClipped) {
  // Set as a property, a width out of range is not refused but clipped to the nearer end of 0 to
  // 8192: the call answers true and a warning is reported. So 10000 is stored as 8192 and -1 as 0,
  // while 8192 itself passes silently because the bounds belong to the range. The direct setter
  // differs, as it keeps the old width when given -1.
  const struct {
    double value;
    double stored;
    const char* warning;  // empty: none
  } cases[] = {
      {10000, 8192,
       "Warning: Value for property 'Shape.Style.Width' out of range: clipping 10000 to 8192 "
       "(value must be between 0 and 8192)"},
      {-1, 0,
       "Warning: Value for property 'Shape.Style.Width' out of range: clipping -1 to 0 "
       "(value must be between 0 and 8192)"},
      {8192, 8192, ""},
      {0.25, 0.25, ""},
  };
  for (const auto& c : cases) {
    // A new pen and context for each case keep the stored width and the messages of one case out
    // of the next.
    KcPenObj pen;
    CollectingContext context;
    EXPECT_TRUE(Set(pen, &context, 101, [&](KcFieldVariant& v) { v.SetFloat(c.value); }));
    EXPECT_EQ(pen.GetLineWidth(), c.stored);
    // The whole list is compared, so a second message for the same setting would fail as well.
    EXPECT_EQ(context.errors, std::string(c.warning).empty() ? Texts{} : Texts{c.warning});
  }
}

TEST(LineAttributes, BadSettingsAreReportedAndRefused) {
  KcPenObj pen(RGB(9, 9, 9), 1.0, LineDash);
  CollectingContext context;
  // Four refusals go to one context, so their messages pile up in call order. 6 is a number but no
  // line type, the two strings convert to neither a number nor a colour, and 7 is no property of a
  // pen. The comparison after them shows that the pen kept all its values.
  EXPECT_FALSE(Set(pen, &context, 102, [](KcFieldVariant& v) { v.SetInt(6); }));
  EXPECT_FALSE(Set(pen, &context, 101, [](KcFieldVariant& v) { v.SetString("wide"); }));
  EXPECT_FALSE(Set(pen, &context, 100, [](KcFieldVariant& v) { v.SetString("no colour"); }));
  EXPECT_FALSE(Set(pen, &context, 7, [](KcFieldVariant& v) { v.SetInt(1); }));
  EXPECT_EQ(context.errors,
            (Texts{"Error: Cannot set the value of identifier 'Shape.Style.Type' (6) to LineType: "
                   "incompatible data type",
                   "Error: Cannot set the value of identifier 'Shape.Style.Width' (wide) to "
                   "Number: incompatible data type",
                   "Error: Cannot set the value of identifier 'Shape.Style.Color' (no colour) to "
                   "Color: incompatible data type",
                   "Error: Cannot set property 7 for identifer 'Shape.Style': unknown property"}));
  EXPECT_TRUE(pen == KcPenObj(RGB(9, 9, 9), 1.0, LineDash));

  // A line type may also come as digits in a string: "4" becomes LineDashDotDot. Colours are
  // accepted by name in the same way.
  EXPECT_TRUE(Set(pen, &context, 102, [](KcFieldVariant& v) { v.SetString("4"); }));
  EXPECT_TRUE(Set(pen, &context, 100, [](KcFieldVariant& v) { v.SetString("Red"); }));
  EXPECT_EQ(pen.GetLineType(), LineDashDotDot);
  EXPECT_EQ(pen.GetLineColor(), RGB(255, 0, 0));
  KcFieldVariant value;
  EXPECT_FALSE(pen.GetProperty(7, value));
}

TEST(FillAttributes, DefaultFillAndItsPublishedProperties) {
  KcBrushObj fill;
  EXPECT_TRUE(fill.Filled());
  EXPECT_EQ(fill.GetFillType(), FillSolid);
  EXPECT_EQ(fill.GetForegroundColor(), RGB(192, 192, 192));
  EXPECT_EQ(fill.GetBackgroundColor(), RGB(255, 255, 255));
  EXPECT_EQ(fill.GetTransparency(), 0.0);
  EXPECT_EQ(fill.GetGradientType(), GradientHorizontal);
  EXPECT_EQ(fill.GetFillImage(), nullptr);
  EXPECT_EQ(fill.GetAnchorPoint(), AnchorCenter);
  EXPECT_EQ(fill.GetImageTileType(), TileNoRepeat);
  EXPECT_FALSE(fill.GradientFill());
  EXPECT_FALSE(fill.ImageFill());
  // The foreground colour has the id 1001 and not 101, an id that GetProperty refuses in a later
  // test. The enumerations are published as VT_I2 here, whereas the line type of a pen is VT_I4.
  ExpectPublished(fill, {{100, "Type", SFFillTypeEnum, VT_I2, "Solid"},
                         {1001, "ForegroundColor", SFColor, VT_I4, "Light Grey"},
                         {102, "BackgroundColor", SFColor, VT_I4, "White"},
                         {103, "Transparent", SFBool, VT_BOOL, "False"},
                         {104, "Filled", SFBool, VT_BOOL, "True"},
                         {105, "GradientType", SFEnum, VT_I2, "Horizontal"},
                         {106, "ImageAnchor", SFAnchorPointEnum, VT_I2, "Center"},
                         {107, "ImageTiling", SFEnum, VT_I2, "NoRepeat"},
                         {108, "Image", SFPath, VT_LPSTR, ""}});
  // The descriptions are the class's own: a changed fill does not change them.
  fill.SetFillType(FillCrossHatch);
  KcPropertyInfoDLP list;
  fill.GetPropertyInfo(&list);
  CString text;
  // Still Solid although the fill is now cross hatched. An owner that wants the current values
  // calls InitDefaultValues on the list, as the group test below does.
  list.FindInfo(100)->GetDefaultValue()->GetValue(text);
  EXPECT_EQ(std::string(text), "Solid");
}

TEST(FillAttributes, SettersRefuseValuesOutOfRange) {
  KcBrushObj fill;
  // Each entry gives the lowest and the highest accepted value, both included. The loop tries both
  // ends and the values one step outside, so a longer enumeration needs its limit raised here.
  const struct {
    std::function<bool(int)> set;
    int lowest;
    int highest;
  } ranges[] = {
      {[&](int v) { return fill.SetFillType(v); }, 0, 8},
      {[&](int v) { return fill.SetGradientType(v); }, 0, 13},
      {[&](int v) { return fill.SetAnchorPoint(v); }, 0, 8},
      {[&](int v) { return fill.SetImageTileType(v); }, 0, 3},
  };
  for (const auto& range : ranges) {
    // The highest value is set first and the lowest second, so after the two refusals the lowest
    // must remain. The checks behind the loop rely on this order: they expect the members with the
    // value 0, FillUnfilled and TileRepeat.
    EXPECT_TRUE(range.set(range.highest));
    EXPECT_TRUE(range.set(range.lowest));
    EXPECT_FALSE(range.set(range.highest + 1));
    EXPECT_FALSE(range.set(range.lowest - 1));
  }
  EXPECT_EQ(fill.GetFillType(), FillUnfilled);
  EXPECT_EQ(fill.GetImageTileType(), TileRepeat);
  fill.SetForegroundColor(0x1000000);
  EXPECT_EQ(fill.GetForegroundColor(), RGB(192, 192, 192));

  EXPECT_TRUE(fill.SetFillType(FillGradient));
  EXPECT_TRUE(fill.GradientFill());
  CollectingContext context;
  // Once Filled is off, the fill counts as neither a gradient nor an image fill, although its type
  // was set to gradient just before.
  EXPECT_TRUE(Set(fill, &context, 104, [](KcFieldVariant& v) { v.SetBoolean(false); }));
  EXPECT_FALSE(fill.GradientFill());
  EXPECT_FALSE(fill.ImageFill());
  // The published property is a Boolean while the fill answers with a number: true becomes a
  // transparency of 1.0.
  EXPECT_TRUE(Set(fill, &context, 103, [](KcFieldVariant& v) { v.SetBoolean(true); }));
  EXPECT_EQ(fill.GetTransparency(), 1.0);
  EXPECT_TRUE(context.errors.empty());

  // Type 6 lies within 0 to 8 and reads back as FillCrossHatch. The gradient type 99 lies beyond
  // 13, and the constructor settles on GradientHorizontal instead of failing.
  const KcBrushObj made(RGB(1, 1, 1), RGB(2, 2, 2), true, 6, 99);
  EXPECT_FALSE(made.Filled());
  EXPECT_EQ(made.GetFillType(), FillCrossHatch);
  EXPECT_EQ(made.GetGradientType(), GradientHorizontal);
}

TEST(FillAttributes, PropertiesSetAndReadBack) {
  KcBrushObj fill;
  CollectingContext context;
  fill.OnPropertiesBegin(&context);
  // The values arrive in different kinds of variant, and each is converted to the type of its
  // property. The float 6 becomes AnchorUpperLeft, the string "1" becomes TileRepeatX and the name
  // Red becomes a colour.
  EXPECT_TRUE(Set(fill, &context, 100, [](KcFieldVariant& v) { v.SetEnum(7); }));
  EXPECT_TRUE(Set(fill, &context, 1001, [](KcFieldVariant& v) { v.SetColor(RGB(1, 2, 3)); }));
  EXPECT_TRUE(Set(fill, &context, 102, [](KcFieldVariant& v) { v.SetString("Red"); }));
  EXPECT_TRUE(Set(fill, &context, 105, [](KcFieldVariant& v) { v.SetInt(13); }));
  EXPECT_TRUE(Set(fill, &context, 106, [](KcFieldVariant& v) { v.SetFloat(6); }));
  EXPECT_TRUE(Set(fill, &context, 107, [](KcFieldVariant& v) { v.SetString("1"); }));
  fill.OnPropertiesComplete(&context);
  EXPECT_TRUE(context.errors.empty());

  const struct {
    LONG dispId;
    int expected;
  } numbers[] = {{100, FillDiagonalHatch},        {1001, RGB(1, 2, 3)},   {102, RGB(255, 0, 0)},
                 {105, GradientVerticalBalanced}, {106, AnchorUpperLeft}, {107, TileRepeatX}};
  for (const auto& n : numbers) {
    KcFieldVariant value;
    ASSERT_TRUE(fill.GetProperty(n.dispId, value));
    // Starts at -1, which none of the expected numbers equals, so a GetInt that wrote nothing
    // would be noticed. Colours can be read this way too, since an RGB value fits in an int.
    int number = -1;
    EXPECT_TRUE(value.GetInt(number));
    EXPECT_EQ(number, n.expected) << n.dispId;
  }
  KcFieldVariant value;
  // 101 is the width of a pen; a fill has no property with that id.
  EXPECT_FALSE(fill.GetProperty(101, value));

  const KcBrushObj copy(fill);
  EXPECT_TRUE(copy == fill);
  KcBrushObj other;
  // The default fill differs at first, so the equality after the assignment shows that the
  // assignment carried the values over.
  EXPECT_FALSE(other == fill);
  other = fill;
  EXPECT_TRUE(other == fill);
}

TEST(FillAttributes, BadSettingsAreReportedAndRefused) {
  KcBrushObj fill;
  CollectingContext context;
  // The messages name the target by its field type: the gradient and the tiling, published as
  // SFEnum, say Enum, while the fill type and the anchor say FillType and AnchorPoint. The numbers
  // 9, 14 and 4 are the first ones past the ranges 0 to 8, 0 to 13 and 0 to 3.
  const struct {
    LONG dispId;
    std::function<void(KcFieldVariant&)> set;
    const char* error;
  } cases[] = {
      {100, [](KcFieldVariant& v) { v.SetInt(9); },
       "Error: Cannot set the value of identifier 'Shape.Style.Type' (9) to FillType: "
       "incompatible data type"},
      {105, [](KcFieldVariant& v) { v.SetInt(14); },
       "Error: Cannot set the value of identifier 'Shape.Style.GradientType' (14) to Enum: "
       "incompatible data type"},
      {106, [](KcFieldVariant& v) { v.SetString("Middle"); },
       "Error: Cannot set the value of identifier 'Shape.Style.ImageAnchor' (Middle) to "
       "AnchorPoint: incompatible data type"},
      {107, [](KcFieldVariant& v) { v.SetInt(4); },
       "Error: Cannot set the value of identifier 'Shape.Style.ImageTiling' (4) to Enum: "
       "incompatible data type"},
      {1001, [](KcFieldVariant& v) { v.SetString("Mauve"); },
       "Error: Cannot set the value of identifier 'Shape.Style.ForegroundColor' (Mauve) to "
       "Color: incompatible data type"},
      {104, [](KcFieldVariant& v) { v.SetString("perhaps"); },
       "Error: Cannot set the value of identifier 'Shape.Style.Filled' (perhaps) to Boolean: "
       "incompatible data type"},
      {108, [](KcFieldVariant& v) { v.SetString("a*b?.png"); },
       "Error: Cannot set the value of identifier 'Shape.Style.Image' (a*b?.png) to "
       "FilePath: incompatible data type"},
      {55, [](KcFieldVariant& v) { v.SetInt(1); },
       "Error: Cannot set property 55 for identifer 'Shape.Style': unknown property"},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that its message is compared alone. The fill itself is kept through
    // the loop, and its equality with a default fill at the end shows that no refused setting left
    // a trace.
    context.errors.clear();
    EXPECT_FALSE(Set(fill, &context, c.dispId, c.set)) << c.dispId;
    EXPECT_EQ(context.errors, Texts{c.error});
  }
  EXPECT_TRUE(fill == KcBrushObj());
}

// An owner publishes each attribute object as a group whose members carry the
// object's current values.
TEST(AttributeGroups, MembersCarryTheOwnersValues) {
  KcBrushObj fill;
  fill.SetForegroundColor(RGB(255, 0, 0));
  KcPenObj pen;
  pen.SetLineWidth(1.5);
  KcFontObj font;
  font.SetBold(true);
  // For each owner property: how many members its object publishes, the id of the one member
  // changed above, and the path and text expected for that member.
  const struct {
    const char* group;
    LONG dispId;
    KcPropertyTarget* target;
    int members;
    LONG changed;
    const char* path;
    const char* value;
  } groups[] = {
      {"FillStyle", 21, &fill, 9, 1001, "FillStyle.ForegroundColor", "Red"},
      {"LineStyle", 20, &pen, 3, 101, "LineStyle.Width", "1.5"},
      {"Font", 30, &font, 8, 3, "Font.Bold", "True"},
  };
  for (const auto& g : groups) {
    KcPropertyInfoDLP published;
    auto* group = new KcPropertyInfo(g.group, g.dispId, CFInterface, VT_DISPATCH);
    published.AddTail(group);
    // The list holds a reference of its own, so the creating one can be given up at once; group
    // stays usable as long as published lives.
    group->Release();
    KcPropertyInfoDLP members;
    ASSERT_TRUE(g.target->GetPropertyInfo(&members));
    // Puts the object's current values in place of the published defaults. A fill publishes the
    // defaults of its class, so without this call ForegroundColor would read Light Grey instead of
    // Red.
    g.target->InitDefaultValues(&members);
    for (POSITION position = members.GetHeadPosition(); position != nullptr;)
      group->AddChild(members.GetNext(position));
    ASSERT_NE(group->GetChildren(), nullptr);
    EXPECT_EQ(group->GetChildren()->GetCount(), g.members);
    const KcPropertyInfo* changed = group->GetChildren()->FindInfo(g.changed);
    ASSERT_NE(changed, nullptr);
    // The path name depends on the parent given by AddChild: the name of the group, a dot and the
    // member's own name.
    EXPECT_EQ(std::string(changed->GetPathName()), g.path);
    CString text;
    EXPECT_TRUE(changed->GetDefaultValue()->GetValue(text));
    EXPECT_EQ(std::string(text), g.value);
  }
}

// A fill's image as the world names it.
class FillImages : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMP");
    // The folder is named after the running test, so the tests of this fixture do not share files.
    // It lies under TMP when that is set and under /tmp otherwise.
    m_world = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(m_world);
  }
  // Runs after a failed assertion too, as gtest calls TearDown even then, so the folder does not
  // stay behind.
  void TearDown() override { std::filesystem::remove_all(m_world); }

  // Sets the image path in one property batch; the answer of the setting.
  bool SetImage(KcBrushObj& fill, const CString& path) {
    fill.OnPropertiesBegin(&m_context);
    // The answer is kept until the batch is closed, so a refused path also reaches
    // OnPropertiesComplete and the same fill can take the next path.
    const bool taken = Set(fill, &m_context, 108, [&](KcFieldVariant& v) { v.SetPath(path); });
    fill.OnPropertiesComplete(&m_context);
    return taken;
  }

  std::filesystem::path m_world;
  // Gathers the messages and also carries the world folder, so a test that needs files sets the
  // folder on this context before it sets a path.
  CollectingContext m_context;
};

TEST_F(FillImages, PathsTheWorldMayNotReachAreRefusedAsFailures) {
  ASSERT_TRUE(KcWorldImageAccess::SetWorldFolder(&m_context, m_world.string().c_str()));
  // Each path leaves the world folder in another way: a parent step, an absolute path, a scheme
  // that is not a web one, a file URL with a host, and a network share. All are refused at the
  // setting itself, which answers false, unlike a permitted path whose file is missing.
  const char* refused[] = {"../outside.png", "/etc/passwd", "ftp://example.com/a.png",
                           "file://host/etc/passwd", "//server/share/a.png"};
  KcBrushObj fill;
  for (const char* path : refused) {
    m_context.errors.clear();
    EXPECT_FALSE(SetImage(fill, path)) << path;
    EXPECT_EQ(m_context.errors,
              Texts{"Error: Invalid image for object '" + std::string(path) + "'"});
    EXPECT_EQ(std::string(fill.GetImagePath()), "");
    EXPECT_EQ(fill.GetFillImage(), nullptr);
  }
  // Without a world folder, no file is reachable either.
  CollectingContext noWorld;
  KcFieldVariant value;
  value.SetPath("logo.png");
  // Called directly because the helper would pass m_context, which already has a world folder.
  EXPECT_FALSE(fill.SetPropertyEx(&noWorld, "Shape.Style", 108, value));
  EXPECT_EQ(noWorld.errors, Texts{"Error: Invalid image for object 'logo.png'"});
}

TEST_F(FillImages, AnImageThatGivesNoPictureIsReported) {
  ASSERT_TRUE(KcWorldImageAccess::SetWorldFolder(&m_context, m_world.string().c_str()));
  KcBrushObj fill;
  // The name lies inside the world folder, so it is permitted and kept although no such file
  // exists. The setting answers true, and the failure shows only in the reported error and the
  // null picture.
  EXPECT_TRUE(SetImage(fill, "missing.png"));
  EXPECT_EQ(std::string(fill.GetImagePath()), "missing.png");
  EXPECT_EQ(m_context.errors, Texts{"Error: Invalid image for object 'missing.png'"});
  EXPECT_EQ(fill.GetFillImage(), nullptr);
  EXPECT_FALSE(fill.ImageFill());
}

TEST_F(FillImages, NullEmptyAndStockPathsClearTheImageSilently) {
  KcSFPath cookie;
  KcStockDataStore::CookieToPath(0xFFFFFFF0, cookie);  // registered nowhere
  KcBrushObj fill;
  for (const CString& path : {CString("NULL"), CString("null"), CString(""), cookie.GetValue()}) {
    // A cookie that is registered nowhere is as silent as the text NULL, in contrast to a missing
    // file, which is reported.
    EXPECT_TRUE(SetImage(fill, path));
    EXPECT_TRUE(fill.GetImagePath() == path);
    EXPECT_EQ(fill.GetFillImage(), nullptr);
  }
  EXPECT_TRUE(m_context.errors.empty());
  // The cookie path comes back whole, from the fill and from its copies.
  KcBrushObj copy(fill);
  KcFieldVariant value;
  ASSERT_TRUE(copy.GetProperty(108, value));
  CString path;
  ASSERT_TRUE(value.GetPath(path));
  EXPECT_TRUE(path == cookie.GetValue());
  // The length is checked on its own, so a path cut short on its way through the fill and the copy
  // would be noticed.
  EXPECT_EQ(path.GetLength(), 6);
  // Image paths compare with letter case.
  KcBrushObj upper;
  KcBrushObj lower;
  // Both texts clear the image alike, but each fill keeps the text as it was given, so the two are
  // not equal.
  SetImage(upper, "NULL");
  SetImage(lower, "null");
  EXPECT_FALSE(upper == lower);
}

TEST_F(FillImages, WebUrlsAreTakenAsImagePaths) {
  KcBrushObj fill;
  // A port where nothing listens: the path is taken, the picture is missing.
  EXPECT_TRUE(SetImage(fill, "http://127.0.0.1:1/logo.png"));
  // The address stays the image path although the connection fails, and the error quotes it in
  // full. No world folder has been set for this test.
  EXPECT_EQ(std::string(fill.GetImagePath()), "http://127.0.0.1:1/logo.png");
  EXPECT_EQ(m_context.errors, Texts{"Error: Invalid image for object 'http://127.0.0.1:1/logo.png'"});
}

}  // namespace
