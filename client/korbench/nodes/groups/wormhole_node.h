// Wormholes: a rectangular window in a scene that shows another scene of
// the same world, its destination, which the viewer can enter at run time.
//
// KcWormholeNode (class 64) keeps the destination's name (what is stored)
// and, while it has a document, the destination scene itself (bound again by
// name whenever the node gets a document). It owns one
// KcWormholeSettingsNode (class 48, made only by its wormhole and read
// inside its record), whose properties, named after the destination's
// parameters, hold the formulas whose values the wormhole passes on. The
// design-only property "LinkedScene" (-2) holds the destination's name; its
// description defaults to the node's own destination.
//
// Records: the wormhole: the shape record, u16 0x0102 (0x0101 read: the old
// top-level font properties move into the font group; 0x0100 is the file
// format exception with cause 2), the settings record (logic record, u16
// 0x0100), the destination name (the bound scene's current name).
//
// Compile: the settings (run mode: a SetVariable per destination parameter
// that has a formula) become the wormhole's create event, then
// CreateWormhole, the property block and InitContext. A run compile of a
// wormhole whose destination names no scene fails with an error line.
#pragma once

#include "client/korbench/design/drawing_cmd.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/logic_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcBuiltInMethod;
class KcVariable;
class KcParamDependencyDLP;
class KcWormholeNode;

class KcWormholeSettingsNode : public KcLogicNode {
 public:
  // Named from string 18241.
  explicit KcWormholeSettingsNode(KcWormholeNode* wormhole = nullptr);
  // The same properties, no wormhole.
  KcWormholeSettingsNode(const KcWormholeSettingsNode& other);

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  void Serialize(CArchive& ar) override;
  // One description per destination parameter (ids 1, 2 ...); false
  // without a wormhole or destination. Values of names that are no
  // parameter stay (hidden), so a parameter renamed back finds its value.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // Its wormhole.
  bool GetReferencedNodes(KcDrawingNodeDLP* nodes) const override;
  // Design: nothing. Run: a SetVariable per destination parameter whose
  // property holds a formula; without a destination an error line (17503)
  // and false.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcWormholeSettingsNode(*this); }

  void SetWormhole(KcWormholeNode* wormhole) { m_wormhole = wormhole; }
  // The property that holds the value passed to the parameter, found or
  // made (null without a parameter).
  KcProperty* GetParameterProperty(const KcVariable* parameter);
  // That value, parsed from text into the parameter's type; false when it
  // does not parse.
  bool SetParameterValue(const KcVariable* parameter, const CString& text);
  // A dependency per destination parameter with the function of its
  // property; how many were appended (0 without a destination).
  int CollectParameterDependencies(KcParamDependencyDLP* dependencies);

 private:
  KcWormholeNode* m_wormhole;
};

