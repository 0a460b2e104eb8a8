/*
 * Carries drags between this process and other X clients by XDND client messages, while the data
 * itself travels through the XdndSelection selection held by X11Clipboard. As source, Offer and
 * TargetAt come before Enter, then Position repeats until Leave or Drop; Position and Drop block
 * in Await until HandleClientMessage, on another thread, queues the target's answer. As target,
 * HandleClientMessage keeps the drag's source, types and last position in incoming_ and passes
 * positions, leaves and drops to the handler on the window's thread, whose result goes back to the
 * source. mutex_ guards the state these threads share and is released before X round trips and
 * handler calls.
 */
#include "platform/user/display/x11_drag_drop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/codepage.h"
#include "platform/user/clipboard.h"
#include "platform/user/display/selection_formats.h"
#include "platform/user/display/x11_clipboard.h"

namespace korvane::user {
namespace {

// Both the version our windows announce and the highest one Enter speaks to a target.
constexpr uint32_t kVersion = 5;
// Targets older than this name no action in their answers.
constexpr uint32_t kLeastVersion = 3;
// How long the source waits for a target's status and for the end of a drop
// (the target reads the data meanwhile).
constexpr auto kStatusTime = std::chrono::milliseconds(1000);
constexpr auto kFinishTime = std::chrono::milliseconds(5000);
// At most this many types of a drag coming in are looked at.
constexpr uint32_t kMostTypes = 64;
// Window levels searched for a target under the pointer.
constexpr int kMostDepth = 32;

// Indexes into atoms_. The order must match kDndAtomNames entry for entry, since the constructor
// interns the names in array order.
enum DndAtom {
  kAware, kEnter, kPosition, kStatus, kLeave, kDrop, kFinished, kSelection, kTypeList, kActionCopy, kActionMove,
  kActionLink, kUtf8, kTextPlainUtf8, kTextPlain, kPng, kDndAtomCount
};
constexpr const char* kDndAtomNames[kDndAtomCount] = {
    "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
    "XdndSelection", "XdndTypeList", "XdndActionCopy", "XdndActionMove", "XdndActionLink", "UTF8_STRING",
    "text/plain;charset=utf-8", "text/plain", "image/png"};

// Separate bits, so one DWORD can hold several effects at once; an XDND message names a single
// action, which ActionOf picks.
constexpr DWORD kCopy = 1;
constexpr DWORD kMove = 2;
constexpr DWORD kLink = 4;

bool IsText(UINT format) { return format == CF_UNICODETEXT || format == CF_TEXT; }

// The name a registered format is offered under, or "".
std::string FormatName(UINT format) {
  // Registered formats start at 0xC000; predefined ones such as CF_TEXT have no registered name
  // and give "".
  if (format < 0xC000) return {};
  char name[256] = {};
  return GetClipboardFormatNameA(format, name, sizeof name) > 0 ? std::string(name) : std::string();
}

}  // namespace

X11DragDrop::X11DragDrop(xcb_connection_t* connection, xcb_screen_t* screen, X11Clipboard& selections,
                         std::function<HWND(xcb_window_t)> windowOf,
                         std::function<void(xcb_window_t, std::function<void(HWND)>)> runOnWindowThread)
    : connection_(connection),
      screen_(screen),
      selections_(selections),
      windowOf_(std::move(windowOf)),
      runOnWindowThread_(std::move(runOnWindowThread)) {
  for (const char* name : kDndAtomNames) atoms_.push_back(selections_.Intern(name));
}

// Sources look for this property, one 32-bit version number, to find windows that accept drops;
// TargetAt makes the same test on other programs' windows.
void X11DragDrop::MarkAware(xcb_window_t window) {
  uint32_t version = kVersion;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atoms_[kAware], XCB_ATOM_ATOM, 32, 1, &version);
}

// Word 0 of an XDND message names the sender: the selections' window when we are the source
// (`from` is 0), our target window when we answer. The other side matches messages by it, as Await
// does here.
void X11DragDrop::Send(xcb_window_t to, xcb_atom_t type, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4,
                       xcb_window_t from) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = to;
  event.type = type;
  event.data.data32[0] = from != 0 ? from : selections_.window();
  event.data.data32[1] = d1;
  event.data.data32[2] = d2;
  event.data.data32[3] = d3;
  event.data.data32[4] = d4;
  // With an empty event mask the X server delivers the event to the client that created the
  // window, whatever events that client selected.
  xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // xcb only buffers requests; without the flush the message could stay unsent while the caller
  // waits in Await for its answer.
  xcb_flush(connection_);
}

