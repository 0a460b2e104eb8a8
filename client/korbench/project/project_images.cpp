// The project's global images: each lives in a component document of its
// own; the list is used under the stock lock.
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/component_doc.h"
#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/stock_image.h"

KcStockImage* KcProjectDoc::FindStockData(const CString& name) {
  CSingleLock lock(&m_stockLock, TRUE);
  for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) {
    KcStockData* data = m_stockData->GetNext(position);
    if (data->GetName().CompareNoCase(name) == 0) return dynamic_cast<KcStockImage*>(data);
  }
  return nullptr;
}

bool KcProjectDoc::CopyStockDataList(KcStockDataDLP* list) {
  CSingleLock lock(&m_stockLock, TRUE);
  for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) list->AddTail(m_stockData->GetNext(position));
  return true;
}

bool KcProjectDoc::AddStockData(KcStockImage* image) {
  if (image == nullptr || FindStockData(image->GetName()) != nullptr) return false;
  {
    CSingleLock lock(&m_stockLock, TRUE);
    m_stockData->AddTail(image);
  }
  if (!FindImageComponent(image, nullptr)) {
    KcComponentDoc* doc = CreateComponentDoc();
    if (doc == nullptr) {
      CSingleLock lock(&m_stockLock, TRUE);
      m_stockData->Remove(image);
      return false;
    }
    doc->SetStockData(image);
    doc->Release();
  }
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::FindImageComponent(KcStockImage* image, KcComponentDoc** componentDoc) {
  KcComponentDoc* doc = FindItemComponent(KcComponentDoc::KindImage, image);
  if (doc == nullptr) return false;
  if (componentDoc != nullptr) {
    doc->AddRef();
    *componentDoc = doc;
  }
  return true;
}

bool KcProjectDoc::RemoveStockData(KcStockData* image) {
  if (image == nullptr) return false;
  {
    CSingleLock lock(&m_stockLock, TRUE);
    // An image that is not the project's is refused (an undo over it fails).
    if (m_stockData->Find(image) == nullptr) return false;
    if (KcStockItem* item = m_stockItems->GetStockItem(image->GetName())) {
      item->Unregister();
      m_stockItems->Remove(item);
      delete item;
    }
    m_stockData->Remove(image);
  }
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::GetStockItemId(const CString& name, DWORD& id) {
  CSingleLock lock(&m_stockLock, TRUE);
  if (const KcStockItem* item = m_stockItems->GetStockItem(name)) {
    id = item->GetCookie();
    return true;
  }
  KcStockImage* image = FindStockData(name);
  return image != nullptr && m_stockItems->RegisterStockData(image, &id) != nullptr;
}
