#include "platform/user/modal_responder.h"

#include <atomic>

namespace korvane {
namespace {

std::atomic<ModalResponder*> g_responder{nullptr};

}  // namespace

std::optional<int> ModalResponder::AnswerMessageBox(const MessageBoxQuery&) { return std::nullopt; }

std::optional<DialogAnswer> ModalResponder::AnswerDialog(const DialogQuery&) { return std::nullopt; }

std::optional<UINT> ModalResponder::AnswerPopupMenu(const PopupMenuQuery&) { return std::nullopt; }

std::optional<DragDropAnswer> ModalResponder::AnswerDragDrop(const DragDropQuery&) { return std::nullopt; }

ScopedModalResponder::ScopedModalResponder(ModalResponder& responder) : previous_(g_responder.exchange(&responder)) {}

ScopedModalResponder::~ScopedModalResponder() { g_responder.store(previous_); }

ModalResponder* CurrentModalResponder() { return g_responder.load(); }

}  // namespace korvane
