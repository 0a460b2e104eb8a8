// The animated picture: a GIF89a animation in a scene.
//
// KcAnimatedGIFObj reads the GIF's block structure itself (scanFile): where
// each frame's bytes start, one frame record per frame (delay, transparent
// colour, place and size), the logical screen's size and background, and
// the frame timer's period (100 ms when the smallest delay is at most a
// tenth of a second, else 500 ms). It then cuts the stream into one
// single-image GIF per frame (the header part, the frame's bytes and a
// trailer) and has each decoded by KcPicture, whose GIF reader is giflib.
// KcAnimatedGIFHost holds the picture window KcAnimatedGIF, an owner-drawn
// button that shows frame 0 at each repaint and the next frame on every
// tick of its timer (101) once the frame's delay has run out, so that a
// frame of delay d stays max(1, 10 d div period) periods. On a canvas that
// prints or copies itself the object draws frame 0, or without frames a
// white "GIF 89a" placeholder.
//
// A frame's single-image stream has its image for its logical screen (the
// image descriptor moved to the corner), so that a frame decodes to the
// pixels of its own image, however large the picture's logical screen:
// the window draws each frame's picture at its image's place, clipped to
// the logical screen, over the frames before it.
//
// Reads are bounded: a stream that ends anywhere ends the scan with the
// frames completed so far; a background or transparent colour index beyond
// the colour table gives white or no transparency; a frame whose image has
// no graphic control extension of its own stays 10 hundredths, opaque,
// over the whole logical screen; streams above 32 MiB or with more than
// 4,096 frames are refused, and so is a picture whose frames would decode
// to more than 256 MiB of pixels (reported as a failed load through the
// property context, else through the display manager). A load repaints
// the picture window, so the animation restarts within the new frames. The
// document is a stock image of the world or a path that the world path
// gate allows.
//
// Log messages (LOGINFO): 237 not GIF89a, 238 background index beyond the
// table, 240 unknown extension label, 241 and 242 an image beyond the
// logical screen, 244 an unknown introducer or the stream's end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/world/world_origin.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/path_field.h"
#include "gpk/props/percentage_field.h"
#include "platform/afx/controls/standard_controls.h"

class CFile;
class CMemFile;
class KcPicture;

// One frame's record.
struct frameDetail {
  int delay = 10;  // hundredths of a second
  BYTE transparent = 0;
  COLORREF transparentColor = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class KcAnimatedGIFHost;

// The picture window: shows the frames one after another.
class KcAnimatedGIF : public CButton {
 public:
  static constexpr UINT_PTR kTimerId = 101;

  KcAnimatedGIF() = default;

  // Restarts the animation at frame 0 over the background into the
  // rectangle of the context (window coordinates).
  void Repaint(CDC* dc, const CRect& rect);
  int GetFrameOnScreen() const { return m_frame; }
  int GetTicksLeft() const { return m_ticksLeft; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  KcAnimatedGIFHost* GetHost() const;
  // The frame drawn at its place in the logical screen.
  void DrawFrame(CDC* dc, int frame, CPoint offset);
  void OnTick();
  LRESULT OnPrint(CDC* dc);

  UINT_PTR m_timer = 0;
  int m_frameCount = 0;
  int m_frame = -1;
  int m_ticksLeft = 0;
  bool m_defaultPainting = false;
};

class KcAnimatedGIFObj;

class KcAnimatedGIFHost : public KcControlHostWnd {
 public:
  static constexpr UINT kPictureId = 100;

  explicit KcAnimatedGIFHost(KcAnimatedGIFObj* owner);

  CWnd* GetControlWnd() const override { return const_cast<KcAnimatedGIF*>(&m_picture); }
  KcAnimatedGIF* GetPicture() { return &m_picture; }
  KcAnimatedGIFObj* GetGIFObj() const;
  // Enables the picture window by the object's flag.
  void OnInitialUpdate() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

 private:
  KcAnimatedGIF m_picture;
};

class KcAnimatedGIFObj : public KcControlObj {
 public:
  enum : LONG {
    DocumentDispId = 1,
    LocationDispId = 3,
    VisibleDispId = 4,
    ToolTipTextDispId = 5,
  };
  // Streams above this size are not read.
  static constexpr ULONGLONG kMaxStreamBytes = 32ull * 1024 * 1024;
  static constexpr int kMaxFrames = 4096;
  // Pictures whose frames would decode to more pixel bytes are refused.
  static constexpr ULONGLONG kMaxDecodedBytes = 256ull * 1024 * 1024;

