#include "gpk/objects/picture_obj.h"

#include <algorithm>
#include <cmath>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/win_thread.h"
#include "platform/afx/wnd.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kPicturePropInitData[] = {
    {IDS_PROP_IMAGE, KcPictureObj::PathDispId, SFPath, VT_LPSTR},
    {IDS_PROP_LOCATION, KcPictureObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
    {IDS_PROP_SCALE_WIDTH, KcPictureObj::ScaleWidthDispId, SFPercentage, VT_R8},
    {IDS_PROP_SCALE_HEIGHT, KcPictureObj::ScaleHeightDispId, SFPercentage, VT_R8},
    {IDS_PROP_FIXED_SIZE, KcPictureObj::FixedSizeDispId, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, KcPictureObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcPictureObj::VisibleDispId, SFBool, VT_BOOL},
};

bool IsNullPath(const CString& path) { return path.CompareNoCase("NULL") == 0; }

// The pixel size of a bitmap picture; (0, 0) without a bitmap.
CSize BitmapPixelSize(const KcPicture* image) {
  BITMAP info{};
  const auto bitmap = HandleFromOle<HBITMAP>(image->GetHandle());
  if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof info, &info) == 0) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

KcPictureObj::KcPictureObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {}

KcPictureObj::KcPictureObj(KcGraphicCanvas* canvas, const CString& path)
    : KcGraphicObj(canvas), m_path(path) {
  if (!path.IsEmpty()) m_image = KcPicture::Load(path);
  m_loadedName = path;
  Init();
}

KcPictureObj::KcPictureObj(KcGraphicCanvas* canvas, UINT bitmapId) : KcGraphicObj(canvas) {
  m_image = KcPicture::Load(bitmapId);
  m_loadedName = KcPicture::MakeName(bitmapId);
  Init();
}

KcPictureObj::KcPictureObj(KcGraphicCanvas* canvas, UINT listId, int width, int index,
                           COLORREF mask)
    : KcGraphicObj(canvas) {
  m_image = KcPicture::LoadList(listId, width, mask);
  if (index >= 0) {
    m_loadedName = KcPicture::MakeName(listId, index);
    SelectImage(index);
  } else {
    m_loadedName = KcPicture::MakeListName(listId);
  }
  Init();
}

KcPictureObj::~KcPictureObj() { ReleaseImages(); }

void KcPictureObj::Init() {
  ChangeWorldBox() = KcWBox();
  UpdateBoundingBox(m_canvas, 0);
  m_corner = WorldBox().center();
}

void KcPictureObj::ReleaseImages() {
  if (m_selectedImage != nullptr) m_selectedImage->Release();
  if (m_image != nullptr) m_image->Release();
  m_selectedImage = nullptr;
  m_selectedIndex = -1;
  m_image = nullptr;
}

// -------------------------------------------------------------------- image

bool KcPictureObj::SetImage(KcPicture* image) {
  if (image == nullptr) return false;
  image->AddRef();
  ReleaseImages();
  m_image = image;
  if (m_canvas != nullptr) {
    const CSize size = GetImageSize(image);
    KcSPoint centre;
    m_canvas->Convert(WorldBox().center(), centre);
    const LONG left = centre.x - size.cx / 2;
    const LONG top = centre.y - size.cy / 2;
    m_canvas->Convert(KcSBox(left, top, left + size.cx, top + size.cy), ChangeWorldBox());
  }
  m_boxStale = true;
  return true;
}

int KcPictureObj::GetImageCount() const {
  return m_image != nullptr ? m_image->GetImageCount() : 0;
}

bool KcPictureObj::SelectImage(int index) {
  if (m_image == nullptr || index < 0 || index >= GetImageCount()) return false;
  // The image shown already: nothing is drawn out of the list again (a
  // tree's buttons are told their state over and over).
  if (index == m_selectedIndex && m_selectedImage != nullptr) return true;
  // Every object showing an image of the same list shares one drawing of it
  // (a tree's expand buttons, one per item).
  KcPicture* selected = m_image->SelectSharedImage(index);
  if (selected == nullptr) return false;
  if (m_selectedImage != nullptr) m_selectedImage->Release();
  m_selectedImage = selected;
  m_selectedIndex = index;
  return true;
}

