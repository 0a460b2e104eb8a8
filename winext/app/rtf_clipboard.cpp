/*
 * Moves the selection of a rich-edit control to and from the clipboard and streams text into the
 * control. A copy first builds complete memory blocks from the selection and opens the clipboard
 * only to hand them over; a cut is a copy followed by a deletion. A paste picks the preferred
 * format on offer, takes a private copy of its block, and either replaces the selection with plain
 * text or sends rich text through LoadContents. Streaming runs through two static callbacks that
 * find their text through the cookie in EDITSTREAM.
 */
#include "winext/app/rtf_clipboard.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/memory.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/application.h"
#include "winext/app/winext_module.h"

namespace {

constexpr char kRtfFormatName[] = "Rich Text Format";
constexpr long kLimitMargin = 1024;

void ShowMessage(UINT nID, UINT nType) {
  KcUtils::KorMessageBox(LoadWinextString(nID), AfxGetAppName(), static_cast<int>(nType));
}

// A movable block holding the bytes.
HGLOBAL BlockOf(const char* pData, size_t nSize) {
  HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, nSize);
  if (hBlock == nullptr) return nullptr;
  if (void* pBlock = GlobalLock(hBlock)) {
    std::memcpy(pBlock, pData, nSize);
    GlobalUnlock(hBlock);
    return hBlock;
  }
  GlobalFree(hBlock);
  return nullptr;
}

// The text a stream reads from, and how far it has come.
struct StreamSource {
  const char* pText;
  LONG nLength;
  LONG nPos;
};

}  // namespace

KcRtfClipboard::~KcRtfClipboard() = default;

UINT KcRtfClipboard::GetRtfClipboardFormat() {
  static const UINT nFormat = RegisterClipboardFormatA(kRtfFormatName);
  return nFormat;
}

// Unqualified calls in this class find this member and not the system function, so they go through
// KcApplication.
bool KcRtfClipboard::OpenClipboard() { return KcApplication::OpenClipboard(); }

bool KcRtfClipboard::CloseClipboard() { return KcApplication::CloseClipboard(); }

UINT KcRtfClipboard::GetPreferredClipboardFormat(int nMask) const {
  if ((nMask & FORMAT_RTF) != 0 && IsClipboardFormatAvailable(GetRtfClipboardFormat()))
    return GetRtfClipboardFormat();
  if ((nMask & FORMAT_TEXT) != 0 && IsClipboardFormatAvailable(GetTextClipboardFormat()))
    return GetTextClipboardFormat();
  return 0;
}

bool KcRtfClipboard::IsValidFormatAvailable(int nMask) const {
  return GetPreferredClipboardFormat(nMask) != 0;
}

