// Control objects: scene objects shown by a real window instead of being
// drawn on the canvas. The form controls, the components (web browser,
// media player, the 3D kit's controls), the script object and the wormhole
// derive from KcControlObj.
//
// A control keeps a box in world coordinates, computed from its location (the
// centre, in inches), width and height when a property batch completes. It
// owns two windows: a host window (KcControlHostWnd, made by the kind) that
// holds the real control, and a tab window (KcControlTab) that shows the
// title above the host window when the border type is TabbedBorder. Windows
// are never made inside a statement: the control asks its display manager,
// which calls back CreateCanvasControl on the user-interface thread. The
// control keeps its windows where its box lies on the screen as the viewer
// scrolls and zooms (the display manager positions all pending controls of a
// canvas in one deferred step), paints its border and tab on the canvas under
// its windows, and copies its control's picture into the output when the
// canvas prints or copies itself to a metafile.
//
// Sizes on the screen: the window rectangle is the box on the canvas grown
// by the border widths (GetBorderSize); a tab sits on the window's top edge,
// flush left, as wide as the title needs but never wider than the control;
// the whole rectangle is window and tab. A fixed-size control keeps the
// pixel size it has at zoom 1 while its centre follows the zoom.
//
// A control registers with the viewer state through its KcVSObserver member,
// which holds a reference on the control while registered.
#pragma once

#include <memory>

#include "axl/controls/control_host_wnd.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"
#include "platform/afx/sync_objects.h"

class KcAxlContext;
class KcCanvasFont;
class KcControlTab;
class KcDataBindObj;
class KcDisplayMgr;
class KcSFEnum;

class KcControlObj : public KcGraphicObj {
 public:
  // The value names are string 12209.
  enum KeBorderType : int {
    NoBorder = 0,
    SingleBorder = 1,
    SunkenBorder = 2,
    RaisedBorder = 3,
    TabbedBorder = 4,
  };
  // The value names are string 15369.
  enum KeScrollbarType : int {
    ScrollbarNone = 0,
    ScrollbarHorizontal = 1,
    ScrollbarVertical = 2,
    ScrollbarBoth = 3,
  };
  // The kind of device context a drawing goes to, numbered as the drawing
  // context's own kinds.
  using KeDCTypesEnum = KcDrawContext::KeDCTypeEnums;

