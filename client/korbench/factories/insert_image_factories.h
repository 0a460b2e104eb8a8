// The factories of the insert-image command: each keeps the name of the
// global image just inserted and makes the node that shows it, an image
// node, or for an animated GIF picture an animated-GIF control. Neither is
// in a palette.
#pragma once

#include "client/korbench/factories/control_node_factories.h"
#include "client/korbench/factories/shape_palette_factories.h"

class KcPicture;
class KcStockImage;

class KcInsertImageNodeFactory : public KcImageNodeFactory {
 public:
  explicit KcInsertImageNodeFactory(const CString& imageName) : m_imageName(imageName) {}
  // A plain image factory.
  KcShapeNodeFactory* Clone() const override { return new KcImageNodeFactory(*this); }
  // The image node of the image (a reference for the caller).
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  const CString& GetImageName() const { return m_imageName; }

 private:
  CString m_imageName;
};

class KcInsertAnimatedGIFNodeFactory : public KcAnimatedGIFNodeFactory {
 public:
  explicit KcInsertAnimatedGIFNodeFactory(const CString& imageName) : m_imageName(imageName) {}
  KcShapeNodeFactory* Clone() const override { return new KcInsertAnimatedGIFNodeFactory(*this); }
  // The animated-GIF control whose source is the image.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  const CString& GetImageName() const { return m_imageName; }

 private:
  CString m_imageName;
};

// Whether the image's picture keeps GIF89a bytes (an animated GIF).
bool IsAnimatedGIFImage(const KcStockImage* image);
// The factory for the image: the animated-GIF one for an animated GIF, else
// the image-node one (the caller deletes it).
KcShapeNodeFactory* CreateInsertImageFactory(const KcStockImage* image);

// The factory of a pasted or dropped text: a text node holding the text at
// the point (inches), named as the text factory names its nodes.
class KcPasteTextFactory : public KcBoundedTextNodeFactory {
 public:
  KcPasteTextFactory(const CString& text, double x, double y) : m_text(text), m_x(x), m_y(y) {}
  // A plain text factory.
  KcShapeNodeFactory* Clone() const override { return new KcBoundedTextNodeFactory(*this); }
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;

 private:
  CString m_text;
  double m_x;
  double m_y;
};

// The factory of a pasted or dropped picture: the picture becomes a new
// global image of the project (one undoable insertion, named from 18264),
// then an image node showing it stands at the point (inches).
class KcPasteImageFactory : public KcImageNodeFactory {
 public:
  KcPasteImageFactory(double x, double y) : m_x(x), m_y(y) {}
  // A plain image factory.
  KcShapeNodeFactory* Clone() const override { return new KcImageNodeFactory(*this); }
  // Each takes the handle over; true when the picture became an image of
  // the project.
  bool StoreBitmap(KcProjectDoc* document, HBITMAP bitmap);
  bool StoreMetafile(KcProjectDoc* document, HENHMETAFILE metafile);
  // The image node of the stored image at the point (a reference for the
  // caller); null before a picture was stored.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  const CString& GetImageName() const { return m_imageName; }
  // An image already in the project.
  void SetImageName(const CString& name) { m_imageName = name; }

 private:
  bool Store(KcProjectDoc* document, KcPicture* picture);

  CString m_imageName;
  double m_x;
  double m_y;
};
