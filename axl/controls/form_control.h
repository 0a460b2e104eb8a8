// What the form controls (push button, check box, option button, text box,
// rich text, combo box, list box, sliders) share: the window side's routing
// of input into scene events, the standard events' names and parameters,
// the size rows' clipping, the font a control window gets, the print
// offset of a control window, and the Enter key's walk over the default
// buttons of a canvas window.
//
// A form control's window offers every message first to the canvas's
// child-message filter, then to its host's keyboard navigation (Tab,
// Shift+Tab, Escape); a message either takes is answered 0 and fires no
// event. Key down, key press and the mouse events fire before the window's
// default handling, key up and the focus events after it.
#pragma once

#include "gpk/props/field_types.h"
#include "gpk/props/variable.h"
#include "platform/afx/afx.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/gdi/gdi_types.h"

class CDC;
class CFont;
class CWnd;
class KcControlHostWnd;
class KcControlObj;
class KcFieldVariant;
class KcFontObj;
class KcGraphicCanvas;
class KcPropertyContext;
class KcPropertyTarget;
class KcSFBool;
class KcSFString;

class KcFormControl {
 public:
  // The dispatch ids of the events the form controls share.
  enum : LONG {
    ClickDispId = -600,
    DblClickDispId = -601,
    KeyDownDispId = -602,
    KeyPressDispId = -603,
    KeyUpDispId = -604,
    MouseDownDispId = -605,
    MouseMoveDispId = -606,
    MouseUpDispId = -607,
    GotFocusDispId = 1,
    LostFocusDispId = 2,
  };

  KcFormControl() = delete;

  // The dispatch ids a kind gives the rows that most form controls share;
  // -1 where the kind has no such row. The text row is Caption or Text.
  struct CommonRows {
    LONG text = -1;
    LONG toolTip = -1;
    LONG location = -1;
    LONG width = -1;
    LONG height = -1;
    LONG visible = -1;
    LONG enabled = -1;
    LONG font = -1;
  };
  // Sets a shared row: the text into `text`, the tool-tip text, the
  // location, a clipped width or height, the visibility, the enabled flag
  // into `enabled`. The font row (set through its members) and a value of
  // the wrong type are reported as a bad type, an id that is no shared row
  // as a property the class lacks; false then.
  static bool SetCommonProperty(KcControlObj* control, const CommonRows& rows, KcSFString* text, KcSFBool* enabled,
                                KcPropertyContext* context, const CString& identifier, LONG dispId,
                                KcFieldVariant& value);
  // Reports a value that is not of the expected field type; false.
  static bool ReportBadType(KcControlObj* control, KcPropertyContext* context, const CString& identifier,
                            LONG dispId, KcFieldVariant& value, KeFieldType expected);

  // The host of a control window: its parent window when that is a host.
  static KcControlHostWnd* HostOf(CWnd* window);

