// The look-ups a window message or a command makes: the message maps are
// searched once per class, message, code and id on a thread, and the
// permanent objects of the handles once while the map of them is unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/handle_map.h"
#include "platform/afx/message_map_cache.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::CrtFormat;
using korvane::afx::HandleMap;
using korvane::afx::MessageMapCache;

constexpr UINT kOpen = 100;
constexpr UINT kZoomFirst = 200;
constexpr UINT kZoomLast = 209;
constexpr UINT kNothing = 300;

class Commands : public CCmdTarget {
 public:
  std::vector<std::string> calls;
  using CCmdTarget::FindMessageEntry;

 protected:
  afx_msg void OnOpen() { calls.push_back("OnOpen"); }
  afx_msg void OnZoom(UINT nID) { calls.push_back(CrtFormat("OnZoom %u", nID)); }
  afx_msg void OnTimer(UINT_PTR) {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Commands, CCmdTarget)
ON_COMMAND(kOpen, OnOpen)
ON_COMMAND_RANGE(kZoomFirst, kZoomLast, OnZoom)
ON_WM_TIMER()
END_MESSAGE_MAP()

size_t Searches() { return MessageMapCache::OfThisThread().Searches(); }

TEST(MessageMapLookUps, ACommandSearchesTheMapsOnceAndReachesItsHandlerEachTime) {
  Commands target;
  // Each row: the command, whether it is handled, the searches it adds
  // the first time and again.
  struct Case {
    UINT id;
    bool handled;
  };
  const Case cases[] = {{kOpen, true}, {kZoomFirst + 3, true}, {kZoomLast, true}, {kNothing, false}};
  for (const Case& row : cases) {
    const size_t before = Searches();
    EXPECT_EQ(target.OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr), row.handled ? TRUE : FALSE) << row.id;
    EXPECT_EQ(Searches(), before + 1) << row.id;
    for (int again = 0; again < 3; ++again)
      EXPECT_EQ(target.OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr), row.handled ? TRUE : FALSE) << row.id;
    EXPECT_EQ(Searches(), before + 1) << row.id;
  }
  EXPECT_EQ(target.calls, (std::vector<std::string>{"OnOpen", "OnOpen", "OnOpen", "OnOpen", "OnZoom 203", "OnZoom 203",
                                                    "OnZoom 203", "OnZoom 203", "OnZoom 209", "OnZoom 209",
                                                    "OnZoom 209", "OnZoom 209"}));
  // Another id of the range is a look-up of its own, and so is the same id
  // with another notification code.
  const size_t before = Searches();
  EXPECT_TRUE(target.OnCmdMsg(kZoomFirst, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(kOpen, EN_CHANGE, nullptr, nullptr));
  EXPECT_EQ(Searches(), before + 2);
}

TEST(MessageMapLookUps, AWindowMessageIsSearchedOnceAndNeverTakenForACommand) {
  Commands target;
  const size_t before = Searches();
  const AFX_MSGMAP_ENTRY* timer = target.FindMessageEntry(WM_TIMER);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->nMessage, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(target.FindMessageEntry(WM_TIMER), timer);
  EXPECT_EQ(target.FindMessageEntry(WM_SIZE), nullptr);
  EXPECT_EQ(target.FindMessageEntry(WM_SIZE), nullptr);
  EXPECT_EQ(Searches(), before + 2);
  // WM_COMMAND as a window message has no entry, though commands do.
  EXPECT_EQ(target.FindMessageEntry(WM_COMMAND), nullptr);
  EXPECT_TRUE(target.OnCmdMsg(kOpen, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(target.FindMessageEntry(WM_COMMAND), nullptr);
}

class Wrapper : public CObject {};

CObject* MakeNothing(void*) { return nullptr; }
void ForgetNothing(CObject*) {}

TEST(HandleMapLookUps, APermanentObjectIsSearchedOnceWhileTheMapStaysAsItWas) {
  HandleMap map({MakeNothing, ForgetNothing});
  Wrapper first;
  Wrapper second;
  void* const one = reinterpret_cast<void*>(0x1001);
  void* const two = reinterpret_cast<void*>(0x2002);
  map.SetPermanent(one, &first);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(map.LookupPermanent(one), &first);
  EXPECT_EQ(map.Searches(), 1u);
  EXPECT_EQ(map.LookupPermanent(two), nullptr);
  EXPECT_EQ(map.LookupPermanent(two), nullptr);
  EXPECT_EQ(map.Searches(), 2u);
  // Any change of the map is seen at the next look-up of every handle.
  map.SetPermanent(two, &second);
  EXPECT_EQ(map.LookupPermanent(two), &second);
  EXPECT_EQ(map.LookupPermanent(one), &first);
  EXPECT_EQ(map.Searches(), 4u);
  map.RemovePermanent(one, &first);
  EXPECT_EQ(map.LookupPermanent(one), nullptr);
  EXPECT_EQ(map.LookupPermanent(two), &second);
  EXPECT_EQ(map.Searches(), 6u);
  // Another map never answers with this one's finds.
  HandleMap other({MakeNothing, ForgetNothing});
  EXPECT_EQ(other.LookupPermanent(two), nullptr);
  EXPECT_EQ(other.Searches(), 1u);
}

}  // namespace KORVANE_FILE_NAMESPACE