CSize KcPictureObj::GetImageSize(KcPicture* image) const {
  if (image == nullptr) return CSize(0, 0);
  CWnd* window = m_canvas != nullptr ? m_canvas->GetHostWindow() : nullptr;
  if (window == nullptr) window = AfxGetMainWnd();
  if (window == nullptr) {
    // Headless without windows: a screen information context measures.
    CDC screen;
    if (!screen.CreateIC("DISPLAY", nullptr, nullptr, nullptr)) return CSize(0, 0);
    SIZE size{0, 0};
    image->GetLogicalPicSize(&screen, &size);
    return CSize(size.cx, size.cy);
  }
  CDC* dc = window->GetDC();
  if (dc == nullptr) return CSize(0, 0);
  SIZE size{0, 0};
  image->GetLogicalPicSize(dc, &size);
  window->ReleaseDC(dc);
  return CSize(size.cx, size.cy);
}

bool KcPictureObj::IsImageOneToOne() const {
  if (m_canvas == nullptr) return false;
  KcSBox device;
  m_canvas->Convert(WorldBox(), device);
  const CSize size = GetImageSize();
  return std::abs(device.width() - size.cx) <= 1 && std::abs(device.height() - size.cy) <= 1;
}

bool KcPictureObj::SetFixedSize(bool fixed) {
  SetFlag(FlagScaleable, !fixed);
  m_boxStale = true;
  return true;
}

bool KcPictureObj::SetScale(KcSFPercentage& scale, double factor) {
  if (!(factor >= 0.0)) return false;
  scale.SetValue(factor);
  m_boxStale = true;
  return true;
}

bool KcPictureObj::ScaleWidth(double factor) { return SetScale(m_scaleWidth, factor); }
bool KcPictureObj::ScaleHeight(double factor) { return SetScale(m_scaleHeight, factor); }

bool KcPictureObj::SetLocation(const KcWPoint& location) {
  m_location.SetValue(&location);
  m_boxStale = true;
  return true;
}

bool KcPictureObj::SetWorldLocation(const KcWPoint& world) {
  m_corner = world;
  ChangeWorldBox() = KcWBox(&world, &world);
  m_boxStale = true;
  UpdateBoundingBox(m_canvas, 0);
  return true;
}

void KcPictureObj::UpdateBoundingBox(KcGraphicCanvas*, int) {
  if (!Visible() || Ignore() || m_image == nullptr || !m_boxStale) return;
  const CSize size = GetImageSize();
  double width = size.cx * m_scaleWidth.GetValue();
  double height = size.cy * m_scaleHeight.GetValue();
  if (IsFixedSize() && m_canvas != nullptr) {
    width /= m_canvas->get_x_transform();
    height /= m_canvas->get_y_transform();
  }
  const double largest = std::max(width, height);
  if (largest > kMaxExtent) {
    width *= kMaxExtent / largest;
    height *= kMaxExtent / largest;
  }
  ChangeWorldBox().Set(m_corner.x - width / 2, m_corner.y - height / 2, m_corner.x + width / 2,
             m_corner.y + height / 2);
  m_boxStale = false;
}

void KcPictureObj::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

KcPicture* KcPictureObj::ResolvePath(KcPropertyContext* context, const CString& path) const {
  DWORD cookie = 0;
  if (KcStockDataStore::IsStockData(path, &cookie))
    return KcStockDataStore::GetStockImagePicture(cookie);
  if (IsNullPath(path)) return nullptr;
  CString source;
  KcPicture* picture = nullptr;
  if (!path.IsEmpty() && KcWorldImageAccess::ForContext(context).Admits(path, &source))
    picture = KcPicture::Load(source);
  if (picture == nullptr && context != nullptr) {
    CString message;
    message.Format(LoadGpkString(IDS_ERR_INVALID_IMAGE), static_cast<LPCTSTR>(GetGlyphName()));
    context->ReportError(message);
  }
  return picture;
}

void KcPictureObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  const CString& path = m_path.GetValue();
  if (path != m_loadedName) {
    ReleaseImages();
    m_image = ResolvePath(context, path);
    m_loadedName = path;
  }
  KcWPoint world = *m_location.GetValue();
  if (context != nullptr) context->TransformToWorld(m_canvas, m_location.GetValue(), &world, true);
  m_corner = world;
  ChangeWorldBox() = KcWBox(&world, &world);
  m_boxStale = true;
  UpdateBoundingBox(m_canvas, 0);
}

// ------------------------------------------------------------------ drawing

bool KcPictureObj::DrawZoomedBitmap(KcDrawContext* context, KcPicture* image,
                                    const CRect& device) {
  KcGraphicCanvas* canvas = context->GetCanvas() != nullptr ? context->GetCanvas() : m_canvas;
  const CSize pixels = BitmapPixelSize(image);
  const LONG cx = pixels.cx;
  const LONG cy = pixels.cy;
  if (cx == 0 || cy == 0) return false;
  if (WorldBox().width() == 0 || WorldBox().height() == 0 ||
      (device.Width() == cx && device.Height() == cy)) {
    image->BmpDraw(context, &device);
    return true;
  }
  const KcWBox visible = canvas->GetKorscopeArea();
  HGLOBAL dib = nullptr;
  if (visible.Overlaps(&WorldBox()))
    dib = KcPicture::DibFromBitmap(
        HandleFromOle<HBITMAP>(image->GetHandle()), BI_RGB, 0, nullptr);
  if (dib == nullptr) {
    image->BmpDraw(context, &device);
    return true;
  }
  const double left = std::max(visible.left(), WorldBox().left());
  const double right = std::min(visible.right(), WorldBox().right());
  const double bottom = std::max(visible.lower(), WorldBox().lower());
  const double top = std::min(visible.upper(), WorldBox().upper());
  const double fx = (left - WorldBox().left()) / WorldBox().width();
  const double fy = (bottom - WorldBox().lower()) / WorldBox().height();
  const double fw = (right - left) / WorldBox().width();
  const double fh = (top - bottom) / WorldBox().height();
  const int sourceX = int(std::floor(cx * fx + 0.5));
  const int sourceY = int(std::floor(cy * fy + 0.5));
  // The window is rounded outwards but never reaches past the bitmap's
  // last column or row, which would stretch nothing into the box's edge.
  const int sourceWidth = int(std::min<double>(cx - sourceX, std::ceil(cx * fw + 0.5)));
  const int sourceHeight = int(std::min<double>(cy - sourceY, std::ceil(cy * fh + 0.5)));
  KcSBox target;
  canvas->Convert(KcWBox(left, bottom, right, top), target);
  const BOOL copied = KcPicture::StretchDibBlt(context, target.left(), target.top(), target.width(),
                                               target.height(), dib, sourceX, sourceY, sourceWidth,
                                               sourceHeight, SRCCOPY);
  GlobalFree(dib);
  return copied != FALSE;
}

