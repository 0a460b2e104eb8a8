// Connection points: invisible glyphs at which links start and end. A scene
// object that may be joined to others carries them (its bounded object keeps
// the list); when the scene or a data-created item is laid out, the owner
// asks each point to create its link, either to another point or between
// the two objects its from and to tokens name.
//
// KcSimpleConnPtObj is a plain target and creates no links. KcStraightCPObj,
// KcRightAngleCPObj and KcSplineCPObj create straight, right-angle and
// spline links and hand them their own line attributes, name, tool tip and
// visibility (and attach sides, stub and pipe style where they have them),
// so that a designer styles a link by styling its point. A point holds one
// reference on the link it made last and one on its label.
//
// The location is set in inches through the property context's transform;
// the world point is the object's reference point, its box a point (or a
// box kept centred on it). When the transform fails, setting the location
// answers false, through the property too.
#pragma once

#include <optional>

#include "datapak/ptr_list.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/percentage_field.h"

class KcLinkObj;

class KcConnectionPointObj : public KcGraphicObj {
 public:
  enum : LONG { LineStyleDispId = 20 };
  // The dispatch ids of the properties a class shares with the others; an
  // id the class does not have is kNoDispId.
  struct KcCommonIds {
    static constexpr LONG kNoDispId = -1;
    LONG location, fromToken, toToken, toolTip, visible;
  };
  // The dispatch ids of the attach locations and the stub length of the
  // points that make routed links (right-angle and spline).
  struct KcRouteIds {
    LONG fromAttach, toAttach, minStubLength;
  };
  // Such a point's own attach locations and stub, and the test of the
  // locations it takes.
  struct KcRouteSettings {
    int& fromAttach;
    int& toAttach;
    KcDimension& minStubLength;
    bool (*isAttachLocation)(int location);
  };


  // No region: the point is never hit by one.
  CRgn* CreateRgn() override { return nullptr; }
  // Moves the box and the reference point; the location stays.
  void Move(const KcWPoint* offset) override;
  // Draws nothing; the hit-test area becomes the zero-size box at the point.
  void PerformDraw(KcDrawContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

  // The reference point, and the box as a point there.
  virtual bool SetWorldLocation(const KcWPoint* point);
  virtual bool CanCreateLink() const = 0;
  // A new link from the start object to the end object; null without both.
  // The answer carries a reference for the caller.
  virtual KcLinkObj* CreateLink(KcPropertyContext* context, KcGraphicObj* from,
                                KcGraphicObj* to) = 0;
  // A new link from the other point to this one; null without one.
  virtual KcLinkObj* CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) = 0;
  // The label the next link gets; false when the point makes no links.
  virtual bool SetLinkLabel(KcGraphicObj* label) = 0;

  // Stores the location; false for null, or when the context cannot carry
  // it into the world (the location stays stored). The box keeps its size
  // and is centred on the world point.
  bool SetLocation(KcPropertyContext* context, const KcWPoint* point);
  const KcWPoint& GetLocation() const { return m_location; }
  const CString& GetFromToken() const { return m_fromToken; }
  const CString& GetToToken() const { return m_toToken; }
  // The last link made, no reference added.
  KcLinkObj* GetLink() const { return m_link; }

 protected:
  explicit KcConnectionPointObj(KcGraphicCanvas* canvas);
  ~KcConnectionPointObj() override;

  // Sets a shared property: true or false when the id is one of them (the
  // "LineStyle" group is refused with type 32), nothing otherwise.
  std::optional<bool> SetCommonProperty(const KcCommonIds& ids, KcPropertyContext* context,
                                        const CString& identifier, LONG dispId,
                                        KcFieldVariant& value);
  bool GetCommonProperty(const KcCommonIds& ids, LONG dispId, KcFieldVariant& value);
  // Sets an attach location (one the point does not take is reported as a
  // bad enumeration value) or the stub length (clipped to 0 .. 32767);
  // nothing for another id.
  std::optional<bool> SetRouteProperty(const KcRouteIds& ids, const KcRouteSettings& settings,
                                       KcPropertyContext* context, const CString& identifier,
                                       LONG dispId, KcFieldVariant& value);
  static bool GetRouteProperty(const KcRouteIds& ids, const KcRouteSettings& settings, LONG dispId,
                               KcFieldVariant& value);
  // Stores the location when the point takes it.
  static bool SetAttachLocation(const KcRouteSettings& settings, int& attach, int location);
  // Releases the held link and keeps the new one (a reference is taken).
  void HoldLink(KcLinkObj* link);
  // The shared steps of handing the point's settings to a new link and
  // labelling it (fraction measured from the link's start object); the
  // class's own settings go in between through `configure`.
  template <class Link, class Configure>
  KcLinkObj* InitLink(KcPropertyContext* context, Link* link, KcGraphicObj* label,
                      double fraction, Configure configure);
  // The link's tool tip follows the point's.
  void UpdateLinkToolTip();
  void ReleaseLabel();
  // Holds the label the next link gets (a reference is taken); true.
  bool HoldLabel(KcGraphicObj* label);
  // The outline of the last link made; null without one.
  KcShapeOutline* LinkShapeOutline() const;
  // The steps of CreateLink: null without both ends; otherwise the held
  // link goes and `init` hands the new link of the class (from, to) the
  // point's settings.
  template <class Link, class Init>
  KcLinkObj* NewLink(KcGraphicObj* from, KcGraphicObj* to, Init init) {
    if (from == nullptr || to == nullptr) return nullptr;
    HoldLink(nullptr);
    return init(new Link(from, to));
  }

