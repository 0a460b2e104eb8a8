#include "gpk/objects/brush_obj.h"

#include "gpk/canvas/gpk_module.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/stock_image.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kBrushObjPropInitData[] = {
    {IDS_PROP_TYPE, KcBrushObj::FillTypeDispId, SFFillTypeEnum, VT_I2},
    {IDS_PROP_FOREGROUND_COLOR, KcBrushObj::ForegroundColorDispId, SFColor, VT_I4},
    {IDS_PROP_BACKGROUND_COLOR, KcBrushObj::BackgroundColorDispId, SFColor, VT_I4},
    {IDS_PROP_TRANSPARENT, KcBrushObj::TransparentDispId, SFBool, VT_BOOL},
    {IDS_PROP_FILLED, KcBrushObj::FilledDispId, SFBool, VT_BOOL},
    {IDS_PROP_GRADIENT_TYPE, KcBrushObj::GradientTypeDispId, SFEnum, VT_I2},
    {IDS_PROP_IMAGE_ANCHOR, KcBrushObj::AnchorPointDispId, SFAnchorPointEnum, VT_I2},
    {IDS_PROP_IMAGE_TILING, KcBrushObj::ImageTileTypeDispId, SFEnum, VT_I2},
    {IDS_PROP_IMAGE, KcBrushObj::ImagePathDispId, SFPath, VT_LPSTR},
};

// The path that clears the image without a report, in any letter case.
bool IsNullImagePath(const CString& path) { return path.CompareNoCase("NULL") == 0; }

void ReportInvalidImage(KcPropertyContext* context, const CString& path) {
  if (context == nullptr) return;
  CString message;
  message.Format(LoadGpkString(IDS_ERR_INVALID_IMAGE), static_cast<LPCTSTR>(path));
  context->ReportError(message);
}

}  // namespace

KcBrushObj::KcBrushObj(COLORREF foreground, COLORREF background, bool transparent, int fillType,
                       int gradientType)
    : m_foregroundColor(foreground), m_backgroundColor(background), m_filled(false) {
  SetTransparency(transparent);
  SetFillType(fillType);
  SetGradientType(gradientType);
}

KcBrushObj::KcBrushObj(const KcBrushObj& other)
    : KcPropertyTarget(other),
      m_foregroundColor(other.m_foregroundColor),
      m_backgroundColor(other.m_backgroundColor),
      m_transparent(other.m_transparent),
      m_fillType(other.m_fillType),
      m_gradientType(other.m_gradientType),
      m_filled(other.m_filled),
      m_fillImage(other.m_fillImage),
      m_imagePath(other.m_imagePath),
      m_anchorPoint(other.m_anchorPoint),
      m_tileType(other.m_tileType) {
  if (m_fillImage != nullptr) m_fillImage->AddRef();
}

KcBrushObj& KcBrushObj::operator=(const KcBrushObj& other) {
  if (this == &other) return *this;
  KcPropertyTarget::operator=(other);
  m_foregroundColor = other.m_foregroundColor;
  m_backgroundColor = other.m_backgroundColor;
  m_transparent = other.m_transparent;
  m_fillType = other.m_fillType;
  m_gradientType = other.m_gradientType;
  m_filled = other.m_filled;
  m_imagePath = other.m_imagePath;
  m_anchorPoint = other.m_anchorPoint;
  m_tileType = other.m_tileType;
  if (other.m_fillImage != nullptr) other.m_fillImage->AddRef();
  if (m_fillImage != nullptr) m_fillImage->Release();
  m_fillImage = other.m_fillImage;
  return *this;
}

KcBrushObj::~KcBrushObj() {
  if (m_fillImage != nullptr) m_fillImage->Release();
}

bool KcBrushObj::operator==(const KcBrushObj& other) const {
  return GetForegroundColor() == other.GetForegroundColor() &&
         GetBackgroundColor() == other.GetBackgroundColor() &&
         m_transparent.GetValue() == other.m_transparent.GetValue() &&
         GetFillType() == other.GetFillType() && GetGradientType() == other.GetGradientType() &&
         m_filled.GetValue() == other.m_filled.GetValue() &&
         GetImagePath() == other.GetImagePath() && GetAnchorPoint() == other.GetAnchorPoint() &&
         GetImageTileType() == other.GetImageTileType();
}

bool KcBrushObj::ImageFill() const {
  return Filled() && m_fillImage != nullptr && m_fillImage->HasValidPicture();
}

bool KcBrushObj::GradientFill() const { return Filled() && GetFillType() == FillGradient; }