// With several bits set, move wins over copy and copy over link: effect 3 (copy and move) gives
// XdndActionMove.
xcb_atom_t X11DragDrop::ActionOf(DWORD effect) const {
  if (effect & kMove) return atoms_[kActionMove];
  if (effect & kCopy) return atoms_[kActionCopy];
  if (effect & kLink) return atoms_[kActionLink];
  return XCB_ATOM_NONE;
}

DWORD X11DragDrop::EffectOf(xcb_atom_t action) const {
  if (action == atoms_[kActionMove]) return kMove;
  if (action == atoms_[kActionLink]) return kLink;
  // Any other action (private, ask) is taken as a copy.
  return action == XCB_ATOM_NONE ? 0 : kCopy;
}

// ------------------------------------------------------------- the source

uint32_t X11DragDrop::TargetAt(POINT screen) {
  // Descends from the root one child at a time, as the window manager's frames usually lie between
  // the root and the window that carries XdndAware. The first window aware at kLeastVersion or
  // above is the target.
  xcb_window_t window = screen_->root;
  for (int depth = 0; depth < kMostDepth; ++depth) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, screen_->root, window, static_cast<int16_t>(screen.x),
                                  static_cast<int16_t>(screen.y)),
        nullptr);
    // A failed request counts as no child and ends the search; free accepts the null reply.
    xcb_window_t child = reply ? reply->child : xcb_window_t{XCB_NONE};
    free(reply);
    // Reaching a window that windowOf_ knows also ends the search with 0, so the process's own
    // windows are not targets of this protocol.
    if (child == XCB_NONE || windowOf_(child) != nullptr) return 0;
    xcb_get_property_reply_t* aware = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, child, atoms_[kAware], XCB_ATOM_ATOM, 0, 1), nullptr);
    uint32_t version = 0;
    if (aware && aware->format == 32 && xcb_get_property_value_length(aware) == 4) {
      version = *static_cast<const uint32_t*>(xcb_get_property_value(aware));
    }
    free(aware);
    if (version >= kLeastVersion) {
      std::lock_guard lock(mutex_);
      // Enter and Drop look the version up here; for a target not found this way they assume
      // kLeastVersion.
      versions_[child] = version;
      return child;
    }
    window = child;
  }
  return 0;
}

// Must run before Enter, which sends the types stored here. The type list goes on the selections'
// window because that is the source window our messages name, and so where a target reads it.
void X11DragDrop::Offer(const ClipboardContents& contents) {
  std::vector<xcb_atom_t> types;
  std::vector<std::pair<xcb_atom_t, UINT>> named;
  bool text = false;
  for (const auto& [format, bytes] : contents.formats) {
    // CF_UNICODETEXT and CF_TEXT together still offer the three text types only once; the second
    // one falls through, having no registered name.
    if (IsText(format) && !text) {
      text = true;
      types.insert(types.end(), {atoms_[kUtf8], atoms_[kTextPlainUtf8], xcb_atom_t{XCB_ATOM_STRING}});
    } else if (format == CF_DIB) {
      types.push_back(atoms_[kPng]);
    } else if (std::string name = FormatName(format); !name.empty()) {
      xcb_atom_t atom = selections_.Intern(name.c_str());
      types.push_back(atom);
      // Tells the selection's owner which clipboard format to serve when a target asks for this
      // atom.
      named.emplace_back(atom, format);
    }
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, selections_.window(), atoms_[kTypeList], XCB_ATOM_ATOM,
                      32, static_cast<uint32_t>(types.size()), types.data());
  {
    std::lock_guard lock(mutex_);
    offered_ = types;
  }
  selections_.OwnSelection(atoms_[kSelection], contents, std::move(named));
}

void X11DragDrop::Withdraw() {
  selections_.Disown(atoms_[kSelection]);
  std::lock_guard lock(mutex_);
  offered_.clear();
}

