// Pictures on a canvas: an image file, a stock image of the world, a bitmap
// resource or one image of an image list, centred on the object's location
// and sized from the image's pixel size times two scale factors. A picture
// of fixed size keeps its pixel size on the screen at the zoom of the moment
// its box is computed; a scaleable one grows with the zoom. Zoomed, only the
// visible part of a bitmap is copied.
//
// A path set by property is loaded through the world's image access
// (world_image_access.h): a path the world may not reach is reported as one
// that fails to load (15232). "NULL" in any letter case clears the image
// without a report; the same path is not loaded again.
//
// Properties: 5 path, 1 location, 7 scale width, 8 scale height, 4 fixed
// size, 10 tool tip, 9 visible.
#pragma once

#include "gpk/objects/graphic_obj.h"
#include "gpk/props/path_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/point_field.h"

class KcPicture;

class KcPictureObj : public KcGraphicObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    FixedSizeDispId = 4,
    PathDispId = 5,
    ScaleWidthDispId = 7,
    ScaleHeightDispId = 8,
    VisibleDispId = 9,
    ToolTipDispId = 10,
  };
  // The largest width or height of a box, in world units.
  static constexpr double kMaxExtent = 32000.0;

  explicit KcPictureObj(KcGraphicCanvas* canvas);
  // Loads the image by name when the name is not empty.
  KcPictureObj(KcGraphicCanvas* canvas, const CString& path);
  // A bitmap resource.
  KcPictureObj(KcGraphicCanvas* canvas, UINT bitmapId);
  // An image list, with one image selected, or none for a negative index.
  KcPictureObj(KcGraphicCanvas* canvas, UINT listId, int width, int index, COLORREF mask);
  KcPictureObj(const KcPictureObj&) = delete;
  KcPictureObj& operator=(const KcPictureObj&) = delete;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Loads a changed path, then places the box on the mapped location.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  void Move(const KcWPoint* offset) override;
  // Computes a stale box of a visible picture with an image.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  void PerformDraw(KcDrawContext* context) override;

  // The image's logical size on a screen context of the canvas's window (or
  // the main window); (0, 0) without an image or a window.
  virtual CSize GetImageSize(KcPicture* image) const;
  CSize GetImageSize() const { return GetImageSize(GetActiveImage()); }

  // Adopts a reference of its own; false for null.
  bool SetImage(KcPicture* image);
  KcPicture* GetImage() const { return m_image; }
  KcPicture* GetSelectedImage() const { return m_selectedImage; }
  KcPicture* GetActiveImage() const { return m_selectedImage != nullptr ? m_selectedImage : m_image; }
  int GetImageCount() const;
  bool SelectImage(int index);
  bool IsImageOneToOne() const;
  bool SetFixedSize(bool fixed);
  bool IsFixedSize() const { return !Scaleable(); }
  // False for a negative factor or one that is not a number.
  bool ScaleWidth(double factor);
  bool ScaleHeight(double factor);
  bool SetLocation(const KcWPoint& location);
  bool SetWorldLocation(const KcWPoint& world);
  double GetWidth() const { return WorldBox().width(); }
  double GetHeight() const { return WorldBox().height(); }
  const CString& GetLoadedName() const { return m_loadedName; }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcPictureObj() override;

 private:
  void Init();
  // Releases the image and the selected image.
  void ReleaseImages();
  // The image the path names for the context's world, with a reference;
  // null, reported unless the path is "NULL", when it cannot be had.
  KcPicture* ResolvePath(KcPropertyContext* context, const CString& path) const;
  // Copies the visible part of the bitmap into its place; false when there
  // is nothing to copy.
  bool DrawZoomedBitmap(KcDrawContext* context, KcPicture* image, const CRect& device);
  bool DrawZoomedPicture(KcDrawContext* context, KcPicture* image, const CRect& device);
  bool SetScale(KcSFPercentage& scale, double factor);

  KcPicture* m_image = nullptr;
  KcPicture* m_selectedImage = nullptr;
  int m_selectedIndex = -1;  // of m_selectedImage in m_image's list
  CString m_loadedName;
  KcSFPath m_path;
  KcSFVec2 m_location;
  KcSFPercentage m_scaleWidth{1.0};
  KcSFPercentage m_scaleHeight{1.0};
  bool m_boxStale = true;
};
