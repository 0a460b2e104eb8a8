// The boxes of a world's navigation-structure chart. Each box is a
// navigation item (a canvas tree item of the organisation chart): a title
// bar with the element's name, its parameter rows on the left and, for data
// sets, its column rows on the right. A parameter row of a nested element
// may show an input dot (a value flows in) and the rows of an enclosing
// element output dots (a value flows out); the tree draws a link from an
// output dot to each input dot that it feeds.
//
// Geometry is kept in inches, y growing upwards: the layout box is the
// place the organisation-tree layout gives the item; the item is drawn at
// that box moved by its absolute displacement (its offset plus those of its
// ancestors). The offset is what the designer dragged the box by, and lives
// in the item's layout record (KcNavItemInfo), which the workspace keeps.
//
// Glyphs of an item: the composite item object holds "box" (the body),
// "atpt" (where the parent's connector ends), "ttl" (the title), one group
// "grp" per row ("tbbox" the row, "iw"/"ow" the dots, "txt" the text),
// "sep" (a dotted line between parameter and column rows) and the expand
// button of the tree item.
#pragma once

#include "axl/world/axl_context.h"
#include "datapak/ptr_list.h"
#include "gpk/axes/canvas_tree.h"
#include "gpk/canvas/world_geometry.h"
#include "platform/afx/cstring.h"

class KcBoundedObj;
class KcBoundedTextObj;
class KcCompositeObj;
class KcConnectionPointObj;
class KcDrawing;
class KcDrawingNode;
class KcEllipseObj;
class KcGraphicObj;
class KcLineObj;
class KcNavItemInfo;
class KcNavTree;
class KcParamDependencyDLP;
class KcPropertyBag;
class KcRectangleObj;
class KcVariableDLP;

// The execution context of a chart's rows: a registry of a row's glyphs by
// name while they are made (the row's bounded object then keeps the
// table). It runs no world, so its host queries answer nothing; extension
// function libraries are the studio's loaded ones.
class KcNavAxlContext : public KcAxlContext {
 public:
  explicit KcNavAxlContext(KcGraphicCanvas* canvas) : KcAxlContext(canvas, 100.0) {}

  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override;
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
};

class KcNavTextBox {
 public:
  enum KeKind : int { ParameterBox = 0, ColumnBox = 1 };

  KcNavTextBox(const CString& name, int kind, bool inputDot, bool outputDot)
      : m_name(name), m_kind(kind), m_inputDot(inputDot), m_outputDot(outputDot) {}
  KcNavTextBox(const KcNavTextBox&) = delete;
  KcNavTextBox& operator=(const KcNavTextBox&) = delete;
  virtual ~KcNavTextBox();

  const CString& GetName() const { return m_name; }
  int GetKind() const { return m_kind; }
  bool HasInputDot() const { return m_inputDot; }
  bool HasOutputDot() const { return m_outputDot; }
  bool IsUnlinked() const { return m_unlinked; }

  // Holds the group (a reference), releasing the old one.
  void SetBoundedObj(KcBoundedObj* group);
  KcBoundedObj* GetBoundedObj() const { return m_group; }
  // The group composite, or null before the glyphs exist.
  KcCompositeObj* GetGroup() const;
  // The named glyph of the group ("tbbox", "iw", "ow", "txt"), or null.
  KcGraphicObj* GetGlyph(const char* name) const;
  KcGraphicObj* GetInputDot() const { return GetGlyph("iw"); }
  KcGraphicObj* GetOutputDot() const { return GetGlyph("ow"); }
  // Red text while unlinked, black once linked.
  void SetLinked(bool linked);
  // Makes the row's group and appends it to the item's composite; false
  // (after 12001) when memory ran out. Nothing when the group exists.
  bool CreateGlyphs(KcCompositeObj* itemComposite);

 private:
  CString m_name;
  KcBoundedObj* m_group = nullptr;
  bool m_unlinked = false;
  int m_kind;
  bool m_inputDot;
  bool m_outputDot;
};

// Sizes of an item and its rows, in inches.
namespace korvane::nav {
inline constexpr double kItemWidth = 0.8;
inline constexpr double kMinItemHeight = 0.5;
inline constexpr double kTitleHeight = 1.0 / 6;
inline constexpr double kGap = 5.0 / 72;
inline constexpr double kRowHeight = 5.0 / 36;
inline constexpr double kRowSpace = 1.0 / 24;
inline constexpr double kRowShift = 5.0 / 72;
inline constexpr double kDotSize = 1.0 / 24;
inline constexpr double kDotInset = 1.0 / 36 + 1.0 / 48;
inline constexpr double kTextInset = 1.0 / 36;
inline constexpr double kDottedTextInset = 7.0 / 72;
inline constexpr double kButtonHeight = 1.0 / 24;
// The height of an item with p parameter rows and c column rows.
double ItemHeight(int parameters, int columns, bool button);
}  // namespace korvane::nav

class KcNavItem : public KcCanvasTreeItem {
 public:
  KcNavTree* GetNavTree() const;
  KcNavItem* GetParent() const { return static_cast<KcNavItem*>(KcCanvasTreeItem::GetParent()); }
  KcNavItem* GetFirstChild() const { return static_cast<KcNavItem*>(KcCanvasTreeItem::GetFirstChild()); }
  KcNavItem* GetNextSib() const { return static_cast<KcNavItem*>(KcCanvasTreeItem::GetNextSib()); }

