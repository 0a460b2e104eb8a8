// The right-angle link: its route runs only horizontally and vertically. It
// leaves its start object from the middle of one side, runs a stub of the
// minimum length away from it, turns around the objects and enters its end
// object through the middle of one side after a stub of the same length.
// The route is a fixed case analysis over the sixteen pairs of sides, in
// device units, computed again only when the end points move.
//
// A link in pipe style is drawn as a shaded pipe at least 6 device units
// wide, stretched from a 6 x 6 template image (bitmap 11017 of the shared
// resources) recoloured for the link's colour, with an elbow image at every
// turn. The images of one colour and width (a piping) are shared by every
// right-angle link and freed with the last of them. A piping that could not
// be built is built again at the next draw; a pipe wider than kMaxPipeWidth
// device units is drawn as a plain line, so that no width a world sets can
// ask for images of hundreds of megabytes.
//
// Properties: 1 from side, 2 to side (1 top, 3 left, 5 right, 7 bottom),
// 6 pipe style, 7 minimum stub length in inches, 8 tool tip, and the group
// 20 "LineStyle".
#pragma once

#include <vector>

#include "datapak/string_hash_dictionary.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/link_stub.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/image_list.h"

class KcRightAngleLinkObj : public KcLinkObj {
 public:
  enum : LONG {
    FromAttachDispId = 1,
    ToAttachDispId = 2,
    PipeStyleDispId = 6,
    MinStubLengthDispId = 7,
    ToolTipDispId = 8,
    LineStyleDispId = 20,
  };
  // The widest pipe drawn as a pipe, in device units.
  static constexpr int kMaxPipeWidth = 256;
  // The narrowest pipe, and the template's tile size.
  static constexpr int kMinPipeWidth = 6;
  static constexpr int kTemplateTile = 6;
  // Pipes of a black line take this colour.
  static constexpr COLORREF kDefaultPipeColor = RGB(192, 192, 192);

  // The images of one pipe colour and width: the straight sections (the
  // horizontal one in the left square of a 2w x w bitmap, the vertical one
  // in the right) and the four elbows (w x w, masked by magenta).
  class KcPiping {
   public:
    KcPiping(COLORREF color, short width);
    KcPiping(const KcPiping&) = delete;
    KcPiping& operator=(const KcPiping&) = delete;
    virtual ~KcPiping();

    CBitmap m_bitmap;
    CImageList m_elbows;
    COLORREF m_color;
    short m_width;
    int m_valid = 0;
  };

  // The two ints are not used.
  KcRightAngleLinkObj(KcGraphicObj* from, KcGraphicObj* to, int = 0, int = 0);

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override {}
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  // Side centres only: 1, 3, 5 and 7.
  bool SetFromAttachPoint(int location) override;
  bool SetToAttachPoint(int location) override;
  void Draw(KcDrawContext* context) override;
  // A change of the end points asks for a new route.
  int UpdateCenters(KcGraphicCanvas* canvas) override;
  // Null: the link's own canvas.
  void PlotLine(KcGraphicCanvas* canvas) override;

  void SetPipeStyle(bool pipe) { m_pipeStyle = pipe; }
  bool GetPipeStyle() const { return m_pipeStyle; }
  void SetMinStubLength(KcPropertyContext* context, const KcDimension& length);
  const KcDimension& GetMinStubLength() const { return m_stub.GetLength(); }

  // The points between F and T of the route from side `fromSide` of the
  // start object at F to side `toSide` of the end object at T, with stubs
  // of s device units (y grows downwards).
  static std::vector<KcSPoint> GetElbows(int fromSide, int toSide, const KcSPoint& from,
                                         const KcSPoint& to, LONG s);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  // The number of pipings held for all right-angle links.
  static int GetPipingCount() { return int(m_piping.GetCount()); }

 protected:
  ~KcRightAngleLinkObj() override;

  void DrawStdLink(KcGraphicCanvas* canvas, KcDrawContext* context);
  void DrawPipeLink(KcGraphicCanvas* canvas, KcDrawContext* context);
  // The shared piping of the colour and width, built on first use; null,
  // and nothing kept, when it cannot be built.
  static KcPiping* GetPiping(unsigned long color, short width);

 private:
  static int m_classRefCount;
  static TStringHashDictionary<KcPiping> m_piping;

  bool m_routed = false;
  bool m_pipeStyle = true;
  KcLinkStub m_stub{1.0 / 6.0};
};