  // The canvas's filter, then the host's navigation; true when either took
  // the message.
  static bool FilterMessage(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);
  // The same for a window of the host that is not its child (a pop-up).
  static bool FilterHostMessage(KcControlHostWnd* host, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Key down, key press and the mouse events of the message, raised
  // through the window's host; a button going up is written to
  // *lastReleased (1 left, 2 right, 4 middle) first.
  static void RaiseBeforeDefault(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam, int* lastReleased);
  // Key up and the focus events of the message.
  static void RaiseAfterDefault(CWnd* window, UINT message, WPARAM wParam);

  // The edit command (copy, paste, cut, undo) of C, V, X or Z pressed
  // with Ctrl; 0 for another key or without Ctrl.
  static UINT ClipboardCommandOf(WPARAM key);

  // Click, DblClick, KeyDown, KeyPress, KeyUp, MouseDown, MouseMove,
  // MouseUp, GotFocus and LostFocus, in that order.
  static void AddStandardEventDispIds(CDWordArray& ids);
  // The name of a shared event id (a string that cannot be loaded is shown,
  // 1016, and answers false); false for another id.
  static bool GetStandardEventName(LONG dispId, CString& name);
  // The parameters of a shared event id (mouse events at a zero point):
  // Click and DblClick "Button", keys "KeyCode" and "Shift" or "KeyAscii",
  // mouse events "Button", "Shift", "X" and "Y", focus events none. False
  // for another id.
  static bool GetStandardEventParams(LONG dispId, KcVariableDLP* params);

  // The font's record at its device height on the canvas (negative, in
  // logical units); false when the font gives none.
  static bool GetLogFont(const KcFontObj& font, const KcGraphicCanvas* canvas, LOGFONTA* logFont);

  // The window takes a font made from the record, without redrawing; the
  // font it had before is deleted.
  static void ReplaceFont(CWnd* window, CFont& font, const LOGFONTA& logFont);

  // A 12 by 12 glyph of the strip (from `sourceX`) at the rectangle's left,
  // `scale` times as large, then a gap of half a glyph and the caption in
  // the font and colour, with a focus rectangle when asked; the background
  // first. The rectangle's left ends after the gap.
  struct GlyphCaption {
    CDC* strip = nullptr;
    int sourceX = 0;
    double scale = 1.0;
    COLORREF background = 0;
    CString text;
    CFont* font = nullptr;
    COLORREF textColour = 0;
    bool focus = false;
    bool mirrored = false;
  };
  static void DrawGlyphAndCaption(CDC* dc, CRect rect, const GlyphCaption& what);

  // Where a control window's picture starts in a context: on a printer the
  // corner of the control's client rectangle, else the window's origin in
  // the canvas window.
  static CPoint GetPrintOffset(const KcControlObj* control, CWnd* window, CDC* dc);

  // The scroll bars of a control window printed beside its client area R
  // (the window's client rectangle at (0, 0) of the context): with room to
  // its right, a vertical bar of that width and R's height at (R.right,
  // R.top); with room below, a horizontal bar at (R.left, R.bottom) of R's
  // width. Each is a scroll bar made for the moment with the window's
  // scroll information and printed through WM_PRINTCLIENT; a bar without
  // scroll information is left out. False when a bitmap cannot be made.
  static bool PrintScrollBars(CWnd* window, CDC* dc, const CRect& client, int roomRight, int roomBelow);
  // The window paints its client area (WM_PRINTCLIENT) straight into the
  // context, at the context's origin and cut to the client rectangle's
  // size: onto a printer its text stays text.
  static void PrintClientInto(CWnd* window, CDC* dc, const CRect& client);

  // Clicks (Click with Button 0) every push button of the canvas window
  // that is a default button, enabled or not.
  static void ClickDefaultButtons(CWnd* canvasWindow);
  // The Enter key of a text box, combo box or list box: Click with Button 0
  // on the first push button of the canvas window, from the top of its
  // window order, that is a default button with a live window; false
  // without one.
  static bool ClickFirstDefaultButton(CWnd* canvasWindow);
};

// The clicks of a window that makes its own (text box, rich text): a
// button going up after it went down in the window is Click with that
// button, a double click after a click DblClick; focus lost disarms.
class KcEditClicks {
 public:
  // Arms on a press and raises the key and mouse events before the
  // window's default handling (a double click raises none of them).
  void BeforeDefault(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);
  // Key up after the default handling, then Click or DblClick.
  void AfterDefault(CWnd* window, UINT message, WPARAM wParam);
  void Disarm() { m_armed = m_clicked = false; }

 private:
  bool m_armed = false;
  bool m_clicked = false;
  int m_lastReleased = 0;
};

// The window of an owner-drawn glyph button (check box, option button): the
// form controls' routing and events around the button's handling, DblClick,
// the background, and drawing through the kind's Draw on WM_DRAWITEM,
// WM_PAINT and WM_PRINT with the kind 1 pressed, 3 disabled, else normal.
class KcGlyphButton : public CButton {
 public:
  // The glyph strip of the bitmap resource, mirrored when the application
  // runs mirrored; null when missing. The caller owns it.
  static HBITMAP LoadStrip(UINT resourceId);

  virtual void Draw(CDC* dc, CRect rect, int kind) = 0;
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  int GetLastReleasedButton() const { return m_lastReleased; }

 protected:
  // The colour the window is erased with.
  virtual COLORREF GetBackground() const = 0;
  // A key that went past the canvas and the host's navigation; true when
  // the kind took it (no events, no default handling).
  virtual bool OnRoutedKeyDown(WPARAM) { return false; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnDoubleClicked();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_lastReleased = 0;

 private:
  int GetWindowKind() const;
};