  // ------------------------------------------------------- item overrides
  // The layout box widened by the rows that stick out.
  void GetBoundingBoxInches(KcWBox& box) const override;
  void GetPositionBoxInches(KcWBox& box) const override { box = m_layoutBox; }
  // The layout box is the item's box: nothing is measured.
  void UpdateBoundingBox(KcPropertyContext*) override {}
  bool GetChildButtonPos(KcWPoint& point) const override;
  // The organisation layout: the box's horizontal centre to x, its top to
  // y (inches); the item object moves along.
  void MoveItemTo(KcPropertyContext* context, double x, double y) override;
  void SetName(const CString& name) override;
  KcGraphicObj* GetLinkEndObj() const override;
  KcGraphicObj* CreateItemObj() override;

  // ------------------------------------------------------------ the kinds
  // Places and styles every glyph at the layout box moved by the absolute
  // displacement.
  virtual void UpdateItemObj();
  virtual KcDrawing* GetDrawing() const = 0;
  virtual KcDrawingNode* GetNode() const { return nullptr; }
  virtual bool RefreshParameters() { return false; }
  virtual bool RefreshName() { return false; }
  virtual void OnItemClicked(int button, bool shift, bool control);
  // One dependency per parameter row fed by a value; how many.
  virtual int GetParamDependencies(KcParamDependencyDLP*) { return 0; }
  // The design object whose properties are the item's parameters.
  virtual KcPropertyBag* GetParameterOwner() const { return nullptr; }
  virtual CString GetToolTipText() const { return GetName(); }
  virtual bool CanOpen() const { return false; }
  virtual bool Open() { return false; }
  virtual UINT GetContextMenuId() const = 0;
  virtual bool OnObjectRemoved(KcPropertyBag*) { return false; }
  virtual bool HasInputDots() const = 0;
  virtual bool HasOutputDots() const = 0;
  // The kind word of the chart listing: general, scene, wormhole, data.
  virtual const char* GetKindName() const = 0;
  // The element's own name in item paths.
  virtual CString GetPathName() const { return GetName(); }

  void ResetOffset() { SetOffset(KcWPoint(0, 0), false); }
  // Takes the offset from where the body now stands and stores it.
  void StoreOffset();
  // The column row of the name; else, when parameter rows carry output
  // dots, the parameter row of the name; else null.
  KcNavTextBox* FindRow(const CString& name) const;

  bool AddParameterBox(const CString& name);
  bool AddColumnBox(const CString& name);
  void RemoveParameterBox(const CString& name);
  void RemoveColumnBox(const CString& name);
  KcNavTextBox* FindParameterBox(const CString& name) const;
  KcNavTextBox* FindColumnBox(const CString& name) const;
  KcGraphicObj* GetParameterInputDot(const CString& name) const;
  // Rows follow the list: stale ones go (also those whose name changed
  // only in letter case), missing ones come. Whether anything changed.
  bool SyncParameterBoxes(const KcVariableDLP* parameters);
  // The first row, parameters first, whose group holds the screen point.
  KcNavTextBox* HitTestBox(const KcSPoint& point) const;

  // Moves the item and its subtree by the change; with `store` the layout
  // record (and every other item showing it) takes the offset.
  void SetOffset(const KcWPoint& offset, bool store);
  // Puts the body at the layout box plus the absolute displacement.
  void ApplyOffset();
  KcWPoint GetAbsoluteOffset() const;
  const KcWPoint& GetOffset() const { return m_offset; }
  KcNavItemInfo* GetItemInfo() const { return m_info; }
  const KcWBox& GetLayoutBox() const { return m_layoutBox; }
  const TPtrList<KcNavTextBox>& GetParameterBoxes() const { return *m_parameters; }
  const TPtrList<KcNavTextBox>& GetColumnBoxes() const { return *m_columns; }
  // The chart's path of the item: "General" at the root, else the
  // enclosing items' path names and its own joined by ".".
  CString GetChartPath() const;

  // Where a row's centre, text box and dots stand (inches, displacement
  // included). False for a row the item does not hold.
  struct RowPlace {
    KcWPoint centre;
    KcWPoint inputDot;
    KcWPoint outputDot;
  };
  bool GetRowPlace(const KcNavTextBox* row, RowPlace& place) const;
  // The body's box as drawn (inches).
  KcWBox GetShownBox() const;

  // Opens or activates the frame showing the scene.
  static bool OpenSceneFrame(KcDrawing* scene);

 protected:
  KcNavItem(KcNavTree* tree, KcNavItemInfo* info, const CString& name);
  ~KcNavItem() override;
  void OnFinalRelease() override;
  // The item object exists: lay out again, new box, tell the tree.
  void OnRowsChanged();
  bool RemoveAllParameterBoxes();
  bool RemoveAllColumnBoxes();

 private:
  bool AddBox(TPtrList<KcNavTextBox>* list, const CString& name, int kind, bool inputDot, bool outputDot);
  void RemoveBox(TPtrList<KcNavTextBox>* list, KcNavTextBox* box);
  void UpdateSeparator();
  KcCompositeObj* GetComposite() const;
  // Inches to world of a vector.
  KcWPoint ToWorldVector(const KcWPoint& inches) const;
  void MoveSubtreeObjects(const KcWPoint& world);

  TPtrList<KcNavTextBox>* m_parameters;
  TPtrList<KcNavTextBox>* m_columns;
  // The glyphs "box", "atpt", "ttl" and "sep", kept here as every layout
  // places them (the item's glyph table holds their references; only
  // CreateItemObj puts the first three there, only UpdateSeparator puts or
  // takes the separator).
  KcRectangleObj* m_body = nullptr;
  KcConnectionPointObj* m_attach = nullptr;
  KcBoundedTextObj* m_title = nullptr;
  KcLineObj* m_separator = nullptr;
  KcWPoint m_offset;
  KcNavItemInfo* m_info;
  KcWBox m_layoutBox;
};
