// Drag and drop of data objects between windows: a window takes drops by
// registering a drop target (RegisterDragDrop); DoDragDrop runs the drag as
// a modal loop of its own until the mouse button is let go or the drag is
// cancelled.
//
// The loop captures the mouse with a hidden window of its thread and takes
// every mouse and key message of the thread while it runs. Each turn asks
// the source whether to go on (QueryContinueDrag with Escape and the key
// state), finds the registered target under the cursor (the window there or
// its nearest ancestor with one), tells it the drag entered, moved over it
// or left it, and shows the source's feedback for the effect the target
// answered (GiveFeedback; with DRAGDROP_S_USEDEFAULTCURSORS the loop's own
// cursors: no entry, move, copy, link). A release over a target with an
// effect drops there; the target's answer, within the effects the source
// allowed, is the drag's effect.
//
// A headless run asks the scripted responder each time the loop runs dry
// (ModalResponder::AnswerDragDrop): it drops, cancels, or posts input and
// declines. Unanswered, the drag is cancelled and one line goes to standard
// error, so nothing waits for a person.
//
// Targets of other processes are reached through a DropTargetRoute. On a
// display that meets other programs (the X server's XDND protocol,
// platform/user/display/foreign_drags.h) the first registration or drag
// installs one over it (platform/ole/drag_drop_foreign.h): a drag leaving
// the process's windows goes on over the other program's window, and the
// effect it answers at the drop is the drag's. Drags coming in from other
// programs reach the targets registered here (RegisteredDropTargetAt), with
// a data object that reads the other program's formats at need; headless,
// drags stay in the process.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ole/data_object.h"

inline constexpr IID IID_IDropSource = {
    0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDropTarget = {
    0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u

// The Alt key in a drag's key state (the MK_ flags of mouse messages have
// none of their own).
#define MK_ALT 0x0020

#define DRAGDROP_S_DROP (static_cast<HRESULT>(0x00040100u))
#define DRAGDROP_S_CANCEL (static_cast<HRESULT>(0x00040101u))
#define DRAGDROP_S_USEDEFAULTCURSORS (static_cast<HRESULT>(0x00040102u))
#define DRAGDROP_E_NOTREGISTERED (static_cast<HRESULT>(0x80040100u))
#define DRAGDROP_E_ALREADYREGISTERED (static_cast<HRESULT>(0x80040101u))
#define DRAGDROP_E_INVALIDHWND (static_cast<HRESULT>(0x80040102u))

struct IDropSource : IUnknown {
  // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to cancel.
  virtual HRESULT QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) = 0;
  // Shows the effect (its own cursor, S_OK) or lets the loop show its own
  // (DRAGDROP_S_USEDEFAULTCURSORS).
  virtual HRESULT GiveFeedback(DWORD dwEffect) = 0;

 protected:
  ~IDropSource() = default;
};
typedef IDropSource* LPDROPSOURCE;

struct IDropTarget : IUnknown {
  // Points are screen coordinates; *pdwEffect comes in as the effects the
  // source allows and goes out as the effect a drop would have here.
  virtual HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
  virtual HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;

 protected:
  ~IDropTarget() = default;
};
typedef IDropTarget* LPDROPTARGET;

// The window takes drops through the target, which is held (a reference)
// until RevokeDragDrop or the window is destroyed.
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget);
HRESULT RevokeDragDrop(HWND hwnd);
// Runs the drag: DRAGDROP_S_DROP with the effect of the drop, or
// DRAGDROP_S_CANCEL with DROPEFFECT_NONE. E_INVALIDARG without an object,
// a source or an allowed effect.
HRESULT DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects, LPDWORD pdwEffect);

namespace korvane::ole {

// The target registered for the window, with a reference, or null.
IDropTarget* RegisteredDropTarget(HWND hwnd);

// The registered target under the screen point (the window there or its
// nearest ancestor with one), with a reference and its window, or null.
IDropTarget* RegisteredDropTargetAt(POINT screen, HWND& window);

// Where a drag finds targets outside the process. A display back end that
// speaks a drag-and-drop protocol with other programs installs one.
class DropTargetRoute {
 public:
  virtual ~DropTargetRoute() = default;
  // The target of another program at the screen point, with a reference,
  // or null; asked only where no window of this process is.
  virtual IDropTarget* TargetAt(POINT screen) = 0;
};
// Installs the route (null: none) and answers the one installed before.
DropTargetRoute* SetDropTargetRoute(DropTargetRoute* route);

// The cursor the loop shows for an effect when the source leaves the
// feedback to it; shared, never destroyed.
HCURSOR DragCursor(DWORD effect);

}  // namespace korvane::ole
