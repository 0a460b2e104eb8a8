// A design object of a test class with a small table of property
// descriptions, for the studio's tests and its fuzz entries.
#pragma once

#include <utility>

#include "client/korbench/props/property_bag.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/property_info.h"

namespace korbench_test {

// Dispatch ids of the test class.
enum : LONG {
  kVisible = 1,
  kWidth = 2,
  kName = -1,
  kFill = 21,
  kFillColor = 1001,
  kFillVisible = 104,
  kToolTip = 30,
  kCaption = 31,
  kLocation = 32,
  kVertices = 33,
  kPercent = 34,
  kFillPattern = 100,
};

// The test class: Visible (boolean, 1, default true), Width (number, 2),
// Name (text, -1), the group Fill (21) with Color (1001), Visible (104) and
// Pattern (100), ToolTipText (30), Caption (31), Location (point, 32),
// Vertices (33) and Percent (34). Optional parts are switched on by the
// test.
class TestObject : public KcPropertyBag {
 public:
  explicit TestObject(UINT defaultNameId = 18075, CString name = "Rect1")
      : KcPropertyBag(defaultNameId), m_name(std::move(name)) {}
  TestObject(const TestObject& other) = default;

  CString GetName() const override { return m_name; }
  bool Accept(KcDrawingVisitor*) override { return true; }
  void SetDocument(KcProjectDoc*) override {}
  KcProjectDoc* GetDocument() const override { return nullptr; }
  void SetOwner(KcPropertyBag*) override {}
  KcPropertyBag* GetOwner() const override { return nullptr; }
  KcPropertyBag* FindChild(const CString&) const override { return nullptr; }

  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override {
    if (failDescriptions) return false;
    if (noDescriptions) return true;
    auto* visible = new KcPropertyInfo("Visible", kVisible, SFBool, VT_BOOL);
    const KcSFBool shown(true);
    visible->SetDefaultValue(&shown);
    Add(infos, visible);
    Add(infos, new KcPropertyInfo("Width", kWidth, SFFloat, VT_R8));
    Add(infos, new KcPropertyInfo("Name", kName, SFString, VT_BSTR));
    auto* fill = new KcPropertyInfo("Fill", kFill, CFInterface, VT_DISPATCH);
    AddChild(fill, new KcPropertyInfo("Color", kFillColor, SFColor, VT_I4));
    AddChild(fill, new KcPropertyInfo("Visible", kFillVisible, SFBool, VT_BOOL));
    AddChild(fill, new KcPropertyInfo("Pattern", kFillPattern, SFFillTypeEnum, VT_I4));
    Add(infos, fill);
    if (withToolTip) Add(infos, new KcPropertyInfo("ToolTipText", kToolTip, SFString, VT_BSTR));
    Add(infos, new KcPropertyInfo("Caption", kCaption, SFString, VT_BSTR));
    Add(infos, new KcPropertyInfo("Location", kLocation, SFVec2, VT_BSTR));
    Add(infos, new KcPropertyInfo("Vertices", kVertices, MFVec2, VT_BSTR));
    Add(infos, new KcPropertyInfo("Percent", kPercent, SFPercentage, VT_R8));
    return true;
  }

  // Hands the Fill group to another object when one is set.
  KcPropertyBag* ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo) override {
    if (fillOwner != nullptr && info != nullptr && info->GetDispId() == kFill) return fillOwner;
    return KcPropertyBag::ResolvePath(info, outInfo);
  }

  bool withToolTip = true;
  bool keepsToolTips = false;
  bool failDescriptions = false;
  bool noDescriptions = false;
  KcPropertyBag* fillOwner = nullptr;

 protected:
  bool KeepsToolTipActions() const override { return keepsToolTips; }

 private:
  static void Add(KcPropertyInfoDLP* infos, KcPropertyInfo* info) {
    infos->AddTail(info);
    info->Release();
  }
  static void AddChild(KcPropertyInfo* group, KcPropertyInfo* member) {
    group->AddChild(member);
    member->Release();
  }

  CString m_name;
};

// Holds a new object and releases it at the end of the scope.
struct ObjectHolder {
  ObjectHolder() : object(new TestObject) {}
  ~ObjectHolder() { object->Release(); }
  TestObject* operator->() const { return object; }
  TestObject* object;
};

// Holds a description and releases it at the end of the scope.
struct InfoHolder {
  explicit InfoHolder(KcPropertyInfo* made) : info(made) {}
  ~InfoHolder() { info->Release(); }
  InfoHolder(const InfoHolder&) = delete;
  InfoHolder& operator=(const InfoHolder&) = delete;
  KcPropertyInfo* info;
};

}  // namespace korbench_test