  KcAnimatedGIFObj(const CString& name, KcGraphicCanvas* canvas);
  KcControlHostWnd* CreateHostWnd() override;

  // Loads the frames (a non-empty path), then stores the path.
  bool SetDocument(const CString& path);
  void GetDocument(CString& path) const { path = m_document.GetValue(); }
  bool SetLocation(const KcWPoint& point);
  bool SetWorldLocation(const KcWPoint& point);
  bool SetWidth(double width);
  bool SetHeight(double height);
  double GetWidth() const;
  double GetHeight() const;
  // Refuses what is not at least 0.
  bool ScaleWidth(double scale);
  bool ScaleHeight(double scale);
  bool SetDelay(double period);
  void GetDelay(int& period) const { period = m_timerPeriod; }
  bool IsEnabled() const { return m_enabled.GetValue(); }

  virtual void UpdateBoundingBox(KcGraphicCanvas* canvas, KcPropertyContext* context, int full);
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override { UpdateBoundingBox(canvas, nullptr, full); }

  // The studio's hook: action 1 stores the timer period the document gives
  // ("%d") under key 1; false when the document does not load as a GIF.
  static bool objectEditActions(int action, std::map<int, CString>& results, const CString& document);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG) override { return nullptr; }
  void OnPropertiesComplete(KcPropertyContext* context) override;

  // Frame 0 (or the placeholder) when the canvas draws the object itself.
  void PerformDraw(KcDrawContext* dc) override;
  bool DrawControlBorder(CDC* dc) override { return KcControlObj::DrawControlBorder(dc); }

  // ------------------------------------------------------------- frames
  int GetFrameCount() const { return m_frameCount; }
  int GetTimerPeriod() const { return m_timerPeriod; }
  COLORREF GetBackgroundColor() const { return m_backgroundColor; }
  int GetNaturalWidth() const { return m_naturalWidth; }
  int GetNaturalHeight() const { return m_naturalHeight; }
  // The frame's record and picture; null outside the frames.
  const frameDetail* GetFrameDetail(int frame) const;
  KcPicture* GetFramePicture(int frame) const;
  // Where the frame's picture lies in the logical screen: its image's
  // rectangle; null outside the frames.
  const CRect* GetFramePlace(int frame) const;
  // The single-image stream built for the frame.
  CMemFile* GetFrameStream(int frame) const;

 protected:
  ~KcAnimatedGIFObj() override;

  bool SetImages(const CString& path);
  void loadFromFile(CFile* file);
  void loadFromBuffer(const BYTE* data, UINT length);
  int scanFile(CFile* file);
  BYTE getByte(CFile* file);
  WORD getWord(CFile* file);
  void drawDefaultImage(KcDrawContext* dc, const CRect& rect);

 private:
  // A frame's image: the offset of its descriptor in the stream and its
  // rectangle in the logical screen.
  struct FrameImage {
    int descriptor = 0;
    CRect place;
  };

  void ClearFrames();
  // Skips sub-blocks up to the zero-size terminator.
  void SkipSubBlocks(CFile* file, int& offset);
  void Skip(CFile* file, int count, int& offset);
  void RepaintPicture();
  // The pixel bytes the scanned frames decode to.
  ULONGLONG DecodedBytes() const;
  // The frame's single-image stream: the header part with the image's size
  // for the logical screen, the frame's bytes with the image at the
  // corner, a trailer.
  CMemFile* BuildFrameStream(CFile* file, const std::vector<BYTE>& header, int frame);
  // Reports a refused load of the path through the context, else through
  // the display manager; nothing after a load that was not refused.
  void ReportRefusedLoad(KcPropertyContext* context, const CString& path);

  KcSFPath m_document;
  KcSFBool m_enabled{false};
  KcSFPercentage m_widthScale{1.0};
  KcSFPercentage m_heightScale{1.0};
  bool m_layoutPending = true;
  std::vector<KcPicture*> m_framePictures;
  std::vector<CMemFile*> m_frameStreams;
  int m_naturalWidth = 0;
  int m_naturalHeight = 0;
  int m_timerPeriod = 1000;
  int m_frameCount = 0;
  int m_backgroundIndex = 0;
  COLORREF m_backgroundColor = 0;
  std::vector<int> m_frameBoundaries;
  std::vector<frameDetail*> m_frameDetails;
  std::vector<FrameImage> m_frameImages;
  // The last load was refused for the memory its frames would take.
  bool m_tooLarge = false;
  int m_loadedStockId = -1;
  KeWorldOrigin m_origin = WebWorld;
  // The scan ran past the stream's end.
  bool m_endOfStream = false;
};