class KcWormholeNode : public KcShapeNode {
 public:
  // Bound to the scene, whose name "LinkedScene" then holds, when one is
  // given.
  explicit KcWormholeNode(KcDrawing* destination = nullptr);
  // Properties, links, name and destination name; a clone of the settings;
  // not bound.
  KcWormholeNode(const KcWormholeNode& other);
  ~KcWormholeNode() override;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  void Serialize(CArchive& ar) override;
  // Pushes itself, visits itself; in mode 1 the settings node; then the
  // bound destination when it is not being walked and the visitor follows
  // wormholes.
  bool Accept(KcDrawingVisitor* visitor) override;
  // The settings follow; with a document the destination is bound again by
  // name, without one the binding is dropped (the name stays).
  void SetDocument(KcProjectDoc* document) override;
  void SetOwner(KcPropertyBag* owner) override;
  // The settings node, or the destination, by name (case ignored).
  KcPropertyBag* FindChild(const CString& name) const override;
  // The node's interface, then the settings' under the node's path.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  // The run-time wormhole's properties.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // The name property, then "LinkedScene" (-2, no formulas), whose default
  // is this node's destination.
  bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos) override;
  // "LinkedScene" changed: a new destination.
  void OnPropertyChanged(KcProperty* property) override;
  // A click that enters this wormhole follows the new name.
  void SetName(const CString& name) override;
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcWormholeNode(*this); }
  // The box grips of the glyph's box grown by 3 pixels on every side.
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;

  // The font group (20): bold 3, italic 4, underline 5, face 0, size 2,
  // colour 16.
  bool GetBold(int* state) override;
  bool SetBold(bool on) override;
  bool GetItalic(int* state) override;
  bool SetItalic(bool on) override;
  bool GetUnderline(int* state) override;
  bool SetUnderline(bool on) override;
  int GetFontName(CString* name) override;
  bool SetFontName(const CString& name) override;
  int GetFontSize(double* size) override;
  bool SetFontSize(double size) override;
  int GetTextColor(COLORREF* color) override;
  bool SetTextColor(COLORREF color) override;

  bool IsWormhole() const override { return true; }
  // Property 1.
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;

  KcWormholeSettingsNode* GetSettings() const { return m_settings; }
  // The bound scene's name, else the destination name.
  CString GetTargetName() const;
  // The bound scene; else the project's scene of the destination name.
  KcDrawing* GetTargetDrawing() const;
  // Binds the scene (its name becomes the destination name) or unbinds.
  void BindTarget(KcDrawing* drawing);
  // The destination by name: bound to the project's scene of it when there
  // is a document; "LinkedScene" follows. False when that property cannot
  // be set.
  bool SetTarget(const CString& name);
  // Whether a built-in click method enters this wormhole; it is given back.
  bool HasEnterOnClick(KcBuiltInMethod** method = nullptr) const;
  // Makes (on) or drops (off) the click that enters this wormhole; false
  // when a click method of the user's is in the way.
  bool SetEnterOnClick(bool on);

 private:
  // The font group member's property path.
  bool GetFontBoolean(LONG member, int* state);
  bool SetFontNumber(LONG member, double value);

  CString m_targetName;
  KcDrawing* m_target = nullptr;
  KcWormholeSettingsNode* m_settings;
};

// The palette factories of wormholes.
class KcWormholeFactory : public KcShapeNodeFactory {
 public:
  using KcShapeNodeFactory::KcShapeNodeFactory;
  bool IsWormholeFactory() const override { return true; }
};

class KcRectWormholeFactory : public KcWormholeFactory {
 public:
  KcRectWormholeFactory();
  KcRectWormholeFactory(const KcRectWormholeFactory& other) = default;

  KcShapeNodeFactory* Clone() const override { return new KcRectWormholeFactory(*this); }
  // The template's clone when there is one; otherwise the wormhole dialog
  // picks the destination (Cancel: null) and the new node, named after the
  // factory, is 3 x 2 at (0, 0), border type 3, entered on click when the
  // dialog says so.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
};

// The wormhole dialog (17029): the destination among the project's scenes
// (or typed), and whether a click enters the wormhole.
class KcWormholeDlg : public CDialog {
 public:
  explicit KcWormholeDlg(KcProjectDoc* document, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The destination must be neither empty (15312) nor blank (17741).
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_destination;
  int m_enterOnClick = 1;

 private:
  KcProjectDoc* m_document;
  CComboBox m_destinations;
};

// The undoable change of a wormhole's destination and enter-on-click
// (17377), with or without the wormhole dialog. Nothing changed is no step.
// Each step marks the scenes the level feeds and the scene's document, and
// broadcasts hints 11 (the wormhole) and 3 (code changed).
class KcEditWormholeDestinationCmd : public KcDrawingCmd {
 public:
  // No destination: the wormhole's current one; the click state is the
  // wormhole's.
  KcEditWormholeDestinationCmd(KcDrawingLevel* level, KcWormholeNode* wormhole, const CString* destination,
                               bool showDialog);

  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditWormholeDestinationCmd() override;

 private:
  void Apply(const CString& destination, bool enterOnClick);

  KcDrawingLevel* m_level;
  KcWormholeNode* m_wormhole;
  bool m_showDialog;
  CString m_newDestination;
  bool m_newEnterOnClick;
  CString m_oldDestination;
  bool m_oldEnterOnClick = false;
  CString m_destinationAfter;
  bool m_enterOnClickAfter = false;
};
