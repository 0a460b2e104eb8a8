/*
 * Exchanges clipboard contents with other X programs through one hidden window, as owner and as
 * reader. As owner, OwnSelection stores the contents in held_, and HandleEvent passes requests to
 * Answer and Serve; large answers go on from transfers_ piece by piece. As reader, Convert sends a
 * request and sleeps on arrived_ until HandleEvent reports the answer, so events must be handled
 * on a thread other than the reading one. mutex_ guards the state shared with HandleEvent.
 * readMutex_ admits one read at a time, since reads share one window and property, and is taken
 * before mutex_.
 */
#include "platform/user/display/x11_clipboard.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/codepage.h"
#include "platform/user/display/selection_formats.h"

namespace korvane::user {
namespace {

// Limits each single wait, not a whole read: an incremental read starts it afresh for every piece.
constexpr auto kAnswerTime = std::chrono::seconds(2);

// A property's value, read and deleted; the type in *type.
std::optional<std::vector<uint8_t>> TakeProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                                 xcb_atom_t* type) {
  // The 1 asks the server to delete the property once it is read to its end. The length counts
  // four-byte units, hence the division: 64 MiB is asked for as 16777216 units.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                       static_cast<uint32_t>(kMostSelectionBytes / 4)),
      nullptr);
  if (!reply) return std::nullopt;
  std::optional<std::vector<uint8_t>> value;
  // Bytes left over mean that the value exceeds the limit, and it is then given up whole. An empty
  // value still gives an empty vector, not nullopt; ReadIncrementally needs that difference to see
  // the end.
  if (reply->bytes_after == 0) {
    const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(reply));
    int length = xcb_get_property_value_length(reply);
    value.emplace(bytes, bytes + length);
    if (type) *type = reply->type;
  }
  free(reply);
  return value;
}

}  // namespace

X11Clipboard::X11Clipboard(xcb_connection_t* connection, xcb_screen_t* screen) : connection_(connection) {
  window_ = xcb_generate_id(connection_);
  uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // The window is never mapped here; it serves as selection owner and as the place where answers
  // are put. Without the property events, WaitForNewValue would never learn of a new piece.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  // Pieces of at most a quarter of the largest request (whose length counts
  // four-byte units).
  mostPiece_ = std::max<size_t>(xcb_get_maximum_request_length(connection_), 4096);
  clipboard_ = Intern("CLIPBOARD");
  targets_ = Intern("TARGETS");
  utf8_ = Intern("UTF8_STRING");
  incr_ = Intern("INCR");
  png_ = Intern("image/png");
  textPlain_ = Intern("text/plain;charset=utf-8");
  sequenceAtom_ = Intern("_KORVANE_CLIPBOARD_SEQUENCE");
  transferAtom_ = Intern("_KORVANE_SELECTION");
}

