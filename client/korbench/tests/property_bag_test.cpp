// The property bag: its record and the conversions of older ones, finding
// and setting properties, formulas and their defaults, reading values,
// the moves that older node records need, and what a visitor sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/event_method.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/formula/rename_references_visitor.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_path.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;

// Checks a property bag from its stored bytes up to the walk over its formulas. Written and
// ReadInto are the two halves of a round trip: both call the same Serialize, and the archive
// decides the direction. Records of older versions are made by writing a current one and patching
// the version at its start, low byte first. The later tests work on live bags and pin down who
// owns a value after a refused call, what stands in for a formula that can't be computed, and how
// many references copies hold. Objects made with new are released by hand, while ObjectHolder
// looks after the others.
Bytes Written(KcPropertyBag* bag) {
  return Store([&](CArchive& ar) { bag->Serialize(ar); });
}

// The bytes come by value, so a caller can pass a literal list or keep its own copy for a later
// comparison.
void ReadInto(KcPropertyBag* bag, Bytes bytes) {
  Load(std::move(bytes), [&](CArchive& ar) { bag->Serialize(ar); });
}

std::string ValueText(const KcProperty* property) {
  return property != nullptr && property->GetValue() != nullptr ? std::string(property->GetValue()->GetText())
                                                                 : std::string("<none>");
}

TEST(PropertyBagRecord, EmptyBagWithItsDefaultNameId) {
  ObjectHolder bag;
  EXPECT_EQ(bag->GetDefaultNameId(), 18075u);
  EXPECT_TRUE(bag->GetProperties().IsEmpty());
  const Bytes bytes = Written(bag.object);
  EXPECT_EQ(bytes, (Bytes{0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x9B, 0x46,
                          0x00, 0x00}));
  // Starts with the id 0, so the 18075 below can only have come from the record.
  TestObject read(0);
  ReadInto(&read, bytes);
  EXPECT_EQ(read.GetDefaultNameId(), 18075u);
}

