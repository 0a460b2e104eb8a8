// Drawing locators: locators that are graphic objects themselves. A drawing
// locator owns the layout of the items that a data set's rows create, and
// draws, moves and hit-tests their objects as one object on the canvas. It
// keeps the item of the row being processed, a redraw switch and the one
// notification sink of its host, scrolls an item into view and tells the
// run-time world which rows to show at the current zoom.
//
// The glyph's reference count serves both bases.
#pragma once

#include "gpk/axes/item.h"
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_notify_sink.h"
#include "gpk/objects/graphic_obj.h"

class KcDrawingLocator : public KcLocator, public KcGraphicObj {
 public:
  // ---------------------------------------------------------- locator side
  ULONG AddRef() override { return KcGlyph::AddRef(); }
  ULONG Release() override { return KcGlyph::Release(); }
  bool IsDrawingLocator() const override { return true; }
  // The plot-area properties a locator uses, which its graph publishes.
  enum : int { PlotAreaLocation = 1, PlotAreaWidth = 2, PlotAreaHeight = 4, PlotAreaRadius = 8 };
  virtual int GetPlotAreaFlags() const { return PlotAreaLocation; }
  // Drops the current item, then disconnects and releases the links.
  void OnClearChildItems() override;
  // The item's box in inches follows its object.
  void OnNewChild(KcPropertyContext* context, KcItem* item) override;
  void OnUpdateChild(KcPropertyContext* context, KcItem* item) override;
  // UpdateLayout.
  void OnCompleteChildCreation(KcPropertyContext* context, double elevation) override;
  void OnCompleteChildUpdate(KcPropertyContext* context, double elevation) override;
  // Any list: true.
  bool SetAxisScales(const TRefPtrList<KcAxisObj>* axes) override;
  void OnRenameAxisScale(const CString&, const CString&) override {}
  // The name without surrounding white space, tabs and line feeds.
  CString GetTokenName() override;
  KcPropertyTarget* GetPropertyTarget() override { return this; }
  KcTransform* GetTransform() override { return nullptr; }
  KcLocator* CloneLocator() const override { return nullptr; }

  // The host's sink; false when one is advised already. The cookie is the
  // locator's identity.
  virtual bool Advise(KiLocatorNotifySink* sink, DWORD_PTR* cookie);
  // False when no sink is advised or the cookie is not the locator's.
  virtual bool Unadvise(DWORD_PTR cookie);
  // Invalidates the rectangle of the canvas window, when there is one.
  virtual void InvalidateRect(const RECT* rect, bool erase);
  // Scrolls the least that shows the item's object with the margins (in
  // inches) on a scrolling canvas; false without such a canvas, window or
  // object.
  virtual bool ScrollIntoView(KcItem* item, double marginX, double marginY);
  // Whether the host must run its update pass again on every view change.
  virtual bool LayoutDependsOnViewpoint() const = 0;
  // Whether the row of the item shows at the zoom (100 / the item's
  // elevation): true here.
  virtual bool IsItemVisible(KcPropertyContext* context, KcItem* item, double zoom);
  // The plot-area sizes the layout uses: 1 location (always), 2 width,
  // 4 height, 8 radius.
  virtual UINT GetGraphSizeFlags() = 0;
  virtual void UpdateLayout(KcPropertyContext* context) = 0;
  virtual void UpdateConnections(KcPropertyContext* context) = 0;
  // A new item of the locator's kind, with the creation reference.
  virtual KcItem* CreateItem() = 0;
  // Takes a reference to the new item before releasing the old.
  virtual void SetCurrentItem(KcItem* item);
  // The total of a series; false here.
  virtual bool GetSeriesSum(int series, double* sum);
  // The end of the graph's data processing; nothing here.
  virtual void OnDataProcessed() {}

  KcItem* GetCurrentItem() const { return m_currentItem; }
  void SetRedraw(bool redraw) { m_redraw = redraw; }
  bool GetRedraw() const { return m_redraw; }
  KiLocatorNotifySink* GetNotifySink() const { return m_sink; }

  using KcGraphicObj::Traverse;

 protected:
  explicit KcDrawingLocator(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {}
  // Releases the current item.
  ~KcDrawingLocator() override;
  // Tells the sink, then forgets it.
  void OnFinalRelease() override;
  // Empties the link list, disconnecting and releasing every link; makes
  // the list when there is none and `make` is set. False when it cannot.
  bool ResetLinks(bool make);

 private:
  bool m_redraw = true;
  KcItem* m_currentItem = nullptr;
  KiLocatorNotifySink* m_sink = nullptr;
};

// Locators that are message numbers of their host views.
inline constexpr UINT kLocatorScrolledMessage = 0x1401;