void X11DragDrop::Enter(uint32_t target) {
  uint32_t version;
  std::vector<xcb_atom_t> types;
  {
    std::lock_guard lock(mutex_);
    auto known = versions_.find(target);
    // A target announcing a newer version is addressed in ours: 6 becomes 5.
    version = std::min(known != versions_.end() ? known->second : kLeastVersion, kVersion);
    types = offered_;
    // Keeps an earlier drag's status from becoming the result of a drop on a target older than
    // version 5.
    lastStatus_ = 0;
  }
  // Pads to three entries so that types[0] to types[2] exist. Text alone fills exactly three and
  // leaves bit 0 clear; text and a picture make four, and version 5 then gives flags 0x05000001.
  types.resize(std::max<size_t>(types.size(), 3), XCB_ATOM_NONE);
  // More than three types: the target reads XdndTypeList.
  uint32_t flags = version << 24 | (types.size() > 3 ? 1u : 0u);
  Send(target, atoms_[kEnter], flags, types[0], types[1], types[2]);
}

// The condition is tested before sleeping, so an answer that arrived between Send and this call is
// found. Must not run on the thread that calls HandleClientMessage, or nothing could queue the
// answer and the wait would run out. Gives nullopt on timeout.
std::optional<xcb_client_message_event_t> X11DragDrop::Await(xcb_atom_t type, xcb_window_t target,
                                                             std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  std::optional<xcb_client_message_event_t> found;
  answered_.wait_for(lock, wait, [&] {
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
      if (it->type != type || it->data.data32[0] != target) continue;
      found = *it;
      // Drops the match and everything queued before it; those older answers belong to earlier
      // steps or other targets.
      answers_.erase(answers_.begin(), it + 1);
      return true;
    }
    return false;
  });
  return found;
}

DWORD X11DragDrop::Position(uint32_t target, POINT screen, DWORD effect) {
  {
    std::lock_guard lock(mutex_);
    // Cleared before sending, so that a late status for an earlier position is not taken as the
    // answer to this one.
    answers_.clear();
  }
  // x goes in the high half and y in the low: (300, 200) becomes 0x012C00C8. The mask keeps a
  // negative coordinate's low 16 bits, so a negative y does not spill into x.
  uint32_t at = static_cast<uint32_t>(screen.x & 0xFFFF) << 16 | static_cast<uint32_t>(screen.y & 0xFFFF);
  Send(target, atoms_[kPosition], 0, at, XCB_CURRENT_TIME, ActionOf(effect));
  std::optional<xcb_client_message_event_t> status = Await(atoms_[kStatus], target, kStatusTime);
  // Bit 0 says whether the target accepts. No answer in time, a refusal or an accepted status
  // without an action all count as effect 0.
  DWORD taken = status && (status->data.data32[1] & 1) ? EffectOf(status->data.data32[4]) : 0;
  std::lock_guard lock(mutex_);
  lastStatus_ = taken;
  return taken;
}

void X11DragDrop::Leave(uint32_t target) { Send(target, atoms_[kLeave], 0); }

DWORD X11DragDrop::Drop(uint32_t target) {
  uint32_t version;
  {
    std::lock_guard lock(mutex_);
    answers_.clear();
    auto known = versions_.find(target);
    version = known != versions_.end() ? known->second : kLeastVersion;
  }
  Send(target, atoms_[kDrop], 0, XCB_CURRENT_TIME);
  std::optional<xcb_client_message_event_t> finished = Await(atoms_[kFinished], target, kFinishTime);
  // No answer within kFinishTime is reported as nothing dropped, whatever the last status said.
  if (!finished) return 0;
  // Before version 5 the target names no action: the last status holds.
  if (version < 5) {
    std::lock_guard lock(mutex_);
    return lastStatus_;
  }
  return (finished->data.data32[1] & 1) ? EffectOf(finished->data.data32[2]) : 0;
}

// ------------------------------------------------------------- the target

void X11DragDrop::SetIncomingHandler(IncomingDragHandler* handler) {
  std::lock_guard lock(mutex_);
  handler_ = handler;
}

