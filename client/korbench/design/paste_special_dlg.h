// KcPasteSpecialDlg: the clipboard format in which the scene editor pastes
// (dialog 17061, list 7203). The list offers what the clipboard holds, in
// the order Unicode text, bitmap, picture (a metafile picture, else an
// enhanced metafile), device-independent bitmap, and the studio's drawing
// objects (format 1043), each by its text of string 17973; the drawing
// objects, else the first format found, come selected. After OK the chosen
// format number.
#pragma once

#include <vector>

#include "winext/controls/dialog_base.h"

class KcPasteSpecialDlg : public KcDialog {
 public:
  static constexpr int kFormatList = 7203;
  // The studio's drawing objects.
  static constexpr UINT kDrawingObjects = 1043;

  explicit KcPasteSpecialDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int GetFormat() const { return m_format; }

  // The formats offered for what the clipboard holds (the drawing objects
  // when their block's kind is 1043), the enhanced metafile left out beside
  // a metafile picture; `choice` receives the default one.
  static std::vector<UINT> FindFormats(const std::vector<UINT>& available, bool drawingObjects, UINT* choice);
  // The index of the format's text in string 17973.
  static int TextIndexOf(UINT format);

 protected:
  afx_msg void OnDoubleClick() { OnOK(); }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<UINT> m_formats;
  int m_format = -1;
};
