// The property-bag commands: undoable changes to one design object of a
// level. Set or clear a property (KcEditPropertyCmd), insert, delete and
// edit event method sources, link a data node to another query
// (KcChangeQueryCmd) and add a drill-down click (KcInsertDrilldownCmd).
// Each keeps owned copies of what it changes, and every Undo and Redo works
// on fresh copies, so it can go back and forth any number of times.
//
// The query chooser and the drill-down wizard belong to the studio's
// dialogs; the commands take their answers through the two small
// interfaces below, which tests and tools answer themselves.
#pragma once

#include <memory>

#include "client/korbench/design/lod_cmds.h"
#include "gpk/props/disp_id_array.h"

class CWnd;
class KcActionJump;
class KcDataNode;
class KcEvent;
class KcMethodSource;
class KcAction;
class KcParamSettingDLP;
class KcPropertyBag;
class KcPropertyInfo;
class KcProperty;
class KcPropertyValue;
class KcQueryLinkNode;
class KcDrawingNode;
class KcBindQueryLinksVisitor;
class KcVariableDLP;

// Picks the query a data node links to: a new link node for it (one
// reference for the caller), or null for Cancel.
class KiQueryLinkChooser {
 public:
  virtual ~KiQueryLinkChooser() = default;
  virtual KcDrawingNode* ChooseQueryLink(KcProjectDoc* document, KcQueryLinkNode* current, CWnd* parent) = 0;
};

// What the drill-down wizard answered: the scene to jump to (an existing
// one, or the name of a new one), the jump action and the settings whose
// names become new parameters of the target.
class KiDrilldownAnswers {
 public:
  virtual ~KiDrilldownAnswers() = default;
  virtual CString GetTargetSceneName() const = 0;
  virtual KcDrawing* GetExistingTarget() const = 0;
  virtual KcActionJump* GetJumpAction() const = 0;
  virtual const KcParamSettingDLP* GetNewParameterSettings() const = 0;
};

class KcPropertyBagCmd : public KcLODCmd {
 public:
  KcPropertyBagCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, UINT nameId, bool broadcast);

  int GetKind() const override { return 5; }
  KcPropertyBag* GetObject() const { return m_object; }

 protected:
  ~KcPropertyBagCmd() override;
  // The scenes that depend on the level compile again.
  void MarkAffected() const;
  // The hint (3 or 4) with the level and the object, when broadcast (or
  // always).
  void BroadcastChange(int hint, bool always = false) const;

 private:
  KcPropertyBag* m_object;
  bool m_broadcast;
};

class KcMethodSourceCmd : public KcPropertyBagCmd {
 public:
  // Keeps a copy of the method (none for null).
  KcMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, const KcMethodSource* method,
                    UINT nameId, bool broadcast);
  const KcMethodSource* GetMethod() const { return m_method; }

 protected:
  ~KcMethodSourceCmd() override;
  // A fresh copy of the method given to the object; false when the object
  // refuses it (it has a method of that name).
  bool AddCopy(const KcMethodSource* method) const;

  KcMethodSource* m_method = nullptr;
};

class KcInsertMethodSourceCmd : public KcMethodSourceCmd {
 public:
  // The method is made for the event in EnableUndo.
  KcInsertMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, KcEvent* event,
                          bool builtIn, bool broadcast);
  KcInsertMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                          const KcMethodSource* method, bool broadcast);

  bool EnableUndo() override;
  bool EnableRedo() override;
  // Fails, recording nothing, when the object already has a method of the
  // name: undo must never take away a method the command did not add.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_eventName;
  bool m_builtIn = true;
};

class KcDeleteMethodSourceCmd : public KcMethodSourceCmd {
 public:
  KcDeleteMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                          const KcMethodSource* method, bool broadcast);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};

class KcEditMethodSourcePropertiesCmd : public KcMethodSourceCmd {
 public:
  // The method copy keeps the settings and action before; the new ones are
  // copied (either may be null).
  KcEditMethodSourcePropertiesCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                  const KcMethodSource* method, const KcParamSettingDLP* newSettings,
                                  const KcAction* newAction, bool broadcast);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditMethodSourcePropertiesCmd() override;

 private:
  bool Apply(const KcParamSettingDLP* settings, const KcAction* action) const;

  KcParamSettingDLP* m_newSettings = nullptr;
  KcAction* m_newAction = nullptr;
};

class KcPropertyCmd : public KcPropertyBagCmd {
 public:
  KcPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                UINT nameId, bool broadcast);
  // The description looked up by the property's path name.
  KcPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, const KcProperty* property,
                UINT nameId, bool broadcast);

  const CString& GetPathName() const { return m_pathName; }

 protected:
  void SetPath(const KcPropertyInfo* info);

  CString m_pathName;
  KcDispIDArray m_dispPath;
};

class KcEditPropertyCmd : public KcPropertyCmd {
 public:
  // Keeps a copy of the value; null clears the property. Name id 0 names
  // the command after the path (17374).
  KcEditPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                    const KcPropertyValue* newValue, UINT nameId, bool broadcast);

  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertyCmd() override;

 private:
  // The shared step: none removes the property; a value the object accepts
  // is set, and also made the default when it evaluates without error and
  // holds no lookup.
  bool SetValue(const KcPropertyValue* value) const;

  KcPropertyValue* m_newValue = nullptr;
  KcPropertyValue* m_oldValue = nullptr;
  KcPropertyValue* m_valueAfter = nullptr;
};

class KcChangeQueryCmd : public KcPropertyBagCmd {
 public:
  KcChangeQueryCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDataNode* dataNode, KiQueryLinkChooser* chooser);

  int GetKind() const override { return 5; }
  bool Do() override { return DoWithParent(nullptr); }
  bool Undo() override;
  bool Redo() override;
  // The chooser picks the query; Cancel, or a link that is not a query
  // link, fails and changes nothing.
  bool DoWithParent(CWnd* parent);

 protected:
  ~KcChangeQueryCmd() override;

 private:
  bool SetLink(KcQueryLinkNode* link);

  KiQueryLinkChooser* m_chooser;
  KcQueryLinkNode* m_oldLink = nullptr;
  KcQueryLinkNode* m_newLink = nullptr;
};

class KcInsertDrilldownCmd : public KcMethodSourceCmd {
 public:
  KcInsertDrilldownCmd(KcProjectDoc* document, KiDrilldownAnswers* wizard, KcDrawingLevel* level,
                       KcPropertyBag* clickedObject);

  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

  KcDrawing* GetTarget() const { return m_target; }

 protected:
  ~KcInsertDrilldownCmd() override;

 private:
  bool AddTargetScene();
  void RemoveTargetScene();
  bool AddParameters();
  // The target's query links take the passed parameters where unset.
  void BindQueryLinks();
  void SetTarget(KcDrawing* target);

  KiDrilldownAnswers* m_wizard;
  CString m_targetName;
  KcDrawing* m_target = nullptr;
  bool m_newScene;
  KcMethodSource* m_oldClick = nullptr;
  KcMethodSource* m_newClick = nullptr;
  KcParamSettingDLP* m_newParameters = nullptr;
  // The parameters the command added to an existing target.
  KcVariableDLP* m_addedParameters = nullptr;
  // The target's parameters that the jump sets, and the target's query
  // links that read them in properties that had no value.
  KcVariableDLP* m_passedParameters = nullptr;
  std::unique_ptr<KcBindQueryLinksVisitor> m_boundLinks;
};