// Returns true when the message was consumed, including one ignored for coming from the wrong
// source; false leaves it to the caller.
bool X11DragDrop::HandleClientMessage(const xcb_client_message_event_t& event) {
  if (event.format != 32) return false;
  const xcb_atom_t type = event.type;
  // Answers to our own drag are addressed to the selections' window, so they must be taken before
  // the windowOf_ test below turns unknown windows away.
  if (type == atoms_[kStatus] || type == atoms_[kFinished]) {
    std::lock_guard lock(mutex_);
    answers_.push_back(event);
    answered_.notify_all();
    return true;
  }
  if (windowOf_(event.window) == nullptr) return false;
  const xcb_window_t window = event.window;
  const xcb_window_t source = event.data.data32[0];
  if (type == atoms_[kEnter]) {
    TakeEnter(event);
  } else if (type == atoms_[kPosition]) {
    // The int16_t casts restore the sign: 0xFFFB in the high half is x = -5, on a screen left of
    // the root's origin.
    POINT at{static_cast<int16_t>(event.data.data32[2] >> 16), static_cast<int16_t>(event.data.data32[2] & 0xFFFF)};
    DWORD asked = EffectOf(event.data.data32[4]);
    {
      std::lock_guard lock(mutex_);
      // Only the source of the latest XdndEnter is followed; positions from another one get no
      // status.
      if (incoming_.source != source) return true;
      incoming_.at = at;
      incoming_.effect = asked;
    }
    OnWindowThread(window, [this, window, source, at, asked](IncomingDragHandler* handler, HWND hwnd) {
      DWORD effect = handler ? handler->Over(hwnd, at, asked) : 0;
      // Positions are wanted everywhere in the window (bit 1), none kept back.
      Send(source, atoms_[kStatus], (effect != 0 ? 1u : 0u) | 2u, 0, 0, ActionOf(effect), window);
    });
  } else if (type == atoms_[kLeave]) {
    OnWindowThread(window, [](IncomingDragHandler* handler, HWND hwnd) {
      if (handler) handler->Leave(hwnd);
    });
  } else if (type == atoms_[kDrop]) {
    // XdndDrop carries neither a place nor an action, so those of the last XdndPosition are used.
    // They are copied now because a new drag may replace incoming_ before the task runs.
    POINT at;
    DWORD asked;
    {
      std::lock_guard lock(mutex_);
      if (incoming_.source != source) return true;
      at = incoming_.at;
      asked = incoming_.effect;
    }
    OnWindowThread(window, [this, window, source, at, asked](IncomingDragHandler* handler, HWND hwnd) {
      DWORD effect = handler ? handler->Drop(hwnd, at, asked) : 0;
      // Sent only once the handler has returned, because the source may withdraw its data as soon
      // as it sees XdndFinished.
      Send(source, atoms_[kFinished], effect != 0 ? 1u : 0u, ActionOf(effect), 0, 0, window);
    });
  } else {
    return false;
  }
  return true;
}

// A drag comes in: its source and the names of the types it offers.
void X11DragDrop::TakeEnter(const xcb_client_message_event_t& event) {
  Incoming drag;
  drag.source = event.data.data32[0];
  std::vector<xcb_atom_t> types;
  // Bit 0 means more than three types, listed in XdndTypeList on the source window; otherwise
  // words 2 to 4 hold them, with unused ones set to none.
  if (event.data.data32[1] & 1) {
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, drag.source, atoms_[kTypeList], XCB_ATOM_ATOM, 0, kMostTypes),
        nullptr);
    if (list && list->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
      // The length is in bytes and an atom takes four: 20 bytes are 5 types.
      types.assign(atoms, atoms + xcb_get_property_value_length(list) / 4);
    }
    free(list);
  } else {
    for (int i = 2; i < 5; ++i) {
      if (event.data.data32[i] != XCB_ATOM_NONE) types.push_back(event.data.data32[i]);
    }
  }
  std::vector<xcb_get_atom_name_cookie_t> cookies;
  // All requests go out before the first reply is read, so many names cost about one round trip
  // instead of one each.
  for (xcb_atom_t atom : types) cookies.push_back(xcb_get_atom_name(connection_, atom));
  for (size_t i = 0; i < types.size(); ++i) {
    xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(connection_, cookies[i], nullptr);
    // An atom whose name cannot be had is left out of the drag's types.
    if (name) {
      drag.types.emplace_back(types[i], std::string(xcb_get_atom_name_name(name),
                                                    static_cast<size_t>(xcb_get_atom_name_name_length(name))));
    }
    free(name);
  }
  std::lock_guard lock(mutex_);
  incoming_ = std::move(drag);
}

void X11DragDrop::OnWindowThread(xcb_window_t window, std::function<void(IncomingDragHandler*, HWND)> task) {
  runOnWindowThread_(window, [this, task = std::move(task)](HWND hwnd) {
    // The handler is looked up when the task runs, not when it is queued, and called without the
    // lock, since it may call IncomingFormats or ReadIncoming, which lock mutex_ themselves.
    IncomingDragHandler* handler;
    {
      std::lock_guard lock(mutex_);
      handler = handler_;
    }
    task(handler, hwnd);
  });
}

