// The interface of child windows that the run-time world places on a canvas
// (control host windows, wormhole windows, control tabs). The view that
// shows the canvas keeps each window where its world box lies, creates the
// window when asked and removes it again.
#pragma once

#include "platform/kernel/win_types.h"

class KcWBox;

class KcCanvasCtrl {
 public:
  KcCanvasCtrl() = default;
  KcCanvasCtrl(const KcCanvasCtrl&) = default;
  KcCanvasCtrl& operator=(const KcCanvasCtrl&) = default;

  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Where the window lies on the canvas, in world units.
  virtual void GetWindowCanvasRect(KcWBox* box) const = 0;
  // Creates the window; false when it cannot.
  virtual bool CreateCanvasControl() = 0;
  // Destroys the window.
  virtual void RemoveCanvasControl() = 0;
  // The view is closing and will not create the window.
  virtual void CreationDenied() = 0;

  // Whether the canvas is moving or sizing the window just now, so that the
  // window does not report the change back as its own.
  void SizingCanvas(bool sizing) { m_sizingCanvas = sizing; }
  bool SizingCanvas() const { return m_sizingCanvas; }

 protected:
  ~KcCanvasCtrl() = default;

 private:
  bool m_sizingCanvas = false;
};