  // The control's registration with the viewer state: its reference count
  // is the control's, and each notification goes to the control's virtual
  // member of the same name.
  class KcVSObserver : public KcViewerStateObserver {
   public:
    explicit KcVSObserver(KcControlObj* control) : m_control(control) {}
    ULONG AddRef() override;
    ULONG Release() override;
    void OnDestroyViewerState(KcViewerState* state) override;
    void OnCameraChange(KcViewerState* state) override;
    void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) override;
    void OnAxlContentChange(KcViewerState* state) override;
    void OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) override;

   private:
    KcControlObj* m_control;
  };

  // ----------------------------------------------------- window management
  // The kind's host window object (with the dialog template of its real
  // control); null when memory runs out.
  virtual KcControlHostWnd* CreateHostWnd() = 0;
  // Takes the display manager and viewer state of the context, makes the
  // host and tab window objects and asks for the windows; false without a
  // display manager or when memory runs out.
  virtual bool InitContext(KcAxlContext* ctx);
  // The layout pass: the windows are brought up to date while they live,
  // nothing while they are asked for, else InitContext.
  virtual bool UpdateContext(KcAxlContext* ctx);
  // Removes the windows or withdraws the request; the window objects stay
  // and the next layout pass starts the control again.
  virtual void DestroyControlSite();
  // The display manager's answer: makes the tab (with a tab) and the host
  // window as children of the canvas window at the rectangles of GetRects.
  virtual bool CreateControl();
  // Places the host window (then the tab) directly behind the topmost child
  // of the canvas window; false when the canvas has no window or a
  // placement fails.
  virtual bool BringToTop();
  // The window box in world coordinates: the box, or for a fixed-size
  // control a box of the same centre and of the size the box has at zoom 1.
  virtual void GetWindowRect(KcWBox& box) const;
  // The window box in canvas-window pixels.
  virtual void GetClientRect(CRect& rect) const;
  // Whether the window may show: not without a live canvas window; on a
  // wormhole's canvas, as that wormhole answers.
  virtual bool IsClientInView() const;
  // Shows, hides and moves the windows to follow the box; with `deferred`
  // the display manager positions them later with the other pending
  // controls of the canvas.
  virtual void UpdateLayout(bool deferred);
  // Moves the windows to the rectangles of GetRects, through the deferral
  // handle when one is given.
  virtual void DoControlPosUpdate(HDWP* deferral);
  // A display manager's repositioning before a paint: the controls waiting
  // in `pending` are taken out of it and, canvas by canvas, move their
  // windows in one deferred positioning, which are then shown at once.
  // Moving may queue controls again, so at most four passes run; what
  // still waits after them is let go.
  static void UpdatePendingPositions(TRefPtrList<KcGlyph>& pending);

  // --------------------------------------------------- viewer-state events
  virtual void OnDestroyViewerState(KcViewerState* state);
  // Records the viewer's place, follows it and asks for the windows when
  // the control came into view.
  virtual void OnCameraChange(KcViewerState* state);
  virtual void OnVariableChange(KcViewerState*, KcVariableDLP*) {}
  virtual void OnAxlContentChange(KcViewerState*) { DestroyControlSite(); }
  // Only for the control's own canvas: the control lets go of the state
  // and of the canvas.
  virtual void OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas);

  // -------------------------------------------------- messages from the host
  virtual void OnWindowDestroyed() {}
  // The display manager will not make the windows.
  virtual void OnCreateDenied() { m_windowPending = false; }
  virtual void SetFontColor(COLORREF color);
  virtual void OnControlResize() {}
  // The host's status area shows the text.
  virtual void OnStatusTextChange(const CString& text);
  // The world's error report gets the text.
  virtual void OnControlError(const CString& text);
  // The user changed the property: the owning execution object redraws
  // when its create method depends on it.
  virtual void OnPropertyChange(LONG dispId);

  // -------------------------------------------------------------- geometry
  // The tab's size for the title (of "12345" when it is empty): text extent
  // plus a fifth of its height on each side; (0, 0) without a tab font.
  virtual CSize GetIdealTabSize(CDC* dc) const;
  // The device size of one border unit (at least 1) and the border widths:
  // WS_BORDER one unit, WS_EX_CLIENTEDGE two, WS_EX_DLGMODALFRAME four.
  virtual void GetBorderSize(int& unitX, int& unitY, int& borderX, int& borderY) const;
  // The whole, tab and window rectangles in canvas-window pixels; false for
  // a tabbed control when no context can be had to measure the tab.
  virtual bool GetRects(CDC* dc, CRect& whole, CRect& tab, CRect& window) const;
  virtual bool HasTab() const { return m_borderType == TabbedBorder; }
  // WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_BORDER for a single
  // border, WS_VISIBLE while visible.
  virtual DWORD GetWindowStyle() const;
  // 0x200 for a sunken border, 0x201 for a raised or tabbed one, else 0.
  virtual DWORD GetExWindowStyle() const;

  // --------------------------------------------------------------- drawing
  // The title in the font and font colour, cut with "..." to fit; nothing
  // when fewer than four characters fit.
  virtual void DrawTabText(CDC* dc, const CRect& rect);
  // The title as it fits the width in the context's font: whole, or its
  // first characters followed by "..." as wide as the part of "..." and the
  // title that fits; false when fewer than four characters of that fit.
  static bool FitTabTitle(CDC* dc, const CString& title, int width, CString& text);
  // The kind of the context: a drawing context's own, a client, metafile,
  // paint or printing context, another class-library context, or none.
  virtual KeDCTypesEnum GetDCType(CDC* dc) const;
  // Background, border and tab under the windows, in the system colours.
  virtual bool DrawControlBorder(CDC* dc);
  // The control window's picture into the context.
  virtual void Print(KcDrawContext* dc);
  virtual bool RequestCreateWindow();

  // ------------------------------------------------- graphic-object members
  void OnPropertiesBegin(KcPropertyContext* context) override;
  // Computes the box from location, width and height, lays the windows out
  // and repaints the tab when the title, font or fixed size changed.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  void OnAncestorVisibilityChange(KcGlyph* ancestor, bool visible) override;
  // The union of tab and window for a tabbed control, else null.
  CRgn* CreateRgn() override;
  bool IsControlObj() const override { return true; }
  void Move(const KcWPoint* offset) override;
  // The whole rectangle in world coordinates, its centre the corner.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // The border and tab; the control's picture when printing.
  void PerformDraw(KcDrawContext* dc) override;
  bool Traverse(KcGlyphVisitor*) override { return true; }
  // The base publishes no properties; the kinds publish their own.
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void SetLineColor(COLORREF) override {}
  void SetLineType(KeLineType) override {}
  void SetLineWidth(double) override {}

  // ------------------------------------------------------------- accessors
  KcControlHostWnd* GetControlHostWnd() const { return m_hostWnd.get(); }
  KcControlTab* GetControlTab() const { return m_tabWnd.get(); }
  // The host's control window; null without a host.
  CWnd* GetControlWnd() const;
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }
  // The lock of the kinds; the base never takes it.
  CCriticalSection* GetCritSection() { return &m_lock; }
  const CString& GetName() const { return GetGlyphName(); }
  const CString& GetTitle() const { return m_title; }
  int GetBorderType() const { return m_borderType; }
  int GetScrollbarType() const { return m_scrollbarType; }
  bool IsFixedSize() const { return m_fixedSize.GetValue(); }
  bool IsBorderScalable() const { return m_borderScalable.GetValue(); }
  bool IsFontScalable() const { return !m_font.GetFixedSize(); }
  bool IsBold() const { return m_font.GetBold(); }
  bool IsItalic() const { return m_font.GetItalic(); }
  COLORREF GetFontColor() const { return m_font.GetColor(); }
  const CString& GetFontName() const { return m_font.GetFaceName(); }
  // The font size in device pixels on the control's canvas.
  int GetFontSizeDP() const;
  bool IsVisible() const { return Visible(); }
  // Visible, and so is every ancestor.
  bool IsVisibleEx() const;
  bool IsRequestPending() const { return m_windowPending; }
  // Between OnPropertiesBegin and OnPropertiesComplete.
  bool IsInPropertyBatch() const { return m_inPropertyBatch; }
  const KcWPoint& GetLocation() const { return *m_location.GetValue(); }
  double GetWidth() const { return m_width.GetValue(); }
  double GetHeight() const { return m_height.GetValue(); }
  // The box computed from the properties, in world coordinates.
  const KcWBox& GetBox() const { return m_box; }
  KcFontObj* GetFontObj() { return &m_font; }
  const KcFontObj* GetFontObj() const { return &m_font; }
  KcViewerState* GetViewerState() const { return m_viewerState; }

  // --------------------------------------------------------------- setters
  bool SetLocation(const KcWPoint& location);
  // The dimension's length in inches.
  bool SetWidth(const KcDimension& width);
  bool SetHeight(const KcDimension& height);
  bool SetFixedSize(bool fixed);
  // False, and no change, outside 0 to 4.
  bool SetBorderType(int type);
  bool SetBorderScalable(bool scalable);
  // False, and no change, outside 0 to 3.
  bool SetScrollbarType(int type);
  bool SetVisibility(bool visible);
  bool SetTitle(const CString& title);
  bool SetFont(const CString& faceName);
  bool SetFontScalable(bool scalable);
  bool SetFontBold(bool bold);
  bool SetFontItalic(bool italic);
  bool SetFontSize(double points);

  // The border types named by string 12209: all five with the tab, the
  // first four without.
  static void GetBorderEnumValues(KcSFEnum* field, bool withTab);
  static void GetScrollbarEnumValues(KcSFEnum* field);

  // The tab rectangle of GetRects in world coordinates; empty when it fails.
  void GetTabRect(KcWBox& box) const;
  // The canvas's cached font for the control's font at its device size;
  // null without a canvas. The caller releases it.
  KcCanvasFont* GetCreateTabFont() const;
  // Selects into the context a new top-down 32-bit DIB section of the
  // rectangle's size filled with the window colour; the bitmap selected
  // before, or null when the section cannot be made.
  HBITMAP GetBitmap32(const CRect& rect, HBITMAP unused, CDC* dc);

  // Keeps a reference to the new binding and releases the old one. True.
  bool BindToData(KcDataBindObj* binding);
  // The binding with a reference for the caller; false without one.
  bool GetDataBinding(KcDataBindObj** binding) const;

  // Tells the owning execution object that the user changed the property
  // of the glyph: the dotted path of glyph names from the glyph up to the
  // execution object, then the property's name, is the identifier tested
  // against the create method's dependencies.
  static void OnGlyphPropertyChange(KcGlyph* glyph, LONG dispId);

  // The box is computed from the properties, not measured.
  void ComputeBoundingBox() {}

 protected:
  // Sets the rows the form controls share, the clipped sizes among them.
  friend class KcFormControl;

  KcControlObj(const CString& name, KcGraphicCanvas* canvas, KeBorderType borderType);
  // Deletes the window objects (destroying live windows) and releases the
  // binding.
  ~KcControlObj() override;
  // Unregisters from the viewer state when still registered.
  void OnFinalRelease() override;

  // The border when visible, and the result of DrawControlBorder; a hidden
  // control resets its hit-test area and answers false.
  bool PreDrawControl(KcDrawContext* dc);
  // PreDrawControl, then the window's own drawing on a screen context (a
  // paint context always) and Print on a metafile or printer context or
  // while the canvas prints.
  void DrawOnScreenElsePrint(KcDrawContext* dc);
  // A new execution context from the display manager on the canvas.
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas);
  // The box from location, width and height through the context's
  // transforms (without a context, through the canvas alone).
  void ComputeBox(KcPropertyContext* context);
  // The form controls' completion of a batch: the box with the location as
  // its top-left corner (y up), the layout, and the batch closed; the
  // base's own completion does not run.
  void PlaceAtCorner(KcPropertyContext* context);
  // A Width or Height row of a form control: the number clipped (negative
  // to 0 with 12054, above 32767 to 32767 with 12060) and set; a value that
  // is not a number is reported, false.
  bool SetClippedSize(KcPropertyContext* context, const CString& identifier, LONG dispId, KcFieldVariant& value,
                      bool width);
  void SetAppearanceChanged() { m_appearanceChanged = true; }
  // Places the control at a box of world units, as the properties would.
  void SetBox(const KcWBox& box) { m_box = box; }

  KcSFVec2 m_location;
  KcSFFloat m_width{0.0};
  KcSFFloat m_height{0.0};

 private:
  // The box between the two points (inches) through the context's
  // transforms, or the canvas's without a context.
  void ComputeBoxBetween(KcPropertyContext* context, KcWPoint first, KcWPoint second);
  void StopObserving();
  // The canvas window, or null without a live one.
  CWnd* GetCanvasWindow() const;
  // Moves the tab and host windows to the rectangles in one step.
  void PlaceWindows(const CRect& tab, const CRect& window);

  CString m_title;
  KcSFBool m_fixedSize{false};
  KeBorderType m_borderType;
  KcSFBool m_borderScalable{false};
  KcFontObj m_font;
  KeScrollbarType m_scrollbarType = ScrollbarNone;
  KcVSObserver m_vsObserver{this};
  KcViewerState* m_viewerState = nullptr;
  KcDisplayMgr* m_displayMgr = nullptr;
  CCriticalSection m_lock;
  std::unique_ptr<KcControlHostWnd> m_hostWnd;
  std::unique_ptr<KcControlTab> m_tabWnd;
  bool m_windowPending = false;
  KcDataBindObj* m_dataBinding = nullptr;
  KcWBox m_box;
  bool m_inPropertyBatch = false;
  bool m_appearanceChanged = false;
  // The viewer's place when the control registered and at the last camera
  // change; kept for the kinds.
  KcWPoint m_viewerLocation;
  double m_viewerElevation = 0.0;
};