  KcWPoint m_location;
  CString m_fromToken;
  CString m_toToken;
  KcLinkObj* m_link = nullptr;
  KcGraphicObj* m_label = nullptr;
};

// Connection points holding one reference each.
class KcConnectionPointObjDLP : public TRefPtrList<KcConnectionPointObj> {};
using KcConnectionPointObjDLPiter = TRefPtrListIterator<KcConnectionPointObj>;

// A plain target point: other points link to it.
class KcSimpleConnPtObj : public KcConnectionPointObj {
 public:
  enum : LONG { LocationDispId = 1 };

  explicit KcSimpleConnPtObj(KcGraphicCanvas* canvas) : KcConnectionPointObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  bool CanCreateLink() const override { return false; }
  KcLinkObj* CreateLink(KcPropertyContext*, KcGraphicObj*, KcGraphicObj*) override {
    return nullptr;
  }
  KcLinkObj* CreateLink(KcPropertyContext*, KcConnectionPointObj*) override { return nullptr; }
  bool SetLinkLabel(KcGraphicObj*) override { return false; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcSimpleConnPtObj() override = default;
};

// Creates straight links, with the label at a fraction of the link's
// length measured from the link's end (this point, for a link to another
// point).
class KcStraightCPObj : public KcConnectionPointObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    LabelPositionDispId = 6,
    VisibleDispId = 9,
    FromTokenDispId = 7,
    ToTokenDispId = 8,
    ToolTipDispId = 10,
  };

  explicit KcStraightCPObj(KcGraphicCanvas* canvas) : KcConnectionPointObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override { UpdateLinkToolTip(); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  KcShapeOutline* CreateShapeOutline() const override;
  bool CanCreateLink() const override { return true; }
  KcLinkObj* CreateLink(KcPropertyContext* context, KcGraphicObj* from, KcGraphicObj* to) override;
  KcLinkObj* CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) override;
  bool SetLinkLabel(KcGraphicObj* label) override;

  double GetLabelPosition() const { return m_labelPosition.GetValue(); }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcStraightCPObj() override = default;
  KcLinkObj* LinkInit(KcPropertyContext* context, KcLinkObj* link);

 private:
  KcSFPercentage m_labelPosition{0.5};
};

// Creates right-angle links with its attach sides (1, 3, 5, 7), stub and
// pipe style; the label sits in the middle.
class KcRightAngleCPObj : public KcConnectionPointObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    FromAttachDispId = 2,
    ToAttachDispId = 3,
    PipeStyleDispId = 7,
    MinStubLengthDispId = 8,
    FromTokenDispId = 9,
    ToTokenDispId = 10,
    VisibleDispId = 11,
    ToolTipDispId = 12,
  };

  explicit KcRightAngleCPObj(KcGraphicCanvas* canvas) : KcConnectionPointObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override { UpdateLinkToolTip(); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  KcShapeOutline* CreateShapeOutline() const override;
  bool CanCreateLink() const override { return true; }
  KcLinkObj* CreateLink(KcPropertyContext* context, KcGraphicObj* from, KcGraphicObj* to) override;
  KcLinkObj* CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) override;
  bool SetLinkLabel(KcGraphicObj* label) override;

  // 1, 3, 5 and 7 only.
  bool SetFromAttachPoint(int location);
  bool SetToAttachPoint(int location);
  int GetFromAttachPoint() const { return m_fromAttach; }
  int GetToAttachPoint() const { return m_toAttach; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcRightAngleCPObj() override = default;
  KcLinkObj* LinkInit(KcPropertyContext* context, KcLinkObj* link);

 private:
  KcRouteSettings Route();

  int m_fromAttach = AttachBottomCenter;
  int m_toAttach = AttachTopCenter;
  bool m_pipeStyle = false;
  KcDimension m_minStubLength{1.0 / 6.0};
};

// Creates spline links with its attach locations (0 to 8) and stub; the
// label sits in the middle.
class KcSplineCPObj : public KcConnectionPointObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    FromAttachDispId = 2,
    ToAttachDispId = 3,
    MinStubLengthDispId = 7,
    FromTokenDispId = 8,
    ToTokenDispId = 9,
    VisibleDispId = 10,
    ToolTipDispId = 11,
  };

  explicit KcSplineCPObj(KcGraphicCanvas* canvas) : KcConnectionPointObj(canvas) {}

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext*) override { UpdateLinkToolTip(); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  KcShapeOutline* CreateShapeOutline() const override;
  bool CanCreateLink() const override { return true; }
  KcLinkObj* CreateLink(KcPropertyContext* context, KcGraphicObj* from, KcGraphicObj* to) override;
  KcLinkObj* CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) override;
  bool SetLinkLabel(KcGraphicObj* label) override;

  // 0 to 8.
  bool SetFromAttachPoint(int location);
  bool SetToAttachPoint(int location);
  int GetFromAttachPoint() const { return m_fromAttach; }
  int GetToAttachPoint() const { return m_toAttach; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcSplineCPObj() override = default;
  KcLinkObj* LinkInit(KcPropertyContext* context, KcLinkObj* link);

 private:
  KcRouteSettings Route();

  int m_fromAttach = AttachBottomCenter;
  int m_toAttach = AttachTopCenter;
  KcDimension m_minStubLength{25.0 / 36.0};
};
