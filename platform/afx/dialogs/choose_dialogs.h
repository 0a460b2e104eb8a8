// The class library's colour and font dialogs over ChooseColorA and
// ChooseFontA.
#pragma once

#include "platform/afx/print_dialogs.h"
#include "platform/user/choose_dialogs.h"

class CColorDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  // Starts from clrInit (when not 0); dwFlags are further CC_ flags.
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  CHOOSECOLORA m_cc;

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr);
  // The program's sixteen custom colours, shared by its colour dialogs.
  static COLORREF* GetSavedCustomColors();
};

class CFontDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFontDialog)
 public:
  // Starts from lplfInitial when given; dwFlags are CF_ flags; pdcPrinter
  // gives the device whose resolution sizes the font.
  explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

  CHOOSEFONTA m_cf;

  INT_PTR DoModal() override;
  void GetCurrentFont(LPLOGFONTA lplf) const { *lplf = m_lf; }
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  CString GetStyleName() const { return CString(m_szStyleName); }
  // In tenths of a point.
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
  BOOL IsUnderline() const { return m_lf.lfUnderline; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic; }

 private:
  LOGFONTA m_lf{};
  char m_szStyleName[64] = {};
};
