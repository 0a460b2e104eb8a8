/*
 * Checks the tree that KcPropertyInfo descriptions and their KcPropertyInfoDLP lists form: lookup
 * by name, number and path, default values, copying, removal and XML output. Descriptions are
 * reference counted, so the helpers settle who holds what: Group and Number return a new one with
 * the caller's reference, Held gives that reference back at the end of a scope, and Adopt leaves
 * it to a group. A pointer returned by Adopt is usable only while the group or another holder
 * keeps the child.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_path.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

// A description held by the test; released at the end of the scope.
struct Held {
  // Takes over the creator's reference and adds none. Copying is therefore ruled out below, as two
  // holders would release the same reference.
  explicit Held(KcPropertyInfo* info) : info(info) {}
  ~Held() { info->Release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  KcPropertyInfo* operator->() const { return info; }
  KcPropertyInfo* info;
};

KcPropertyInfo* Group(const char* name, LONG dispId) {
  return new KcPropertyInfo(name, dispId, CFInterface, VT_DISPATCH);
}

KcPropertyInfo* Number(const char* name, LONG dispId) {
  return new KcPropertyInfo(name, dispId, SFFloat, VT_R8);
}

// Adds the child to the group, the group then holding the only reference.
KcPropertyInfo* Adopt(KcPropertyInfo* group, KcPropertyInfo* child) {
  group->AddChild(child);
  child->Release();
  return child;
}

TEST(PropertyInfo, GroupsGiveTheirMembersPathNamesAndPaths) {
  KcPropertyInfoDLP list;
  Held fill(Group("Fill", 21));
  list.AddTail(fill.info);
  KcPropertyInfo* color = Adopt(fill.info, Number("Color", 1001));

  EXPECT_EQ(std::string(color->GetPathName()), "Fill.Color");
  EXPECT_EQ(color->GetParent(), fill.info);
  EXPECT_EQ(color->GetRootPropInfo(), fill.info);
  EXPECT_EQ(fill->GetRootPropInfo(), fill.info);
  EXPECT_EQ(list.FindInfoFromPath("fill"), fill.info);
  // A list searches its own entries and does not descend, so the full path is found among the
  // group's children but not at the top. Upper and lower case are treated alike.
  EXPECT_EQ(list.FindInfoFromPath("Fill.Color"), nullptr);
  EXPECT_EQ(fill->GetChildren()->FindInfoFromPath("FILL.COLOR"), color);
  EXPECT_EQ(list.FindInfo("FILL"), fill.info);
  EXPECT_EQ(list.FindInfo(21), fill.info);
  EXPECT_EQ(list.FindInfo(1001), nullptr);

  // The path starts at the root: 21 for Fill, then 1001 for Color. The caller owns it, hence the
  // unique_ptr.
  const std::unique_ptr<KcPropertyPath> path(color->CreatePropertyPath());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetDispId(), 21);
  ASSERT_NE(path->GetNext(), nullptr);
  EXPECT_EQ(path->GetNext()->GetDispId(), 1001);
  EXPECT_EQ(path->GetNext()->GetNext(), nullptr);
  const std::unique_ptr<KcPropertyPath> top(fill->CreatePropertyPath());
  EXPECT_EQ(top->GetDispId(), 21);
  EXPECT_EQ(top->GetNext(), nullptr);
}

TEST(PropertyInfo, DefaultValuesAreOwnedCopies) {
  KcSFInt four(4);
  Held count(new KcPropertyInfo("Count", 3, four, VT_I4));
  EXPECT_EQ(count->GetFieldType(), SFInt);
  ASSERT_NE(count->GetDefaultValue(), nullptr);
  EXPECT_NE(count->GetDefaultValue(), &four);
  EXPECT_TRUE(count->GetDefaultValue()->Equals(&four));
  // Changing the source must not reach the stored copy, which keeps 4 until SetDefaultValue copies
  // the new 5.
  four.SetValue(5);
  EXPECT_FALSE(count->GetDefaultValue()->Equals(&four));
  count->SetDefaultValue(&four);
  EXPECT_TRUE(count->GetDefaultValue()->Equals(&four));
  count->SetDefaultValue(nullptr);
  EXPECT_EQ(count->GetDefaultValue(), nullptr);

  Held typed(Number("Size", 4));
  // A description made from a type alone still gets a default field of that type.
  EXPECT_NE(typed->GetDefaultValue(), nullptr);
  EXPECT_EQ(typed->GetDefaultValue()->GetFieldType(), SFFloat);
  // A group's default is an interface field without an object.
  Held group(Group("Font", 9));
  ASSERT_NE(group->GetDefaultValue(), nullptr);
  EXPECT_EQ(group->GetDefaultValue()->GetFieldType(), CFInterface);
  EXPECT_TRUE(group->IsPublic());
  EXPECT_TRUE(group->GetSupportDynamicValues());
  EXPECT_FALSE(group->IsDispatchData());
  EXPECT_FALSE(group->IsAboutData());
}

TEST(PropertyInfo, FirstDynamicPropertySkipsHiddenGroupsAndNeverAnswersAGroup) {
  KcPropertyInfoDLP list;
  Held hidden(Group("Hidden", 1));
  hidden->SetPublic(false);
  Adopt(hidden.info, Number("Inside", 11));
  Held fixed(Number("Fixed", 2));
  fixed->SetSupportDynamicValues(false);
  Held fill(Group("Fill", 3));
  KcPropertyInfo* staticChild = Adopt(fill.info, Number("Static", 31));
  staticChild->SetSupportDynamicValues(false);
  KcPropertyInfo* dynamicChild = Adopt(fill.info, Number("Color", 32));
  Held width(Number("Width", 4));
  for (KcPropertyInfo* info : {hidden.info, fixed.info, fill.info, width.info}) list.AddTail(info);

  // With true the search enters public groups: Hidden is passed over together with its child,
  // Fixed and Static are not dynamic, so Color comes first. With false it stays at the top level,
  // where a group is no answer, and Width is left.
  EXPECT_EQ(list.GetFirstDynamicProperty(true), dynamicChild);
  EXPECT_EQ(list.GetFirstDynamicProperty(false), width.info);
  dynamicChild->SetPublic(false);
  EXPECT_EQ(list.GetFirstDynamicProperty(true), width.info);
  width->SetPublic(false);
  EXPECT_EQ(list.GetFirstDynamicProperty(true), nullptr);
}

TEST(PropertyInfo, CloneDeepCopiesTheTreeAndLeavesTheOriginal) {
  Held group(Group("Line", 20));
  KcPropertyInfo* first = Adopt(group.info, Number("Width", 101));
  // The second child has the lower number, so the order checked in the clone is that of adding,
  // not of numbers.
  KcPropertyInfo* second = Adopt(group.info, Number("Color", 100));
  group->SetIsAboutData(true);

  Held clone(group->CloneDeep());
  ASSERT_NE(clone.info, group.info);
  EXPECT_TRUE(clone->IsAboutData());
  ASSERT_NE(clone->GetChildren(), nullptr);
  ASSERT_EQ(clone->GetChildren()->GetCount(), 2);
  KcPropertyInfo* clonedFirst = clone->GetChildren()->GetHead();
  KcPropertyInfo* clonedSecond = clone->GetChildren()->GetTail();
  EXPECT_NE(clonedFirst, first);
  EXPECT_EQ(std::string(clonedFirst->GetName()), "Width");
  EXPECT_EQ(std::string(clonedSecond->GetName()), "Color");
  EXPECT_EQ(clonedFirst->GetParent(), clone.info);
  EXPECT_EQ(clonedSecond->GetParent(), clone.info);
  // Children that were moved or shared instead of copied would now name the clone as their parent.
  EXPECT_EQ(first->GetParent(), group.info);
  EXPECT_EQ(second->GetParent(), group.info);
  EXPECT_EQ(group->GetChildren()->GetCount(), 2);

  Held shallow(group->Clone());
  EXPECT_EQ(shallow->GetChildren(), nullptr);
  EXPECT_EQ(shallow->GetParent(), nullptr);
}

TEST(PropertyInfo, RemovingChildrenDetachesThem) {
  Held group(Group("Line", 20));
  Held stranger(Number("Stranger", 5));
  Held other(Group("Other", 6));
  Adopt(other.info, stranger.info);
  stranger->AddRef();  // Adopt dropped the test's own reference

  // Clears the parent of the description it is given, although that was Other, and makes no
  // children list for the group.
  group->RemoveChild(stranger.info);  // no children list yet
  EXPECT_EQ(stranger->GetParent(), nullptr);
  EXPECT_EQ(group->GetChildren(), nullptr);

  Held kept(Number("Kept", 1));
  group->AddChild(kept.info);
  group->RemoveChild(stranger.info);  // not a child
  EXPECT_EQ(group->GetChildren()->GetCount(), 1);
  group->RemoveChild(kept.info);
  EXPECT_EQ(kept->GetParent(), nullptr);
  // Once made, the list stays and is only emptied, unlike the null before the first AddChild.
  EXPECT_TRUE(group->GetChildren()->IsEmpty());

  // A child held elsewhere outlives its group as a top-level description.
  Held survivor(Number("Survivor", 2));
  {
    KcPropertyInfo* parent = Group("Gone", 7);
    parent->AddChild(survivor.info);
    // Drops the group's last reference. Its destruction has to clear the surviving child's parent,
    // or the pointer read below would dangle.
    parent->Release();
  }
  EXPECT_EQ(survivor->GetParent(), nullptr);
  EXPECT_EQ(std::string(survivor->GetPathName()), "Survivor");

  group->AddChild(kept.info);
  group->RemoveAllChildren();
  EXPECT_EQ(kept->GetParent(), nullptr);
  ASSERT_NE(group->GetChildren(), nullptr);
  EXPECT_TRUE(group->GetChildren()->IsEmpty());
}

TEST(PropertyInfo, ListsShareTheirDescriptions) {
  Held width(Number("Width", 1));
  KcPropertyInfoDLP list;
  list.AddTail(width.info);
  {
    KcPropertyInfoDLP copy(list);
    KcPropertyInfoDLP assigned;
    assigned = list;
    EXPECT_EQ(copy.GetHead(), width.info);
    // The holders are width, list, copy and assigned, so this AddRef makes 5. After the scope two
    // of them are left and the next AddRef gives 3.
    EXPECT_EQ(width->AddRef(), 5);
    width->Release();
  }
  EXPECT_EQ(width->AddRef(), 3);
  width->Release();
  KcPropertyInfoDLPiter it(&list);
  EXPECT_EQ(it(), width.info);
  EXPECT_EQ(it(), nullptr);
}

TEST(PropertyInfo, StoresItsTreeAsXml) {
  Held group(Group("Fill", 21));
  KcPropertyInfo* color = Adopt(group.info, Number("Color", 1001));
  // Set on the child alone, so the text shows that the flag is written per description and not
  // taken from the group.
  color->SetIsDispatchData(true);
  const std::string body =
      gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("propertyInfo", *group.info); });
  // Fill has no parent and its default holds no object, so both elements are empty. Color writes
  // its parent as the name Fill; a nested description there would lead back to the children
  // without end. Its missing children become a self-closing element.
  EXPECT_EQ(body,
            "<TSK:propertyInfo>"
            "<TSK:name>Fill</TSK:name><TSK:dispId>21</TSK:dispId>"
            "<TSK:dataType>CFInterface</TSK:dataType><TSK:dynamicValues>true</TSK:dynamicValues>"
            "<TSK:defValue></TSK:defValue><TSK:public>true</TSK:public><TSK:parent></TSK:parent>"
            "<TSK:children><TSK:propertyInfo>"
            "<TSK:name>Color</TSK:name><TSK:dispId>1001</TSK:dispId>"
            "<TSK:dataType>SFFloat</TSK:dataType><TSK:dynamicValues>true</TSK:dynamicValues>"
            "<TSK:defValue><TSK:dataType>SFFloat</TSK:dataType>"
            "<TSK:value>  0.000000000e+000</TSK:value>"
            "</TSK:defValue>"
            "<TSK:public>true</TSK:public><TSK:parent>Fill</TSK:parent><TSK:children/>"
            "<TSK:isDispatchData>true</TSK:isDispatchData><TSK:isAboutData>false</TSK:isAboutData>"
            "</TSK:propertyInfo></TSK:children>"
            "<TSK:isDispatchData>false</TSK:isDispatchData><TSK:isAboutData>false</TSK:isAboutData>"
            "</TSK:propertyInfo>");
}

}  // namespace