HGLOBAL KcRtfClipboard::GetClipboardData(UINT nFormat) {
  HGLOBAL hCopy = nullptr;
  if (OpenClipboard()) {
    // The clipboard's block is copied while the clipboard is open: it may
    // be gone once another program empties the clipboard.
    if (HGLOBAL hData = ::GetClipboardData(nFormat)) {
      if (const void* pData = GlobalLock(hData)) {
        hCopy = BlockOf(static_cast<const char*>(pData), GlobalSize(hData));
        GlobalUnlock(hData);
      }
    }
    CloseClipboard();
  }
  // One message stands for every way of ending without a copy, whether opening, fetching, locking
  // or allocating failed.
  if (hCopy == nullptr) ShowMessage(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
  return hCopy;
}

bool KcRtfClipboard::CanCopySelection() const {
  CHARRANGE range{};
  m_pCtrl->GetSel(range);
  // A caret behind the last character has nothing to copy: with 5 characters, position 4 passes
  // and position 5 does not.
  return range.cpMin < m_pCtrl->GetTextLengthEx(GTL_NUMCHARS);
}

void KcRtfClipboard::WidenEmptySelection(CHARRANGE& range) {
  if (range.cpMin != range.cpMax) return;
  range.cpMax = range.cpMin + 1;
  m_pCtrl->SetSel(range);
}

bool KcRtfClipboard::CopySelection(int nMask) {
  if (!CanCopySelection()) return false;
  // The control's own selection may be widened below, so each way out from here puts this range
  // back before returning.
  CHARRANGE before{};
  m_pCtrl->GetSel(before);
  CHARRANGE range = before;
  WidenEmptySelection(range);

  HGLOBAL hText = nullptr;
  HGLOBAL hRtf = nullptr;
  if ((nMask & FORMAT_TEXT) != 0) {
    // The block is sized by the selected text's bytes, not its characters.
    std::string text(m_pCtrl->GetSelText());
    // A one-for-one replacement, so the length holds: "one\rtwo" keeps its 7 characters and needs
    // an 8-byte block with the ending zero.
    std::replace(text.begin(), text.end(), '\r', '\n');
    hText = BlockOf(text.c_str(), text.size() + 1);
    if (hText == nullptr) {
      m_pCtrl->SetSel(before);
      ShowMessage(IDS_ERR_INSUFFICIENT_MEMORY, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  if ((nMask & FORMAT_RTF) != 0) {
    CString strRtf;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&strRtf), 0, &EditStreamOutCB};
    m_pCtrl->StreamOut(SF_RTF | SFF_SELECTION, stream);
    // Restored only after streaming, since SFF_SELECTION reads the widened range; the failure path
    // below then has nothing left to restore.
    m_pCtrl->SetSel(before);
    const CString strUtf8 = KcUtils::T2UTFEIGHT(strRtf);
    hRtf = BlockOf(strUtf8.GetString(), static_cast<size_t>(strUtf8.GetLength()) + 1);
    if (hRtf == nullptr) {
      if (hText != nullptr) GlobalFree(hText);
      ShowMessage(IDS_ERR_INSUFFICIENT_MEMORY, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  } else {
    m_pCtrl->SetSel(before);
  }
  // The blocks are ready by now, so a failure up to this point leaves the clipboard's former
  // contents alone, and the clipboard is held open only briefly.
  if (!OpenClipboard()) {
    if (hText != nullptr) GlobalFree(hText);
    if (hRtf != nullptr) GlobalFree(hRtf);
    ShowMessage(IDS_CLIPBOARD_OPEN_FAILED, MB_OK);
    return false;
  }
  EmptyClipboard();
  // Once SetClipboardData accepts a block the system owns it, so these handles are not freed here.
  if (hRtf != nullptr) SetClipboardData(GetRtfClipboardFormat(), hRtf);
  if (hText != nullptr) SetClipboardData(GetTextClipboardFormat(), hText);
  CloseClipboard();
  return true;
}

bool KcRtfClipboard::CutSelection(int nMask) {
  if (!CopySelection(nMask)) return false;
  // CopySelection has put the original selection back, so an empty one has to be widened again for
  // Clear to delete the character just copied.
  CHARRANGE range{};
  m_pCtrl->GetSel(range);
  WidenEmptySelection(range);
  m_pCtrl->Clear();
  return true;
}

bool KcRtfClipboard::PasteClipboard(int nMask) {
  const UINT nFormat = GetPreferredClipboardFormat(nMask);
  if (nFormat == 0) return false;
  HGLOBAL hData = GetClipboardData(nFormat);
  if (hData == nullptr) return false;
  bool bPasted = false;
  CString strText;
  if (GlobalSize(hData) == 0) {
    bPasted = false;
  } else if (nFormat == GetRtfClipboardFormat()) {
    CString strError;
    if (!GetRtfFormat(hData, strText)) {
      ShowMessage(IDS_ERR_INSUFFICIENT_MEMORY, MB_OK | MB_ICONEXCLAMATION);
    } else if (!LoadContents(strText, SF_RTF | SFF_SELECTION, &strError)) {
      KcUtils::KorMessageBox(strError, AfxGetAppName(), MB_OK);
    } else {
      bPasted = true;
    }
  } else if (GetTextFormat(hData, strText)) {
    m_pCtrl->ReplaceSel(strText, TRUE);
    bPasted = true;
  }
  GlobalFree(hData);
  return bPasted;
}

bool KcRtfClipboard::GetTextFormat(HGLOBAL hData, CString& strText) {
  if (hData == nullptr) return false;
  const char* pData = static_cast<const char*>(GlobalLock(hData));
  if (pData == nullptr) return false;
  const size_t nSize = GlobalSize(hData);
  // The search is bounded by the block, which may lack a zero or be larger than its text: "ab\0x"
  // gives length 2.
  const size_t nLength = std::find(pData, pData + nSize, '\0') - pData;
  strText = CString(pData, static_cast<int>(nLength));
  GlobalUnlock(hData);
  return true;
}

bool KcRtfClipboard::GetRtfFormat(HGLOBAL hData, CString& strText) {
  if (hData == nullptr) return false;
  const char* pData = static_cast<const char*>(GlobalLock(hData));
  if (pData == nullptr) return false;
  size_t nSize = GlobalSize(hData);
  // The zero byte that ends the block is no part of the rich text.
  while (nSize > 0 && pData[nSize - 1] == '\0') --nSize;
  strText = CString(pData, static_cast<int>(nSize));
  GlobalUnlock(hData);
  return true;
}

bool KcRtfClipboard::LoadContents(const CString& strText, int nStreamFormat,
                                  CString* pstrError) {
  if (pstrError != nullptr) pstrError->Empty();
  if ((nStreamFormat & SF_RTF) != 0 && strncasecmp(strText, "{\\rtf", 5) != 0) {
    // A zero byte inside makes strlen stop early; such data is refused instead of being loaded as
    // plain text.
    if (static_cast<int>(std::strlen(strText)) < strText.GetLength()) {
      if (pstrError != nullptr) *pstrError = LoadWinextString(IDS_RTF_NOT_RECOGNIZED);
      return false;
    }
    // Only the format bit changes, so SFF_SELECTION survives: 0x8002 becomes 0x8001.
    nStreamFormat = (nStreamFormat & ~SF_RTF) | SF_TEXT;
  }
  const bool bRtf = (nStreamFormat & SF_RTF) != 0;
  const bool bVisible = m_pCtrl->IsWindowVisible() != FALSE;
  // Skipped for a hidden control, because turning redraw back on would make it visible.
  if (bVisible) m_pCtrl->SetRedraw(FALSE);
  // Room for the text beside what the control holds: a limit below that
  // would cut off the text or the contents.
  const long nNeeded = strText.GetLength() + kLimitMargin +
                       ((nStreamFormat & SFF_SELECTION) != 0 ? m_pCtrl->GetTextLength() : 0);
  // The limit is only raised, never lowered: inserting 500 characters beside 300 needs 500 + 1024
  // + 300 = 1824, so a limit of 1000 becomes 1824 and one of 32767 stays.
  m_pCtrl->LimitText(std::max(m_pCtrl->GetLimitText(), nNeeded));
  StreamSource source{strText.GetString(), strText.GetLength(), 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &EditStreamInCB};
  m_pCtrl->StreamIn(nStreamFormat, stream);
  if (bVisible) {
    m_pCtrl->SetRedraw(TRUE);
    m_pCtrl->Invalidate();
  }
  if (stream.dwError != 0) {
    if (pstrError != nullptr)
      *pstrError = LoadWinextString(bRtf ? IDS_RTF_NOT_RECOGNIZED : IDS_TEXT_NOT_VALID);
    return false;
  }
  return true;
}

DWORD CALLBACK KcRtfClipboard::EditStreamOutCB(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb,
                                               LONG* pcb) {
  // The buffer need not end in a zero, so each chunk is appended by its length.
  auto* pText = reinterpret_cast<CString*>(dwCookie);
  *pText += CString(reinterpret_cast<const char*>(pbBuff), cb);
  *pcb = cb;
  return 0;
}

DWORD CALLBACK KcRtfClipboard::EditStreamInCB(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb,
                                              LONG* pcb) {
  auto* pSource = reinterpret_cast<StreamSource*>(dwCookie);
  // For 5000 bytes and a cb of 4096, successive calls give 4096, 904 and 0; a count of 0 tells the
  // control that the text has ended.
  const LONG nCount = std::max<LONG>(std::min<LONG>(cb, pSource->nLength - pSource->nPos), 0);
  std::memcpy(pbBuff, pSource->pText + pSource->nPos, static_cast<size_t>(nCount));
  pSource->nPos += nCount;
  *pcb = nCount;
  return 0;
}
