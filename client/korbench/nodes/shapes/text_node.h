// Text nodes: a block of text (a constant or a formula) laid out in a box
// with a font, alignment, inner margins and an optional border.
//
// KcTextNode (class 40) publishes the run-time bounded text's properties
// (3 text, 4 location, 5 anchor, 6/7 size, 8/9 fit, 10/11 alignment, 12-15
// margins, 0 the font group, 2 the border group) and compiles to a
// KcStmtCreateGraphic of the wrapped-text glyph (1) and its property block.
// In design mode a text whose value comes from the data shows its default,
// or the display text (the evaluated default, or "(Expression)").
//
// KcBoundedTextNodeOld (class 1) only reads old scenes: a group whose font
// and border children are merged into the node's font (0) and border (2)
// groups; it is replaced by a KcTextNode once read.
//
// Records: KcTextNode the graphic record, u16 0x0100. KcBoundedTextNodeOld
// the group record, u16 0x0101-0x0103 (0x0100 is the format exception,
// cause 2); 0x0101 and 0x0102 then name the font child and list the border
// child.
#pragma once

#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"

class KcSftn;

class KcTextNode : public KcGraphicNode {
 public:
  // Named from string 18071.
  KcTextNode();
  KcTextNode(const KcTextNode& other) = default;

  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 1; }
  // Compiles itself, or in design mode a copy that shows the display text
  // when the text depends on data and has no default to show.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcTextNode(*this); }
  bool HasBoxSelection() const override { return true; }
  // The box grips around the text grown by 3 pixels.
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;
  // The display text.
  bool GetClipboardText(CString& text) const override;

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
  // The format the text's formatnum calls apply: 0 none, 1 one (the first
  // for a constant, lookup or single call), 2 two that differ.
  int GetNumberFormat(CString* format) override;
  // Rewrites the text's formatnum formats; true when there is nothing to
  // rewrite.
  bool SetNumberFormat(const CString& format) override;
  int GetHorzAlignment(int* alignment) override;
  int GetVertAlignment(int* alignment) override;
  // 0, 1 or 2 only.
  bool SetHorzAlignment(int alignment) override;
  bool SetVertAlignment(int alignment) override;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  // The width (6), fit width (8) off.
  bool SetWidth(const KcDimension& width) override;
  // The height (7), then fit height (9) off.
  bool SetHeight(const KcDimension& height) override;
  // Keeps the anchor point where the anchor names it on the new box; then
  // the flagged dimensions.
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;

  // The text parsed as the property's value (main and default).
  bool SetTextValue(const CString& text);
  // The text's main value becomes the formula (adopted).
  bool SetTextFormula(KcSftn* function);
  // No text property, or neither value has source text.
  bool IsTextEmpty() const;
  int GetAnchor();
  bool SetAnchor(int anchor);
  bool GetFitWidth();
  bool GetFitHeight();
  // Whether the lines wrap at the box's width (fit width off), and whether
  // the box follows the text (fit width or fit height on).
  bool GetWordWrap() { return !GetFitWidth(); }
  bool GetAutoSize() { return GetFitWidth() || GetFitHeight(); }
  bool SetFitWidth(bool on);
  bool SetFitHeight(bool on);
  // The four margins (12-15), all or none.
  bool GetMargins(double* left, double* right, double* top, double* bottom);
  bool SetMargins(double left, double right, double top, double bottom);
  bool SetFixedSize(bool on);
  // The font's size (0/5), bold flag (0/6) and fixed-size flag (0/9) by
  // their paths, as the host chart's title sets them.
  bool SetTextProperty05(double size) { return SetFontSize(size); }
  bool SetTextProperty06(bool on) { return SetBold(on); }
  bool SetTextProperty09(bool on) { return SetFixedSize(on); }
  bool SetStrikeOut(bool on);
  bool SetBorderPenColor(COLORREF color);
  bool SetBorderPenWidth(double width);
  bool SetBorderPenStyle(int style);
  bool SetBorderFillStyle(int style);
  bool SetBorderFillColor(COLORREF color);
  bool SetBorderFillFlag(bool on);
  bool SetBorderFlag(bool on);

 private:
  // 1 or 0 for a boolean at the font path, 2 otherwise.
  int GetFontFlag(LONG member);
  bool SetPathBoolean(std::initializer_list<LONG> path, bool on);
  bool SetPathNumber(std::initializer_list<LONG> path, double number);
};

class KcBoundedTextNodeOld : public KcGroupNode {
 public:
  KcBoundedTextNodeOld();

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  bool IsObsolete() const override { return true; }
  // A KcTextNode of the name, properties and event methods.
  KcDrawingNode* CreateReplacement() override;
  bool CanAddChild(KcDrawingNode*) const override { return false; }
  bool InsertChild(KcDrawingNode*, KcDrawingNode*) override { return false; }
  bool KeepsWhenEmptied() const override { return true; }

 private:
  // Moves each property of the named child into the node (the font child's
  // 4-13 but 10 to (0, id), the border child's to (2, path...)), then
  // removes the child.
  void MergeChild(const CString& name, bool font);
};
