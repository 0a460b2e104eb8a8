// KcActionDisplayToolTip: the tool-tip action of older scenes: the name of
// the object whose tip is shown and the tip's text as a string value. No
// page makes one and it compiles to nothing; a design object reading an
// older record moves its text into the "ToolTipText" property.
//
// Record (after the kind and version): the object id string, then the tip
// text as a tagged property value.
#pragma once

#include "client/korbench/actions/action.h"

class KcPropertyValue;

class KcActionDisplayToolTip : public KcAction {
 public:
  KcActionDisplayToolTip() = default;
  ~KcActionDisplayToolTip() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return DisplayToolTip; }
  void Serialize(CArchive& ar) override;
  // Null: the tip shows through the object's ToolTipText property.
  KcAxlStmt* Compile() const override { return nullptr; }
  // VisitAction, the object id as an object identifier, then the text.
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  // From a DisplayToolTip statement: its object id and a string value over a
  // copy of its text, whose source text is the first of the source texts.
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  const CString& GetObjectId() const { return m_objectId; }
  void SetObjectId(const CString& objectId) { m_objectId = objectId; }
  KcPropertyValue* GetTipText() const { return m_tipText; }
  // Adopts the value and deletes the one held before, unless the same.
  void SetTipText(KcPropertyValue* tipText);

 private:
  KcActionDisplayToolTip(const KcActionDisplayToolTip& other);

  CString m_objectId;
  KcPropertyValue* m_tipText = nullptr;
};
