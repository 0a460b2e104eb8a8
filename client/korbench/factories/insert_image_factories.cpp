/*
 * Turns a project image, or a pasted text, into the node that shows it. For an insertion,
 * CreateInsertImageFactory looks at the image's picture and picks the factory, which keeps only
 * the image's name and builds the node from it later. For a paste, a Store call has to succeed or
 * SetImageName has to give a name before CreateNode can yield a node, because the name is all that
 * links the two steps.
 */
#include "client/korbench/factories/insert_image_factories.h"

#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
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
  // The decision rests on the picture's stored bytes alone; no frames are counted here.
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

bool KcPasteImageFactory::StoreBitmap(KcProjectDoc* document, HBITMAP bitmap) {
  if (bitmap == nullptr) return false;
  auto* picture = new KcPicture(bitmap, nullptr, TRUE);
  const bool stored = Store(document, picture);
  // Drops the local reference whether or not the picture was stored.
  picture->Release();
  return stored;
}

bool KcPasteImageFactory::StoreMetafile(KcProjectDoc* document, HENHMETAFILE metafile) {
  if (metafile == nullptr) return false;
  auto* picture = new KcPicture(metafile, TRUE);
  const bool stored = Store(document, picture);
  picture->Release();
  return stored;
}

bool KcPasteImageFactory::Store(KcProjectDoc* document, KcPicture* picture) {
  if (document == nullptr) return false;
  KcStockImage* image = document->ImportStockImage(picture, CString());
  if (image == nullptr) return false;
  const bool inserted = document->InsertStockImage(image);
  // Taken only after a successful insertion, so a failed store leaves the earlier name in use, and
  // read before Release, which may destroy the image.
  if (inserted) m_imageName = image->GetName();
  image->Release();
  return inserted;
}

KcDrawingNode* KcPasteImageFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (m_imageName.IsEmpty()) return nullptr;
  KcDrawingNode* node = CreateImageNode(document, level, m_imageName);
  // MoveBy shifts by an offset, so the paste point is added to wherever CreateImageNode placed the
  // node.
  if (node != nullptr && node->IsShape()) static_cast<KcShapeNode*>(node)->MoveBy(KcWPoint(m_x, m_y));
  return node;
}
