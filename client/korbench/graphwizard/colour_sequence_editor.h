// The colour sequence editor: KcColorSequenceDlg (dialog 19030) shows the
// colours of one colour sequence of the project as the pieces of a wheel
// (KcPinWheelCtrl, window class "PIN_WHEEL_CTRL"): the first piece starts at
// the top, the others follow clockwise, all of equal angle. The designer
// adds, removes, recolours and reorders pieces; OK with an accepted name
// writes the name and the colours, in wheel order, into the resource.
#pragma once

#include <memory>
#include <vector>

#include "dockui/color_combo_box.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/wnd.h"
#include "winext/controls/dialog_base.h"

class CCmdUI;
class KcExecRes;
class KcProjectDoc;

// One piece of the wheel and the brush it is painted with.
class KcPinWheelPiece : public CObject {
 public:
  KcPinWheelPiece(COLORREF color, int value, int flag, const CString& text);
  void SetColor(COLORREF color);

  COLORREF m_color;
  int m_value;
  int m_flag;
  CString m_text;
  CBrush m_brush;
};

class KcPinWheelCtrl : public CWnd {
 public:
  static constexpr const char* kClassName = "PIN_WHEEL_CTRL";
  // Sent to the parent when a click selected a piece.
  static constexpr UINT kPieceSelected = WM_USER + 1;

  // Registers the window class (a class that exists already is fine).
  KcPinWheelCtrl();
  ~KcPinWheelCtrl() override;

  // Appends a piece and repaints; throws the memory exception.
  void AddPiece(COLORREF color, int value, int flag, const CString& text);
  void RemovePiece(int index);
  void RemoveAllPieces();
  void SwapPieces(int a, int b);
  int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }
  KcPinWheelPiece* GetPiece(int index) const;
  // The colour of the piece, or of the last piece beyond the end.
  COLORREF GetColor(int index) const;
  int GetSelected() const { return m_selected; }
  void SetSelected(int index) { m_selected = index; }
  bool HasSelection() const { return m_selected >= 0 && m_selected < GetPieceCount(); }
  // The piece under the point (client coordinates), -1 when none.
  int HitTest(CPoint point) const;

  // The largest square in the client rectangle, centred horizontally and
  // resting on its bottom edge.
  static CRect ComputeWheelRect(const CRect& client);
  // The rim point at the angle (degrees clockwise from the top), or the
  // label point at 0.6 of the radius.
  static CPoint RimPoint(const CRect& wheel, double angle, bool label);
  // Piece i of n runs from start + i * 360 / n to start + (i + 1) * 360 / n.
  static void GetPieceAngles(int startAngle, int index, int count, double* start, double* end);
  // Where the selected piece's number stands: 360 / (2n + 2) degrees
  // (integer division) before its end.
  static double GetLabelAngle(int startAngle, int index, int count);
  // Draws the wheel into the device context over the client rectangle.
  void Draw(CDC& dc, const CRect& client);

 protected:
  int OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void EnsureWheelRect();

  int m_startAngle = 0;
  COLORREF m_outlineColor = 0;
  CRect m_wheelRect;
  std::vector<std::unique_ptr<KcPinWheelPiece>> m_pieces;
  int m_selected = 0;
  CFont m_labelFont;
};

class KcColorSequenceDlg : public KcDialog {
 public:
  // Holds a reference to the resource; the inserting flag changes nothing.
  KcColorSequenceDlg(KcProjectDoc* document, KcExecRes* resource, bool inserting, CWnd* parent = nullptr);
  ~KcColorSequenceDlg() override;

  // Appends a piece of the colour; its index, or -1 after the out-of-memory
  // message.
  int AddColor(COLORREF color);
  KcPinWheelCtrl& GetWheel() { return m_wheel; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnUndoChanges();
  afx_msg void OnMoveForward();
  afx_msg void OnMoveBackward();
  afx_msg void OnColorSelChange();
  afx_msg LRESULT OnPieceSelected(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdatePieceButton(CCmdUI* pCmdUI);
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  afx_msg void OnUpdateColor(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // The resource's colours as pieces; false when one could not be made.
  bool LoadPieces();
  void UpdateButtons();
  void Repaint();
  void MoveSelected(int step);

  KcProjectDoc* m_document;
  KcExecRes* m_resource;
  CString m_name;
  KcPinWheelCtrl m_wheel;
  KcColorComboBox m_colorCombo;
};
