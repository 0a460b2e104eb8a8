// The one kind of stock datum: a named picture of a world.
//
// Archive record: the common part of the datum (version word 0x0100 and the
// name), then the version word 0x0100 and the picture as the picture's
// archive operators write it. XML: the name under "m_name" and the picture
// (which has no XML form of its own) as a nested object under "m_image".
#pragma once

#include "gpk/objects/stock_data.h"

class KcPicture;

class KcStockImage : public KcStockData {
 public:
  KcStockImage() = default;
  // Takes a reference on the picture.
  KcStockImage(const CString& name, KcPicture* image);
  // The copy holds a clone of the picture, or the same picture with a
  // reference when it cannot be cloned.
  KcStockImage(const KcStockImage& other);
  KcStockImage& operator=(const KcStockImage&) = delete;

  void StoreXML(KcXMLArchive& archive) const override;
  KeType GetType() const override { return image; }
  // Reading a picture record that holds no image leaves the image empty.
  void Serialize(CArchive& ar) override;
  KcStockData* Clone() const override { return new KcStockImage(*this); }
  // The same name and the same picture, with a reference.
  KcStockData* CloneSharing() const override { return new KcStockImage(GetName(), m_image); }

  // Copies the name and clones or shares the other's picture, as the copy
  // constructor does; true.
  bool Copy(const KcStockImage& other);
  // The picture, with no reference added for the caller; null when none.
  KcPicture* GetImage() const { return m_image; }

 protected:
  ~KcStockImage() override;

 private:
  KcPicture* m_image = nullptr;
};