// Waits for the server's reply, so each call costs a round trip. The 0 has the server create a
// name it does not know yet; without a reply the atom is XCB_ATOM_NONE.
xcb_atom_t X11Clipboard::Intern(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

void X11Clipboard::Own(const ClipboardContents& contents) {
  uint32_t sequence = contents.sequence;
  // The number is written before the selection is claimed. The server takes one connection's
  // requests in order, so whoever sees the new owner finds the matching number on it.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, sequenceAtom_, XCB_ATOM_CARDINAL, 32, 1, &sequence);
  OwnSelection(clipboard_, contents, {});
}

// `named` pairs further target atoms with the clipboard formats whose bytes Serve sends for them
// unchanged. The contents are stored before the claim, so that a request arriving right after it
// can be answered. Owning a selection again replaces what was held for it.
void X11Clipboard::OwnSelection(xcb_atom_t selection, const ClipboardContents& contents,
                                std::vector<std::pair<xcb_atom_t, UINT>> named) {
  {
    std::lock_guard lock(mutex_);
    held_[selection] = {contents, std::move(named)};
  }
  xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

void X11Clipboard::Disown(xcb_atom_t selection) {
  {
    std::lock_guard lock(mutex_);
    // Giving up a selection that is not held would take it from the program that owns it now.
    if (held_.erase(selection) == 0) return;
  }
  xcb_set_selection_owner(connection_, XCB_NONE, selection, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

std::optional<std::vector<uint8_t>> X11Clipboard::ReadSelection(xcb_atom_t selection, xcb_atom_t target) {
  std::lock_guard reading(readMutex_);
  xcb_atom_t type = XCB_ATOM_NONE;
  return Convert(selection, target, &type);
}

// Returns nullopt when there is nothing foreign to read: no owner, this window, or a process whose
// number matches the store. An owner that fails to answer gives contents without formats instead.
std::optional<ClipboardContents> X11Clipboard::ReadForeign(DWORD storeSequence) {
  std::lock_guard reading(readMutex_);
  xcb_get_selection_owner_reply_t* ownerReply =
      xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr);
  xcb_window_t owner = ownerReply ? ownerReply->owner : XCB_NONE;
  free(ownerReply);
  if (owner == XCB_NONE || owner == window_) return std::nullopt;
  // A Korvane process's window: the store it wrote holds every format.
  xcb_get_property_reply_t* marked = xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, owner, sequenceAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  // The number must match too: a marked owner with another number is read like any other program.
  bool ours = marked && marked->format == 32 && xcb_get_property_value_length(marked) == 4 &&
              *static_cast<const uint32_t*>(xcb_get_property_value(marked)) == storeSequence;
  free(marked);
  if (ours) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    // Another window owns the clipboard now, so the contents held here are out of date even if the
    // SelectionClear event has not been handled yet.
    held_.erase(clipboard_);
  }
  xcb_atom_t type = XCB_ATOM_NONE;
  std::optional<std::vector<uint8_t>> offered = Convert(clipboard_, targets_, &type);
  std::vector<xcb_atom_t> targets;
  if (offered && type == XCB_ATOM_ATOM) {
    // Atoms take four bytes each: 20 bytes give 5 targets. If the owner gave no list, `targets`
    // stays empty and neither text nor picture is asked for.
    targets.resize(offered->size() / 4);
    std::memcpy(targets.data(), offered->data(), targets.size() * 4);
  }
  auto offers = [&](xcb_atom_t atom) { return std::find(targets.begin(), targets.end(), atom) != targets.end(); };
  std::optional<std::string> text;
  // Ordered by preference: Latin-1 comes last because it holds the fewest characters. A target
  // that is offered but fails to convert gives way to the next.
  for (xcb_atom_t target : {utf8_, textPlain_, xcb_atom_t{XCB_ATOM_STRING}}) {
    if (!offers(target)) continue;
    std::optional<std::vector<uint8_t>> bytes = Convert(clipboard_, target, &type);
    if (!bytes) continue;
    if (target == XCB_ATOM_STRING) {
      // Latin-1.
      std::u16string wide(bytes->begin(), bytes->end());
      // Latin-1 bytes equal the first 256 code points, so widening decodes them: E9 becomes
      // U+00E9, then C3 A9 in UTF-8, the form ContentsFromSelection takes.
      text = Utf16ToUtf8(wide);
    } else {
      text.emplace(bytes->begin(), bytes->end());
    }
    break;
  }
  std::optional<std::vector<uint8_t>> png;
  if (offers(png_)) png = Convert(clipboard_, png_, &type);
  ClipboardContents contents = ContentsFromSelection(text, png);
  contents.sequence = storeSequence;
  return contents;
}

// The caller holds mutex_ through `lock`; the wait lets go of it so that HandleEvent can add the
// event. The condition also covers an event that came before the wait, and a wake-up meant for
// newValues_.
bool X11Clipboard::WaitForNotify(std::unique_lock<std::mutex>& lock, xcb_selection_notify_event_t* notify) {
  if (!arrived_.wait_for(lock, kAnswerTime, [&] { return !notifies_.empty(); })) return false;
  *notify = notifies_.front();
  notifies_.pop_front();
  return true;
}

// Takes one from a count, not a flag, so that events arriving ahead of the reader are not merged
// into one.
bool X11Clipboard::WaitForNewValue(std::unique_lock<std::mutex>& lock) {
  if (!arrived_.wait_for(lock, kAnswerTime, [&] { return newValues_ > 0; })) return false;
  --newValues_;
  return true;
}

// The caller holds readMutex_ but not mutex_, and `type` must not be null. Returns nullopt when
// the owner refuses, does not answer in time or sends too much.
std::optional<std::vector<uint8_t>> X11Clipboard::Convert(xcb_atom_t selection, xcb_atom_t target, xcb_atom_t* type) {
  std::unique_lock lock(mutex_);
  // What an earlier read that timed out left behind must not pass for the answer to this one.
  notifies_.clear();
  newValues_ = 0;
  xcb_delete_property(connection_, window_, transferAtom_);
  xcb_convert_selection(connection_, window_, selection, target, transferAtom_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  xcb_selection_notify_event_t notify;
  if (!WaitForNotify(lock, &notify) || notify.property == XCB_NONE) return std::nullopt;
  // The owner wrote the property before it sent the notify, so that write may be counted already.
  // The count is cleared before TakeProperty deletes the property, because the deletion is what
  // starts an incremental owner sending; clearing later could lose the first piece.
  newValues_ = 0;
  // TakeProperty waits for the server and ReadIncrementally locks mutex_ itself, so the lock must
  // be gone by here.
  lock.unlock();
  std::optional<std::vector<uint8_t>> value = TakeProperty(connection_, window_, transferAtom_, type);
  xcb_flush(connection_);
  // With INCR the property held only a size, which is not used; the pieces follow.
  if (value && *type == incr_) return ReadIncrementally();
  return value;
}

// The owner sends the value in pieces, each after we deleted the last; an
// empty piece ends it.
std::optional<std::vector<uint8_t>> X11Clipboard::ReadIncrementally() {
  std::vector<uint8_t> whole;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (!WaitForNewValue(lock)) return std::nullopt;
    }
    xcb_atom_t type = XCB_ATOM_NONE;
    std::optional<std::vector<uint8_t>> piece = TakeProperty(connection_, window_, transferAtom_, &type);
    xcb_flush(connection_);
    if (!piece) return std::nullopt;
    if (piece->empty()) return whole;
    // Checked before appending, so `whole` never passes the limit: 60 MiB and a piece of 5 MiB end
    // the read with nothing.
    if (whole.size() + piece->size() > kMostSelectionBytes) return std::nullopt;
    whole.insert(whole.end(), piece->begin(), piece->end());
  }
}

// Returns true when the event is dealt with here and false when it is left to others. The mask
// removes the bit that marks events sent by clients; selection notifies come that way, as 0x9F for
// 31, and would match no case without it.
bool X11Clipboard::HandleEvent(const xcb_generic_event_t* event) {
  switch (event->response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
      Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
      return true;
    case XCB_SELECTION_NOTIFY: {
      const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
      if (notify.requestor != window_) return false;
      std::lock_guard lock(mutex_);
      notifies_.push_back(notify);
      arrived_.notify_all();
      return true;
    }
    case XCB_SELECTION_CLEAR: {
      const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(event);
      if (clear.owner != window_) return false;
      std::lock_guard lock(mutex_);
      held_.erase(clear.selection);
      return true;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
      std::lock_guard lock(mutex_);
      if (property.window == window_) {
        // This window's own deletions raise the event as well, so only new values are counted.
        if (property.atom == transferAtom_ && property.state == XCB_PROPERTY_NEW_VALUE) {
          ++newValues_;
          arrived_.notify_all();
        }
        return true;
      }
      // A requestor took a piece of an INCR answer: the next one goes.
      for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
        // Window and property must both match, as one requestor may have several transfers running
        // on different properties.
        if (it->requestor != property.window || it->property != property.atom ||
            property.state != XCB_PROPERTY_DELETE) {
          continue;
        }
        SendNextPiece(*it);
        // `sent` passes the size only after the closing empty piece, so the transfer outlives its
        // last data. The erased iterator is not used again, as the function returns.
        if (it->sent > it->data.size()) transfers_.erase(it);
        xcb_flush(connection_);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void X11Clipboard::SendNextPiece(Transfer& transfer) {
  // With pieces of 262144, 600000 bytes go as 262144, 262144 and 75712, then as an empty piece
  // that moves `sent` to 600001.
  size_t count = transfer.sent < transfer.data.size() ? std::min(mostPiece_, transfer.data.size() - transfer.sent) : 0;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                      static_cast<uint32_t>(count), transfer.data.data() + transfer.sent);
  transfer.sent += count == 0 ? 1 : count;  // past the end once the empty piece went
}

// Writes the answer into the requestor's property, which Answer has already made sure is named.
// False means refused, with nothing written. The lock lasts to the end because `owned` and `named`
// refer into held_.
bool X11Clipboard::Serve(const xcb_selection_request_event_t& request, xcb_atom_t target) {
  std::lock_guard lock(mutex_);
  auto held = held_.find(request.selection);
  if (held == held_.end()) return false;
  const ClipboardContents& owned = held->second.contents;
  const std::vector<std::pair<xcb_atom_t, UINT>>& named = held->second.named;
  xcb_atom_t type = target;
  std::vector<uint8_t> data;
  auto isNamed = [&](const std::pair<xcb_atom_t, UINT>& each) { return each.first == target; };
  if (target == targets_) {
    std::vector<xcb_atom_t> offered{targets_};
    // Text and picture are converted here just to see whether they can be, so a target is listed
    // only if its conversion works now.
    if (SelectionText(owned)) {
      offered.insert(offered.end(), {utf8_, textPlain_, xcb_atom_t{XCB_ATOM_STRING}});
    }
    if (SelectionPng(owned)) offered.push_back(png_);
    for (const auto& [atom, format] : named) offered.push_back(atom);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(offered.size()), offered.data());
    return true;
  }
  if (target == utf8_ || target == textPlain_ || target == XCB_ATOM_STRING) {
    std::optional<std::string> text = SelectionText(owned);
    if (!text) return false;
    if (target == XCB_ATOM_STRING) {
      // Latin-1, with '?' for what it cannot hold.
      for (char16_t unit : Utf8ToUtf16(*text)) data.push_back(unit < 0x100 ? static_cast<uint8_t>(unit) : '?');
    } else {
      data.assign(text->begin(), text->end());
    }
  } else if (target == png_) {
    std::optional<std::vector<uint8_t>> png = SelectionPng(owned);
    if (!png) return false;
    data = std::move(*png);
  } else if (auto name = std::find_if(named.begin(), named.end(), isNamed); name != named.end()) {
    auto bytes = std::find_if(owned.formats.begin(), owned.formats.end(),
                              [&](const auto& format) { return format.first == name->second; });
    if (bytes == owned.formats.end()) return false;
    data.assign(bytes->second.begin(), bytes->second.end());
  } else {
    return false;
  }
  if (data.size() <= mostPiece_) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
                        static_cast<uint32_t>(data.size()), data.data());
    return true;
  }
  // Too large for one request: INCR, the size first, then pieces as the
  // requestor deletes each.
  uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Done before the INCR property is written: a quick requestor could otherwise delete it unseen,
  // and no piece would ever go.
  xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
  uint32_t size = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX));
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr_, 32, 1, &size);
  // The transfer keeps its own bytes, so it can finish after held_ changes, and the real type,
  // since the property now says INCR.
  transfers_.push_back({request.requestor, request.property, type, std::move(data), 0});
  return true;
}

void X11Clipboard::Answer(const xcb_selection_request_event_t& request) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  // Old clients name no property: the target's name serves.
  xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
  xcb_selection_request_event_t asked = request;
  asked.property = property;
  // Serve runs before the notify is sent, so the value is in place when the requestor hears of it.
  // A refusal is reported too, as property XCB_NONE, which spares the requestor from waiting.
  bool served = request.owner == window_ && Serve(asked, request.target);
  notify.property = served ? property : XCB_NONE;
  xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(connection_);
}

}  // namespace korvane::user
