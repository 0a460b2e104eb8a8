#include "platform/afx/cmd_target.h"

#include "platform/afx/message_map_cache.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, kNoEntries};

// The command part of OnCmdMsg's code: the message (WM_COMMAND unless the
// high word names WM_NOTIFY) and the notification code.
struct CommandKey {
  UINT message;
  UINT code;
};

// The first entry along a class's chain of maps that handles a window
// message.
const AFX_MSGMAP_ENTRY* SearchMessage(const korvane::afx::MessageMapQuery& query) {
  for (const AFX_MSGMAP* pMap = query.map; pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
      const UINT entryMessage =
          pEntry->pnRegisteredMessage != nullptr ? *pEntry->pnRegisteredMessage : pEntry->nMessage;
      if (entryMessage == query.message && pEntry->nCode == 0 && pEntry->nID == 0) return pEntry;
    }
  }
  return nullptr;
}

// The first entry along a class's chain of maps that handles a command or
// notice: its message, notification code and an id in its range.
const AFX_MSGMAP_ENTRY* SearchCommand(const korvane::afx::MessageMapQuery& query) {
  for (const AFX_MSGMAP* pMap = query.map; pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
      if (pEntry->pnRegisteredMessage == nullptr && pEntry->nMessage == query.message &&
          pEntry->nCode == query.code && query.id >= pEntry->nID && query.id <= pEntry->nLastID)
        return pEntry;
    }
  }
  return nullptr;
}

CommandKey KeyOf(int nCode) {
  const UINT code = static_cast<UINT>(nCode);
  if (code == CN_UPDATE_COMMAND_UI) return {WM_COMMAND, code};
  const UINT message = HIWORD(code);
  return {message == 0 ? static_cast<UINT>(WM_COMMAND) : message, LOWORD(code)};
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace korvane::afx {

MessageMapCache& MessageMapCache::OfThisThread() {
  thread_local MessageMapCache cache;
  return cache;
}

}  // namespace korvane::afx

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  const korvane::afx::MessageMapQuery query{GetMessageMap(), message, 0, 0, false};
  // Message 0 is never kept, since a registered message's number reads 0
  // until it is registered.
  if (message == 0) return SearchMessage(query);
  return korvane::afx::MessageMapCache::OfThisThread().Find(query, SearchMessage);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const CommandKey key = KeyOf(nCode);
  const AFX_MSGMAP_ENTRY* pEntry = korvane::afx::MessageMapCache::OfThisThread().Find(
      {GetMessageMap(), key.message, key.code, nID, true}, SearchCommand);
  if (pEntry == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pEntry = pEntry;
    return TRUE;
  }
  korvane::afx::MessageCall call;
  call.message = key.message;
  call.nID = nID;
  call.nCode = key.code;
  call.pExtra = pExtra;
  if (key.code == CN_UPDATE_COMMAND_UI) {
    // The handler may ask for the update to go on to other targets.
    CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
    pCmdUI->m_bContinueRouting = FALSE;
    pEntry->pfn(this, call);
    return !pCmdUI->m_bContinueRouting;
  }
  return pEntry->pfn(this, call);
}