TEST(PropertyBagRecord, OlderVersionsAndAnUnknownOne) {
  // 0x0100 has no id and keeps the constructor's; 0x0101 has one.
  TestObject older(7);
  ReadInto(&older, {0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(older.GetDefaultNameId(), 7u);
  // Built with 7 and given a record that holds 9: a stored id wins over the constructor's.
  TestObject withId(7);
  ReadInto(&withId, {0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x09, 0, 0, 0});
  EXPECT_EQ(withId.GetDefaultNameId(), 9u);

  TestObject unknown;
  // The record consists of nothing but its version, 0x0300.
  gpk_test::ExpectUnknownFormat({0x00, 0x03}, [&](CArchive& ar) { unknown.Serialize(ar); });
}

TEST(PropertyBagRecord, PropertiesAndMethodsRoundTrip) {
  ObjectHolder bag;
  ASSERT_NE(bag->SetNumberProperty(kWidth, 3.5), nullptr);
  // A member of a group is stored as one property with a dotted name and a path of two ids, not as
  // a property inside another.
  ASSERT_NE(bag->SetSubPropertyBoolean(kFill, kFillVisible, false), nullptr);
  auto* click = new KcBuiltInMethod("Click");
  click->GetSettings().AddTail(new KcParamSetting("Level", PropertyNumber, new KcNumericPropValue(2.0)));
  ASSERT_TRUE(bag->AddMethodSource(click));
  const Bytes bytes = Written(bag.object);

  TestObject read;
  ReadInto(&read, bytes);
  ASSERT_EQ(read.GetProperties().GetCount(), 2);
  EXPECT_EQ(ValueText(read.FindProperty("Width")), "3.5");
  const KcProperty* member = read.FindProperty("Fill.Visible");
  ASSERT_NE(member, nullptr);
  // The first step of the path is the group; the next one is the member.
  EXPECT_EQ(member->GetPath()->GetNext()->GetDispId(), kFillVisible);
  // Built-in methods are found without regard to case.
  ASSERT_NE(read.FindBuiltInMethod("click"), nullptr);
  // Writing the read bag again must give the same bytes, which catches a field lost in reading
  // that none of the checks above looks at.
  EXPECT_EQ(Written(&read), bytes);
}

TEST(PropertyBagRecord, DamagedRecordsEndInAnExceptionAndLeakNothing) {
  ObjectHolder bag;
  // Text, a lookup formula and a method with an action are put together so that the cuts fall
  // inside different kinds of nested record.
  bag->SetTextProperty(kCaption, "A caption");
  bag->SetNumberFormula(bag->FindPropertyInfo(kWidth), new KcNftnLookup("Query1.Width"));
  auto* click = new KcBuiltInMethod("Click");
  auto* tip = new KcActionDisplayToolTip;
  tip->SetTipText(new KcStringPropValue("tip"));
  click->SetAction(tip);
  bag->AddMethodSource(click);
  ExpectEveryCutRefused(Written(bag.object), [](CArchive& ar) {
    // A new object for each reading, so whatever a cut left half read is torn down by the
    // destructor.
    TestObject read;
    read.Serialize(ar);
  });
  // A count far beyond the bytes that follow claims nothing.
  TestObject huge;
  EXPECT_TRUE(IsRefused({0x00, 0x02, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x00}, [&](CArchive& ar) { huge.Serialize(ar); }));
}

// A bag record of the version given holding one built-in Click method whose
// action shows a tool tip (with the text, or without any).
Bytes OlderBagWithToolTip(WORD version, const char* text) {
  TestObject bag;
  auto* click = new KcBuiltInMethod("Click");
  auto* tip = new KcActionDisplayToolTip;
  tip->SetObjectId("Rect1");
  // Without a text the action is stored with no tip value at all, which is not the same as an
  // empty tip.
  if (text != nullptr) tip->SetTipText(new KcStringPropValue(text));
  click->SetAction(tip);
  bag.AddMethodSource(click);
  Bytes bytes = Written(&bag);
  // Only the version is changed; the rest keeps the current layout. For 0x0101 the two bytes
  // become 01 01. A version with a shorter layout has to be trimmed by the caller.
  bytes[0] = static_cast<BYTE>(version & 0xFF);
  bytes[1] = static_cast<BYTE>(version >> 8);
  return bytes;
}

TEST(PropertyBagRecord, OlderToolTipActionsBecomeTheToolTipProperty) {
  // Each row gives the record's version, what the reading object supports, and the outcome: the
  // text of ToolTipText and whether Click is still there. The text moves when the version is below
  // 0x0200, the class has ToolTipText and its kind does not keep its tips. An old action without
  // text is dropped even where tips are kept, as the last row shows.
  const struct {
    const char* what;
    WORD version;
    const char* text;
    bool withToolTip;
    bool keepsToolTips;
    const char* property;
    bool methodKept;
  } cases[] = {
      {"0x0101 moves the text", 0x0101, "tip", true, false, "tip", false},
      {"0x0100 moves it too", 0x0100, "tip", true, false, "tip", false},
      {"0x0200 is left alone", 0x0200, "tip", true, false, "<none>", true},
      {"a kind whose tips no property shows keeps the action", 0x0101, "tip", true, true, "<none>", true},
      {"a class without ToolTipText keeps the action", 0x0101, "tip", false, false, "<none>", true},
      {"an action without text has nothing to lose", 0x0101, nullptr, true, true, "<none>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = OlderBagWithToolTip(c.version, c.text);
    // 0x0100 has no default-name id at the end.
    if (c.version == 0x0100) bytes.resize(bytes.size() - 4);
    TestObject read;
    // Both switches must be set before the read, because the conversion happens while the record
    // is being loaded.
    read.withToolTip = c.withToolTip;
    read.keepsToolTips = c.keepsToolTips;
    ReadInto(&read, bytes);
    EXPECT_EQ(ValueText(read.FindProperty("ToolTipText")), c.property);
    const auto* click = dynamic_cast<const KcBuiltInMethod*>(read.FindBuiltInMethod("Click"));
    // When the action is converted its method goes as well, since showing the tip was all it did.
    EXPECT_EQ(click != nullptr, c.methodKept);
    if (click != nullptr) {
      EXPECT_NE(dynamic_cast<KcActionDisplayToolTip*>(click->GetAction()), nullptr);
    }
  }
}

TEST(PropertyBagRecord, OlderPropertyRecordsRenameTheColours) {
  for (WORD version : {0x0100, 0x0101}) {
    KcProperty property("BackgroundColor", new KcPropertyPath(5), PropertyNumber, new KcNumericPropValue(1.0),
                        nullptr);
    Bytes bytes = Store([&](CArchive& ar) { property.Serialize(ar); });
    // Just the low byte is replaced; the high byte stays as Serialize wrote it.
    bytes[0] = static_cast<BYTE>(version & 0xFF);
    KcProperty read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    // The new name applies to 0x0100 alone; a 0x0101 record keeps BackgroundColor.
    EXPECT_EQ(std::string(read.GetName()), version == 0x0100 ? "ContrastColor" : "BackgroundColor");
  }
  // Has neither path nor value, so the same read also shows that a null path comes back as null.
  KcProperty foreground("ForegroundColor", nullptr, PropertyNumber, nullptr, nullptr);
  Bytes bytes = Store([&](CArchive& ar) { foreground.Serialize(ar); });
  bytes[0] = 0x00;
  KcProperty read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(std::string(read.GetName()), "FillColor");
  EXPECT_EQ(read.GetPath(), nullptr);
}

TEST(PropertyBag, FindingAndCreatingProperties) {
  ObjectHolder bag;
  // No description has the id 77, so nothing is made, and the list stays empty.
  EXPECT_EQ(bag->GetOrCreateProperty(77), nullptr);
  EXPECT_TRUE(bag->GetProperties().IsEmpty());
  KcProperty* width = bag->GetOrCreateProperty(kWidth);
  ASSERT_NE(width, nullptr);
  // The type comes from the description; the caller gives just the id.
  EXPECT_EQ(width->GetType(), PropertyNumber);
  // A second request returns the property already there and adds no duplicate.
  EXPECT_EQ(bag->GetOrCreateProperty(kWidth), width);

  // Names of properties mind case, names of descriptions do not.
  EXPECT_EQ(bag->FindProperty("Width"), width);
  EXPECT_EQ(bag->FindProperty("width"), nullptr);
  ASSERT_NE(bag->FindPropertyInfoByName("wIDTH"), nullptr);
  EXPECT_EQ(bag->FindPropertyInfoByName("wIDTH")->GetDispId(), kWidth);

  KcDispIDArray path;
  // The first argument is the number of ids that follow: the group, then its member.
  path.SetElements(2, kFill, kFillColor);
  KcProperty* color = bag->GetOrCreatePropertyByPath(path);
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(std::string(color->GetName()), "Fill.Color");
  path.SetElements(2, kFill, 9);
  // The group exists but has no member 9. A path must resolve to its end before a property is
  // made.
  EXPECT_EQ(bag->GetOrCreatePropertyByPath(path), nullptr);
  // Unlike the GetOrCreate calls, this one refuses when the property exists, so null here does not
  // mean an unknown description.
  EXPECT_EQ(bag->CreatePropertyForInfo(bag->FindPropertyInfo(kWidth)), nullptr);

  EXPECT_TRUE(bag->RemoveProperty("Fill.Color"));
  // The second removal finds nothing and says so.
  EXPECT_FALSE(bag->RemoveProperty("Fill.Color"));
  EXPECT_TRUE(bag->RemoveProperty(kWidth));
  // An empty list also proves that the refused creations above left nothing behind.
  EXPECT_TRUE(bag->GetProperties().IsEmpty());
}

TEST(PropertyBag, TypedSettersRefuseOtherTypes) {
  ObjectHolder bag;
  KcProperty* visible = bag->SetBooleanProperty(kVisible, false);
  ASSERT_NE(visible, nullptr);
  // A number is not converted to a boolean: the call fails and the old value stays.
  EXPECT_FALSE(visible->SetNumber(2));
  EXPECT_EQ(ValueText(visible), "False");

  KcProperty* width = bag->SetNumberPropertyByInfo(bag->FindPropertyInfo(kWidth), 4);
  ASSERT_NE(width, nullptr);
  // Text that is no number is refused as a whole, and the 4 is kept.
  EXPECT_FALSE(width->SetValueText("abc"));
  EXPECT_EQ(ValueText(width), "4");
  ASSERT_TRUE(width->SetValueText("5"));
  // The value and the default have the same text but are two objects, so replacing one leaves the
  // other alone.
  EXPECT_NE(width->GetValue(), width->GetDefaultValue());
  EXPECT_EQ(std::string(width->GetDefaultValue()->GetText()), "5");

  KcProperty* caption = bag->SetTextProperty(kCaption, "Title");
  auto* number = new KcNumericPropValue(1.0);
  EXPECT_FALSE(caption->SetDefaultValue(number));
  // A refused value is not taken over, so the caller still owns it and has to delete it.
  delete number;
  EXPECT_EQ(std::string(caption->GetDefaultValue()->GetText()), "Title");
  // The description's type decides: a boolean can't be set on a text property, and the call
  // returns null.
  EXPECT_EQ(bag->SetBooleanPropertyByInfo(bag->FindPropertyInfo(kCaption), true), nullptr);
  EXPECT_EQ(bag->SetTextPropertyByInfo(nullptr, "x"), nullptr);

  KcDispIDArray path;
  path.SetElements(2, kFill, kFillColor);
  EXPECT_NE(bag->SetNumberPropertyByPath(path, 255), nullptr);
  // The colour is a number, so the same member that took 255 refuses the text.
  EXPECT_EQ(bag->SetSubPropertyText(kFill, kFillColor, "red"), nullptr);
}

TEST(PropertyBag, FormulaSettersGiveConstantsADefault) {
  ObjectHolder bag;
  const KcPropertyInfo* width = bag->FindPropertyInfo(kWidth);
  // 1 + 2 needs no data, so the setter can compute it and store 3 as the default. The value itself
  // stays a formula.
  KcProperty* sum = bag->SetNumberFormula(
      width, new KcNftnBinaryOp(KcNftnBinaryOp::Add, new KcNftnConstant(1.0), new KcNftnConstant(2.0)));
  ASSERT_NE(sum, nullptr);
  ASSERT_NE(sum->GetDefaultValue(), nullptr);
  EXPECT_TRUE(sum->GetValue()->IsFormula());
  KcFieldVariant value;
  ASSERT_TRUE(bag->GetPropertyField(kWidth, &value));

  KcProperty* data = bag->SetNumberFormula(width, new KcNftnLookup("Query1.Width"));
  // A new formula goes into the existing property; the pointer from before remains valid.
  EXPECT_EQ(data, sum);
  EXPECT_TRUE(data->GetValue()->ContainsLookupFunction());
  // The data formula is no constant: the default made before stands in.
  EXPECT_NE(data->GetDefaultValue(), nullptr);
  ASSERT_TRUE(bag->GetPropertyField(kWidth, &value));
  double number = 0;
  ASSERT_TRUE(value.GetFloat(number));
  // The lookup has no result here, so the answer is the 3 computed from the earlier sum.
  EXPECT_EQ(number, 3.0);

  auto* lookup = new KcSftnLookup("x");
  EXPECT_EQ(bag->SetStringFormula(nullptr, lookup), nullptr);
  // With no description to set it on, the formula was not taken over and is still the test's to
  // delete.
  delete lookup;
}

TEST(PropertyBag, ReadingFieldsAndBooleanStates) {
  ObjectHolder bag;
  const KcPropertyInfo* visible = bag->FindPropertyInfo(kVisible);
  // The state is 0 for false, 1 for true and 2 for a value that is not constant. Starting at -1
  // shows whether the call wrote anything.
  int state = -1;
  // No property: the description's default field answers.
  ASSERT_TRUE(bag->GetBooleanState(visible, &state));
  EXPECT_EQ(state, 1);
  KcFieldVariant field;
  EXPECT_TRUE(bag->GetPropertyField(kVisible, &field));
  EXPECT_TRUE(bag->GetPropertyField(kCaption, &field));
  // A property whose values are no constants answers nothing, not the
  // description's default.
  bag->SetStringFormula(bag->FindPropertyInfo(kCaption), new KcSftnLookup("Query1.Title"));
  // Caption went straight to a lookup and never had a constant, so there is no earlier default to
  // fall back on as there was for Width in the test above.
  EXPECT_FALSE(bag->GetPropertyField(kCaption, &field));

  bag->SetBooleanProperty(kVisible, false);
  ASSERT_TRUE(bag->GetBooleanState(visible, &state));
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(bag->IsPropertyConstant(kVisible));

  bag->SetBooleanFormula(visible, new KcBftnLookup("Query1.Shown"));
  ASSERT_TRUE(bag->GetBooleanState(visible, &state));
  // The False set before does not show through: a lookup makes the state 2, even where an earlier
  // constant exists.
  EXPECT_EQ(state, 2);
  EXPECT_FALSE(bag->IsPropertyConstant(kVisible));
  // A text description has no boolean state, so the call fails.
  EXPECT_FALSE(bag->GetBooleanState(bag->FindPropertyInfo(kCaption), &state));
}

TEST(PropertyBag, CopyFromAppendsAfterWhatIsThere) {
  ObjectHolder source;
  source->SetTextProperty(kCaption, "From the source");
  source->AddMethodSource(new KcUserDefinedMethod("Click"));
  auto* target = new TestObject(5);
  target->SetTextProperty(kCaption, "Already here");
  ASSERT_TRUE(target->CopyFrom(source.object));
  // The default name id is overwritten, 5 becoming 18075, whereas the properties are appended.
  EXPECT_EQ(target->GetDefaultNameId(), 18075u);
  // Both captions are kept: copying does not merge properties of the same name.
  ASSERT_EQ(target->GetProperties().GetCount(), 2);
  // The search runs from the front, so the older of the two is the one in effect.
  EXPECT_EQ(ValueText(target->FindProperty("Caption")), "Already here");
  EXPECT_EQ(ValueText(target->GetProperties().GetTail()), "From the source");
  EXPECT_EQ(target->GetMethodSources().GetCount(), 1);
  EXPECT_FALSE(target->CopyFrom(nullptr));

  auto* copy = new TestObject(*target);
  EXPECT_EQ(copy->GetProperties().GetCount(), 2);
  // Also empties the method sources, as the checks below show.
  target->RemoveAllProperties();
  EXPECT_TRUE(target->GetProperties().IsEmpty());
  EXPECT_TRUE(target->GetMethodSources().IsEmpty());
  // The copy made before the clearing still has its method, so it shares no list with its source.
  EXPECT_EQ(copy->GetMethodSources().GetCount(), 1);
  // A new object starts with one reference: up to 2, down to 1, and the last Release frees it. The
  // copy must not be used after that.
  EXPECT_EQ(copy->AddRef(), 2u);
  EXPECT_EQ(copy->Release(), 1u);
  EXPECT_EQ(copy->Release(), 0u);
  target->Release();
}

TEST(PropertyBag, OlderRecordMoves) {
  ObjectHolder bag;
  bag->SetNumberProperty(kPercent, 50);
  // Percent becomes a fraction on the way, 50 turning into 0.5, in the value and in the default
  // alike.
  ASSERT_TRUE(bag->MovePercentProperty(kPercent, kWidth));
  EXPECT_EQ(bag->FindPropertyById(kPercent), nullptr);
  EXPECT_EQ(ValueText(bag->FindProperty("Width")), "0.5");
  EXPECT_EQ(std::string(bag->FindProperty("Width")->GetDefaultValue()->GetText()), "0.5");
  // The source has already moved, and having nothing to move counts as success.
  EXPECT_TRUE(bag->MovePercentProperty(kPercent, kWidth));
  bag->SetTextProperty(kCaption, "x");
  // A text can't be turned into a fraction, so this is a failure and not an empty move.
  EXPECT_FALSE(bag->MovePercentProperty(kCaption, kWidth));

  // Width goes to Fill.Pattern (member 100), Visible to Fill.Visible (104);
  // Caption does not fit Fill.Color and stays.
  ObjectHolder old;
  old->SetNumberProperty(kWidth, 3);
  old->SetBooleanProperty(kVisible, false);
  old->SetTextProperty(kCaption, "red");
  // The bag has no property with the ids 77 or 78, so those two parts have nothing to move and are
  // passed over.
  old->MoveIntoFillStyleGroup(kWidth, kCaption, 77, 78, kVisible, kFill);
  EXPECT_EQ(ValueText(old->FindProperty("Fill.Pattern")), "3");
  EXPECT_EQ(ValueText(old->FindProperty("Fill.Visible")), "False");
  // A successful move takes the source away.
  EXPECT_EQ(old->FindPropertyById(kWidth), nullptr);
  EXPECT_EQ(ValueText(old->FindProperty("Caption")), "red");
  // The refused move must not leave an empty Fill.Color behind.
  EXPECT_EQ(old->FindProperty("Fill.Color"), nullptr);

  // A target of another type that the designer had set keeps its value.
  old->SetSubPropertyNumber(kFill, kFillColor, 255);
  // The lambda builds the two-step path in place. Caption is a text and the target a number, so
  // neither of them changes.
  old->MovePropertyTo(kCaption, old->FindPropertyInfoByPath([] {
    KcDispIDArray ids;
    ids.SetElements(2, kFill, kFillColor);
    return ids;
  }()));
  EXPECT_EQ(ValueText(old->FindProperty("Fill.Color")), "255");
  EXPECT_EQ(ValueText(old->FindProperty("Caption")), "red");

  old->FindProperty("Caption")->SetName("Title");
  // The name is taken from the description with this id, so Title goes back to Caption.
  EXPECT_TRUE(old->SyncPropertyName(kCaption));
  EXPECT_NE(old->FindProperty("Caption"), nullptr);
}

TEST(PropertyBag, NamesInterfacesEventsAndPaths) {
  const struct {
    const char* name;
    const char* stripped;
  } names[] = {{"Rect12", "Rect"}, {"Rect", "Rect"}, {"123", ""}, {"", ""}, {"A1b2", "A1b"}};
  // Digits are cut from the end only: A1b2 loses its 2 and keeps the 1, and a name made of digits
  // alone becomes empty.
  for (const auto& c : names) EXPECT_EQ(std::string(KcPropertyBag::StripTrailingDigits(c.name)), c.stripped);

  // The blanks around this name and the tab in the next one are there for the cleaned path below.
  auto* scene = new TestObject(0, " Scene1 ");
  auto* rect = new TestObject(0, "Big\tRect");
  KcPropertyBagDLP path;
  path.AddTail(scene);
  path.AddTail(rect);
  EXPECT_EQ(std::string(KcPropertyBag::MakeObjectPath(path, false)), " Scene1 .Big\tRect");
  // With true, blanks and tabs are removed from each name before the dot joins them; with false
  // the names go in as they are.
  EXPECT_EQ(std::string(KcPropertyBag::MakeObjectPath(path, true)), "Scene1.BigRect");

  KcPropertyInterfaceDLP interfaces;
  EXPECT_FALSE(rect->GetPropertyInterfaces("", &interfaces));
  EXPECT_TRUE(rect->AddPropertyInterface(&interfaces, "Scene1.BigRect"));
  rect->noDescriptions = true;
  scene->noDescriptions = true;
  // An object without descriptions adds no interface, yet the call succeeds.
  EXPECT_TRUE(scene->AddPropertyInterface(&interfaces, "Scene1"));
  // The only entry is the one added for rect by name; neither the call with an empty name nor
  // scene added one.
  ASSERT_EQ(interfaces.GetCount(), 1);
  // Interface names are matched without regard to case.
  EXPECT_EQ(interfaces.Find("scene1.bigrect"), interfaces.GetHead());
  EXPECT_EQ(interfaces.FindByOwner(rect), interfaces.GetHead());
  EXPECT_EQ(interfaces.FindByOwner(scene), nullptr);
  EXPECT_EQ(interfaces.GetHead()->GetPropertyInfos().GetCount(), 9);
  // The entries refer to the objects, so the list is emptied before those are released at the end.
  interfaces.DeleteAll();

  KcEventDLP events;
  EXPECT_TRUE(rect->GetEvents(&events));
  EXPECT_EQ(events.GetCount(), 7);
  while (!events.IsEmpty()) delete events.RemoveHead();

  // The cache stays until it is freed.
  KcPropertyInfoDLP* cached = rect->GetPropertyInfos();
  EXPECT_EQ(rect->GetPropertyInfos(), cached);
  // Needed before the failure can show: with the list still cached, the switch set next would have
  // no effect on the result.
  rect->FreePropertyInfos();
  rect->failDescriptions = true;
  EXPECT_EQ(rect->GetPropertyInfos(), nullptr);
  rect->failDescriptions = false;
  rect->noDescriptions = false;
  KcDispIDArray ids;
  // The dynamic property sits at the top level, so its path is a single id.
  ASSERT_TRUE(rect->GetDynamicPropertyPath(&ids));
  ASSERT_EQ(ids.GetSize(), 1);
  EXPECT_EQ(ids[0], kVisible);
  rect->Release();
  scene->Release();
}

TEST(PropertyBag, AnInterfaceCopyHoldsItsOwnReferencesAndAListTakesCopiesOfEveryInterface) {
  auto* rect = new TestObject(0, "Rect");
  KcPropertyInterfaceDLP interfaces;
  ASSERT_TRUE(rect->AddPropertyInterface(&interfaces, "Scene1.Rect"));
  KcPropertyInterface* original = interfaces.GetHead();
  KcPropertyInfo* first = original->GetPropertyInfos().GetHead();
  // AddRef returns the new count, so one less is the count before. The Release after it puts
  // things back.
  const LONG infoRefs = first->AddRef() - 1;
  first->Release();
  const ULONG objectRefs = rect->AddRef() - 1;
  rect->Release();

  KcPropertyInterfaceDLP copies;
  ASSERT_TRUE(copies.AppendCopies(interfaces));
  ASSERT_EQ(copies.GetCount(), 1);
  KcPropertyInterface* copy = copies.GetHead();
  // A new interface object, but the descriptions inside are the same ones, shared by reference.
  EXPECT_NE(copy, original);
  EXPECT_EQ(std::string(copy->GetName()), "Scene1.Rect");
  EXPECT_EQ(copy->GetObject(), rect);
  ASSERT_EQ(copy->GetPropertyInfos().GetCount(), original->GetPropertyInfos().GetCount());
  EXPECT_EQ(copy->GetPropertyInfos().GetHead(), first);
  // One more reference on the object and on every description.
  EXPECT_EQ(rect->AddRef() - 1, objectRefs + 1);
  // Balances the AddRef inside the check above; without it each probe would leave the object one
  // reference too many.
  rect->Release();
  EXPECT_EQ(first->AddRef() - 1, infoRefs + 1);
  first->Release();

  // The copy outlives its original; a clone of the copy is a copy too.
  interfaces.DeleteAll();
  std::unique_ptr<KcPropertyInterface> clone(copy->Clone());
  EXPECT_EQ(clone->GetObject(), rect);
  EXPECT_EQ(clone->GetPropertyInfos().GetHead(), first);
  // From here the clone alone keeps the interface's references, and the name read next must still
  // be there.
  copies.DeleteAll();
  EXPECT_EQ(std::string(clone->GetPropertyInfos().GetHead()->GetName()), std::string(first->GetName()));
  clone.reset();
  // The starting count was taken while the original interface held the object. With original, copy
  // and clone all gone, it is one lower.
  EXPECT_EQ(rect->AddRef() - 1, objectRefs - 1);
  // The first Release undoes the probe above, the second gives up the test's own reference.
  rect->Release();
  rect->Release();
}

// Records what the walk over an object's formulas meets.
class RecordingVisitor : public KcWorldFunctionVisitor {
 public:
  // Like the other overrides it returns what Note says, so the walk can be stopped at any kind of
  // element.
  bool VisitProperty(KcProperty* property) override { return Note("property " + std::string(property->GetName())); }
  bool VisitPropertyValue(KcPropertyValue* value) override { return Note("value " + std::string(value->GetText())); }
  bool VisitMethodSource(KcMethodSource* source) override { return Note("method " + std::string(source->GetName())); }
  bool VisitParamSetting(KcParamSetting* setting) override {
    return Note("setting " + std::string(setting->GetName()));
  }
  bool VisitAction(KcAction*) override { return Note("action"); }
  bool VisitLookup(const CString& identifier) override { return Note("lookup " + std::string(identifier)); }

  std::vector<std::string> seen;
  // Far above the eight entries of the longest walk here, so by default nothing stops.
  size_t stopAfter = 100;

 private:
  bool Note(const std::string& what) {
    seen.push_back(what);
    // The entry is recorded before the decision. With a limit of 4, the first three notes return
    // true, the fourth returns false, and four entries remain.
    return seen.size() < stopAfter;
  }
};

TEST(PropertyBag, TraverseFunctionsVisitsPropertiesThenMethodSources) {
  ObjectHolder bag;
  bag->SetNumberFormula(bag->FindPropertyInfo(kWidth), new KcNftnLookup("Query1.Width"));
  auto* click = new KcBuiltInMethod("Click");
  click->GetSettings().AddTail(new KcParamSetting("Level", PropertyNumber, new KcNumericPropValue(2.0)));
  auto* tip = new KcActionDisplayToolTip;
  tip->SetTipText(new KcStringPropValue("tip"));
  click->SetAction(tip);
  bag->AddMethodSource(click);

  RecordingVisitor all;
  EXPECT_TRUE(bag->TraverseFunctions(&all));
  // Parents come before their parts: a property, its value, then the lookup inside the formula.
  // For a method the settings come before the action, and the action before its values.
  EXPECT_EQ(all.seen, (std::vector<std::string>{"property Width", "value =Query1.Width", "lookup Query1.Width",
                                                "method Click", "setting Level", "value 2", "action",
                                                "value tip"}));
  RecordingVisitor stopping;
  // The fourth entry is the method itself, so the walk ends before its settings and action, and
  // the false reaches the caller.
  stopping.stopAfter = 4;
  EXPECT_FALSE(bag->TraverseFunctions(&stopping));
  EXPECT_EQ(stopping.seen.size(), 4u);
}

TEST(PropertyBag, RenamingAnObjectRewritesTheFormulasThatNameItsMembers) {
  ObjectHolder bag;
  const KcPropertyInfo* width = bag->FindPropertyInfo(kWidth);
  bag->SetNumberFormula(width, new KcNftnLookup("group1.RECT1.Width"));
  // Gives the value the same spelling as its formula, so the check below shows the text being
  // rewritten along with the identifier.
  bag->FindProperty("Width")->GetValue()->SetText("=group1.RECT1.Width");
  bag->SetStringFormula(bag->FindPropertyInfo(kCaption), new KcSftnLookup("Group1.Rect1"));

  CStringArray oldNames;
  CStringArray newNames;
  // Old and new names are paired by position, so both lists must be filled in the same order.
  oldNames.Add("Group1.Rect1");
  newNames.Add("Group1.Box");
  KcRenameObjectReferencesVisitor rename(oldNames, newNames);
  EXPECT_TRUE(bag->TraverseFunctions(&rename));
  // Matching ignores case and replaces the object's part alone: group1.RECT1.Width becomes
  // Group1.Box.Width, with the member kept.
  EXPECT_EQ(ValueText(bag->FindProperty("Width")), "=Group1.Box.Width");
  // An identifier that names the object alone stays.
  CString identifier;
  // Read from the formula itself and not from the value's text, so the check does not depend on
  // how the text is kept.
  ASSERT_TRUE(bag->FindProperty("Caption")->GetValue()->GetFunction()->GetLookupIdentifier(&identifier));
  EXPECT_EQ(std::string(identifier), "Group1.Rect1");
}

}  // namespace KORVANE_FILE_NAMESPACE