bool KcPictureObj::DrawZoomedPicture(KcDrawContext* context, KcPicture* image,
                                     const CRect& device) {
  KcGraphicCanvas* canvas = context->GetCanvas() != nullptr ? context->GetCanvas() : m_canvas;
  SIZE pixels{0, 0};
  image->GetDevicePicSize(context, &pixels);
  const LONG cx = pixels.cx;
  if (cx == 0 || pixels.cy == 0) return false;
  const KcWBox visible = canvas->GetKorscopeArea();
  LPPICTURE picture = visible.Overlaps(&WorldBox()) ? image->GetPictureInterface() : nullptr;
  if (picture == nullptr) {
    image->Draw(context, &device, &device);
    return true;
  }
  // Only the visible columns are rendered: the source window covers them
  // and the picture's whole height, the destination their part of the box.
  const double left = std::max(visible.left(), WorldBox().left());
  const double right = std::min(visible.right(), WorldBox().right());
  const double fx = (left - WorldBox().left()) / WorldBox().width();
  const double fw = (right - left) / WorldBox().width();
  CSize sourceX(LONG(std::floor(cx * fx)), 0);
  CSize sourceWidth(LONG(std::min<double>(cx, std::ceil(cx * fw))), 0);
  context->DPtoHIMETRIC(&sourceX);
  context->DPtoHIMETRIC(&sourceWidth);
  KcSBox columns;
  canvas->Convert(KcWBox(left, WorldBox().lower(), right, WorldBox().upper()), columns);
  const LONG height = image->GetHeight();
  const RECT bounds = device;
  const HRESULT rendered =
      picture->Render(context->GetSafeHdc(), columns.left(), device.top, columns.width(),
                      device.Height(), sourceX.cx, height, sourceWidth.cx, -height, &bounds);
  picture->Release();
  return SUCCEEDED(rendered);
}

void KcPictureObj::PerformDraw(KcDrawContext* context) {
  KcPicture* image = GetActiveImage();
  if (context == nullptr || image == nullptr || context->GetCanvas() == nullptr) return;
  KcGraphicCanvas* canvas = context->GetCanvas();
  KcSBox box;
  canvas->Convert(WorldBox(), box);
  const CRect device = box;
  if (canvas->IsPrinting()) {
    image->Print(context, &device);
    return;
  }
  switch (image->GetImageType()) {
    case ImageTypeBitmap: DrawZoomedBitmap(context, image, device); break;
    case ImageTypeIcon: image->DrawIcon(context, &device); break;
    default: DrawZoomedPicture(context, image, device); break;
  }
  SetHitTestArea(box);
}

// --------------------------------------------------------------- properties

bool KcPictureObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                 LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  switch (dispId) {
    case PathDispId: {
      CString path;
      if (!value.GetPath(path)) return badType(SFPath);
      m_path.SetValue(path);
      return true;
    }
    case LocationDispId: {
      KcWPoint location;
      if (!value.GetPoint(location)) return badType(SFVec2);
      return SetLocation(location);
    }
    case ScaleWidthDispId:
    case ScaleHeightDispId: {
      double factor = 0.0;
      if (!value.GetPercentage(factor)) return badType(SFPercentage);
      GetClippedDouble(context, identifier, dispId, factor, ClipNegativeToZero | ClipToShort,
                       &factor);
      return dispId == ScaleWidthDispId ? ScaleWidth(factor) : ScaleHeight(factor);
    }
    case FixedSizeDispId:
    case VisibleDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      if (dispId == FixedSizeDispId) return SetFixedSize(flag);
      SetVisible(flag, false);
      return true;
    }
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return badType(SFString);
      SetToolTipText(text);
      return true;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcPictureObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case PathDispId: value.SetPath(m_path.GetValue()); return true;
    case LocationDispId: value.SetPoint(*m_location.GetValue()); return true;
    case ScaleWidthDispId: value.SetPercentage(m_scaleWidth.GetValue()); return true;
    case ScaleHeightDispId: value.SetPercentage(m_scaleHeight.GetValue()); return true;
    case FixedSizeDispId: value.SetBoolean(IsFixedSize()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    default: return false;
  }
}

bool KcPictureObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcPictureObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcPictureObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* picture = new KcPictureObj(nullptr);
  KcSFBool fixedSize(picture->IsFixedSize());
  KcSFBool visible(picture->Visible());
  KcFieldVector defaults;
  defaults.SetFields(7, &picture->m_path, &picture->m_location, &picture->m_scaleWidth,
                     &picture->m_scaleHeight, &fixedSize, &picture->m_toolTipText, &visible);
  LoadPropertyData(kPicturePropInitData, defaults, list);
  picture->Release();
}

KiClassInfo* KcPictureObj::GetClassInfoStatic() {
  return TClassInfoCache<KcPictureObj>::Instance();
}
