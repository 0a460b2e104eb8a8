// The interface through which a drawing locator talks to its host (the
// run-time data set that adopted it). Tree locators send the first four
// around interactive changes; every drawing locator sends the last when it
// is finally released.
#pragma once

class KcDrawingLocator;

class KiLocatorNotifySink {
 public:
  // Before the locator lays itself out after an interactive change: true
  // when the host has laid it out itself, and the locator does no more.
  virtual bool OnUpdateLayout(KcDrawingLocator* locator) = 0;
  // After an item was opened, closed, hidden or shown and laid out again.
  virtual void OnItemStateChange(KcDrawingLocator* locator) = 0;
  // The locator's world box changed.
  virtual void OnExtentChange(KcDrawingLocator* locator) = 0;
  // The positions of the items changed.
  virtual void OnLayoutChange(KcDrawingLocator* locator) = 0;
  // The locator is going away; the sink must forget it.
  virtual void OnLocatorReleased(KcDrawingLocator* locator) = 0;

 protected:
  ~KiLocatorNotifySink() = default;
};