bool KcBrushObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                               KcFieldVariant& value) {
  int number = 0;
  COLORREF color = 0;
  bool flag = false;
  CString path;
  KeFieldType expected = SFInt;
  bool taken = false;
  switch (dispId) {
    case FillTypeDispId:
      expected = SFFillTypeEnum;
      taken = value.GetInt(number) && SetFillType(number);
      break;
    case GradientTypeDispId:
      expected = SFEnum;
      taken = value.GetInt(number) && SetGradientType(number);
      break;
    case AnchorPointDispId:
      expected = SFAnchorPointEnum;
      taken = value.GetInt(number) && SetAnchorPoint(number);
      break;
    case ImageTileTypeDispId:
      expected = SFEnum;
      taken = value.GetInt(number) && SetImageTileType(number);
      break;
    case ForegroundColorDispId:
    case BackgroundColorDispId:
      expected = SFColor;
      taken = value.GetColor(color);
      if (taken && dispId == ForegroundColorDispId) SetForegroundColor(color);
      if (taken && dispId == BackgroundColorDispId) SetBackgroundColor(color);
      break;
    case TransparentDispId:
    case FilledDispId:
      expected = SFBool;
      taken = value.GetBoolean(flag);
      if (taken && dispId == TransparentDispId) SetTransparency(flag);
      if (taken && dispId == FilledDispId) SetFilled(flag);
      break;
    case ImagePathDispId:
      expected = SFPath;
      if (value.GetPath(path)) return SetImagePath(context, path);
      break;
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (!taken && context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return taken;
}

bool KcBrushObj::SetImagePath(KcPropertyContext* context, const CString& path) {
  // A path the world may not reach is refused here, so the setting fails
  // where it is made and the old path stays.
  if (!path.IsEmpty() && !IsNullImagePath(path) &&
      !KcWorldImageAccess::ForContext(context).Admits(path)) {
    ReportInvalidImage(context, path);
    return false;
  }
  return m_imagePath.SetValue(path);
}

void KcBrushObj::OnPropertiesComplete(KcPropertyContext* context) {
  if (m_fillImage != nullptr) {
    m_fillImage->Release();
    m_fillImage = nullptr;
  }
  m_fillImage = ResolveImage(context);
}

KcPicture* KcBrushObj::ResolveImage(KcPropertyContext* context) const {
  const CString& path = GetImagePath();
  // A stock image gives its picture; an unknown cookie or another kind of
  // stock datum gives none, without a report.
  DWORD cookie = 0;
  if (KcStockDataStore::IsStockData(path, &cookie))
    return KcStockDataStore::GetStockImagePicture(cookie);
  if (path.IsEmpty() || IsNullImagePath(path)) return nullptr;
  CString source;
  KcPicture* picture = nullptr;
  if (KcWorldImageAccess::ForContext(context).Admits(path, &source))
    picture = KcPicture::Load(source);
  if (picture == nullptr) ReportInvalidImage(context, path);
  return picture;
}

bool KcBrushObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

bool KcBrushObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case FillTypeDispId:
      value.SetEnum(GetFillType());
      return true;
    case GradientTypeDispId:
      value.SetEnum(GetGradientType());
      return true;
    case AnchorPointDispId:
      value.SetEnum(GetAnchorPoint());
      return true;
    case ImageTileTypeDispId:
      value.SetEnum(GetImageTileType());
      return true;
    case ForegroundColorDispId:
      value.SetColor(GetForegroundColor());
      return true;
    case BackgroundColorDispId:
      value.SetColor(GetBackgroundColor());
      return true;
    case TransparentDispId:
      value.SetBoolean(m_transparent);
      return true;
    case FilledDispId:
      value.SetBoolean(Filled());
      return true;
    case ImagePathDispId:
      value.SetPath(GetImagePath());
      return true;
    default:
      return false;
  }
}

KiClassInfo* KcBrushObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcBrushObj::GetPropertySet(KcPropertyInfoDLP* list) {
  KcBrushObj fill;
  KcFieldVector defaults;
  defaults.SetFields(9, &fill.m_fillType, &fill.m_foregroundColor, &fill.m_backgroundColor,
                     &fill.m_transparent, &fill.m_filled, &fill.m_gradientType, &fill.m_anchorPoint,
                     &fill.m_tileType, &fill.m_imagePath);
  LoadPropertyData(kBrushObjPropInitData, defaults, list);
}

KiClassInfo* KcBrushObj::GetClassInfoStatic() { return TClassInfoCache<KcBrushObj>::Instance(); }