// Picks the type to request for a clipboard format, or none if the source does not offer it. For
// text our order of preference decides, not the source's: UTF-8 types first, then Latin-1 STRING,
// then plain text.
xcb_atom_t X11DragDrop::IncomingTarget(UINT format) {
  std::string name = FormatName(format);
  std::lock_guard lock(mutex_);
  auto offered = [&](xcb_atom_t atom) {
    return std::any_of(incoming_.types.begin(), incoming_.types.end(),
                       [&](const auto& type) { return type.first == atom; });
  };
  if (IsText(format)) {
    for (xcb_atom_t atom : {atoms_[kUtf8], atoms_[kTextPlainUtf8], xcb_atom_t{XCB_ATOM_STRING}, atoms_[kTextPlain]}) {
      if (offered(atom)) return atom;
    }
    return XCB_ATOM_NONE;
  }
  if (format == CF_DIB) return offered(atoms_[kPng]) ? atoms_[kPng] : xcb_atom_t{XCB_ATOM_NONE};
  if (name.empty()) return XCB_ATOM_NONE;
  for (const auto& [atom, typeName] : incoming_.types) {
    if (typeName == name) return atom;
  }
  return XCB_ATOM_NONE;
}

bool X11DragDrop::IncomingOffers(UINT format) { return IncomingTarget(format) != XCB_ATOM_NONE; }

std::vector<UINT> X11DragDrop::IncomingFormats() {
  std::vector<std::pair<xcb_atom_t, std::string>> types;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the lock is not held while formats are registered.
    types = incoming_.types;
  }
  std::vector<UINT> formats;
  bool text = false;
  for (const auto& [atom, name] : types) {
    bool isText = atom == atoms_[kUtf8] || atom == atoms_[kTextPlainUtf8] || atom == XCB_ATOM_STRING ||
                  atom == atoms_[kTextPlain];
    if (isText) {
      // Several text types still give the two text formats once: UTF8_STRING with text/plain
      // yields CF_UNICODETEXT and CF_TEXT.
      if (!text) formats.insert(formats.end(), {CF_UNICODETEXT, CF_TEXT});
      text = true;
    } else if (atom == atoms_[kPng]) {
      formats.push_back(CF_DIB);
    } else if (UINT format = RegisterClipboardFormatA(name.c_str()); format != 0) {
      formats.push_back(format);
    }
  }
  return formats;
}

// Gives nullopt when the format is not offered, the source does not deliver, or the conversion
// yields nothing. It waits on the source's data, so the drag must still be in progress.
std::optional<std::vector<BYTE>> X11DragDrop::ReadIncoming(UINT format) {
  xcb_atom_t target = IncomingTarget(format);
  if (target == XCB_ATOM_NONE) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = selections_.ReadSelection(atoms_[kSelection], target);
  if (!bytes) return std::nullopt;
  if (IsText(format)) {
    std::string text;
    if (target == XCB_ATOM_STRING) {
      // Each Latin-1 byte equals its code point, so widening bytes to UTF-16 units is the whole
      // conversion: 0xE9 becomes U+00E9, then the UTF-8 bytes C3 A9.
      text = Utf16ToUtf8(std::u16string(bytes->begin(), bytes->end()));  // Latin-1
    } else {
      text.assign(bytes->begin(), bytes->end());
    }
    ClipboardContents contents = ContentsFromSelection(text, std::nullopt);
    if (contents.formats.empty()) return std::nullopt;
    // Relies on ContentsFromSelection placing the CF_UNICODETEXT bytes first.
    if (format == CF_UNICODETEXT) return std::move(contents.formats.front().second);
    // UTF-8 with its faults replaced, as CF_UNICODETEXT has them.
    std::optional<std::string> clean = SelectionText(contents);
    std::vector<BYTE> narrow(clean->begin(), clean->end());
    // CF_TEXT data ends with a zero byte, which the string's own range does not include.
    narrow.push_back(0);
    return narrow;
  }
  if (format == CF_DIB) {
    ClipboardContents contents = ContentsFromSelection(std::nullopt, bytes);
    if (contents.formats.empty()) return std::nullopt;
    return std::move(contents.formats.front().second);
  }
  // Registered formats pass through byte for byte.
  return std::vector<BYTE>(bytes->begin(), bytes->end());
}

}  // namespace korvane::user
