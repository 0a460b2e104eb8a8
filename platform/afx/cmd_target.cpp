#include "platform/afx/cmd_target.h"

#include <functional>
#include <unordered_map>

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

// A class's message map and a message.
struct MessageMapKey {
  const AFX_MSGMAP* map;
  UINT message;
  bool operator==(const MessageMapKey&) const = default;
};

struct MessageMapKeyHash {
  size_t operator()(const MessageMapKey& key) const {
    return std::hash<const void*>()(key.map) ^ (static_cast<size_t>(key.message) * 0x9E3779B97F4A7C15ull);
  }
};

CommandKey KeyOf(int nCode) {
  const UINT code = static_cast<UINT>(nCode);
  if (code == CN_UPDATE_COMMAND_UI) return {WM_COMMAND, code};
  const UINT message = HIWORD(code);
  return {message == 0 ? static_cast<UINT>(WM_COMMAND) : message, LOWORD(code)};
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  const AFX_MSGMAP* pFirstMap = GetMessageMap();
  // Every message a window gets is looked up here, most of them many times
  // over: the entry found (or none) for a class's map and a message is kept
  // for the thread. Message 0 is never kept, since a registered message's
  // number reads 0 until it is registered.
  thread_local std::unordered_map<MessageMapKey, const AFX_MSGMAP_ENTRY*, MessageMapKeyHash> found;
  const MessageMapKey key{pFirstMap, message};
  if (message != 0)
    if (const auto known = found.find(key); known != found.end()) return known->second;
  const AFX_MSGMAP_ENTRY* pFound = nullptr;
  for (const AFX_MSGMAP* pMap = pFirstMap; pMap != nullptr && pFound == nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
      const UINT entryMessage =
          pEntry->pnRegisteredMessage != nullptr ? *pEntry->pnRegisteredMessage : pEntry->nMessage;
      if (entryMessage == message && pEntry->nCode == 0 && pEntry->nID == 0) {
        pFound = pEntry;
        break;
      }
    }
  }
  if (message != 0) found.emplace(key, pFound);
  return pFound;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const CommandKey key = KeyOf(nCode);
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
      if (pEntry->pnRegisteredMessage != nullptr || pEntry->nMessage != key.message ||
          pEntry->nCode != key.code || nID < pEntry->nID || nID > pEntry->nLastID)
        continue;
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
  }
  return FALSE;
}
