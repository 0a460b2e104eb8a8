#include "client/korbench/factories/insert_image_factories.h"

#include "client/korbench/nodes/shapes/text_node.h"
#include "gpk/canvas/global_buffer_mgr.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"

KcDrawingNode* KcInsertImageNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  return CreateImageNode(document, level, m_imageName);
}

KcDrawingNode* KcInsertAnimatedGIFNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  return CreateNodeFromImage(document, level, m_imageName);
}

bool IsAnimatedGIFImage(const KcStockImage* image) {
  const KcPicture* picture = image != nullptr ? image->GetImage() : nullptr;
  if (picture == nullptr || picture->GetGlobalBufferMgr() == nullptr) return false;
  return IsGIF89Image(static_cast<const BYTE*>(picture->GetDataBuffer()), picture->GetGlobalBufferMgr()->GetSize());
}

KcShapeNodeFactory* CreateInsertImageFactory(const KcStockImage* image) {
  if (image == nullptr) return nullptr;
  if (IsAnimatedGIFImage(image)) return new KcInsertAnimatedGIFNodeFactory(image->GetName());
  return new KcInsertImageNodeFactory(image->GetName());
}

KcDrawingNode* KcPasteTextFactory::CreateNode(KcProjectDoc*, KcDrawingLevel*) {
  return KcBoundedTextNodeFactory::CreateTextNode(this, m_x, m_y, m_text);
}
