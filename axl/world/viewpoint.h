// Viewpoints: named places in a scene that the viewer can jump to, a location
// in inches and an elevation (100 is a zoom of 1). Scene definitions and scene
// infos each hold a list of them.
//
// Archive forms (little-endian):
//   viewpoint    version 256, name, description, a byte: built in, x, y and
//                elevation as doubles
//   reference    a 16-bit marker, 0 for a viewpoint (its record follows) or
//                0xFFFF for none
//   list         version 256, a 32-bit count, the references; reading skips
//                the null ones
// XML: "m_name", "m_description", "m_builtIn", "x", "y" and "zoom" (100 over
// the elevation, the largest double for elevation 0).
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/afx.h"

class KcViewpoint : public KcXMLizer, public TAxlRefCounted<KcViewpoint> {
 public:
  KcViewpoint() = default;
  KcViewpoint(const CString& name, bool builtIn) : m_builtIn(builtIn), m_name(name) {}
  // Every member; the copy starts with its own count of 1.
  KcViewpoint(const KcViewpoint& other);
  KcViewpoint& operator=(const KcViewpoint& other) {
    Copy(other);
    return *this;
  }
  virtual ~KcViewpoint() = default;

  // False, with nothing changed, for this viewpoint itself.
  bool Copy(const KcViewpoint& other);
  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

  bool IsBuiltIn() const { return m_builtIn; }
  void SetBuiltIn(bool builtIn) { m_builtIn = builtIn; }
  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description) { m_description = description; }
  const KcDimension& GetX() const { return m_x; }
  const KcDimension& GetY() const { return m_y; }
  void SetLocation(const KcDimension& x, const KcDimension& y) {
    m_x = x;
    m_y = y;
  }
  double GetElevation() const { return m_elevation; }
  void SetElevation(double elevation) { m_elevation = elevation; }
  // The zoom factor, 100 over the elevation (1 at elevation 100), and the
  // zoom in percent, 10000 over it; each 1e300 at elevation 0.
  double GetZoom() const { return m_elevation != 0 ? 100.0 / m_elevation : 1e300; }
  double GetZoomPct() const { return m_elevation != 0 ? 10000.0 / m_elevation : 1e300; }

 private:
  bool m_builtIn = false;
  CString m_name;
  CString m_description;
  KcDimension m_x;
  KcDimension m_y;
  double m_elevation = 100.0;
};

// Writes the marker and, for a viewpoint, its record.
CArchive& operator<<(CArchive& ar, const KcViewpoint* viewpoint);
// Null for the marker 0xFFFF, else a new viewpoint (one reference for the
// caller) read from the record; a damaged record leaves nothing behind.
CArchive& operator>>(CArchive& ar, KcViewpoint*& viewpoint);

class KcViewpointDLP : public TRefPtrList<KcViewpoint>, public KcXMLizer {
 public:
  KcViewpointDLP() = default;
  KcViewpointDLP(const KcViewpointDLP&) = default;
  KcViewpointDLP& operator=(const KcViewpointDLP&) = default;

  // The first viewpoint of the name without regard to case, or null; no
  // reference is added.
  KcViewpoint* GetViewpoint(const CString& name) const;
  // A new list of copies, or null when memory runs out.
  KcViewpointDLP* Clone() const;
  void Serialize(CArchive& ar) override;
  // One "viewpoint" per viewpoint.
  void StoreXML(KcXMLArchive& archive) const override;
};

using KcViewpointDLPiter = TRefPtrListIterator<KcViewpoint>;
