// The project's colour resources and the operations on its global images
// and queries that the resource and query commands call: creating,
// checking, renaming and removing them, the image import, and unbinding
// the queries of a closed database.
#include "axl/functions/exec_res.h"
#include "axl/functions/value_map_res.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/formula/rename_stock_data_visitor.h"
#include "client/korbench/project/import_image_dlg.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/graphwizard/colour_map_editor.h"
#include "client/korbench/graphwizard/colour_sequence_editor.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"

namespace {

// A colour map's colours in the Windows form 0x00BBGGRR.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// The name of the picture's file without folder and extension, or empty.
CString PictureFileTitle(const KcPicture* picture) {
  CString path;
  if (picture == nullptr || !picture->GetFileName(path) || path.IsEmpty()) return CString();
  return GetPathFileName(path, true);
}

// The list holds that very resource (its own Find looks up names).
bool IsOwnExecRes(const KcExecResDLP& resources, const KcExecRes* resource) {
  for (POSITION position = resources.GetHeadPosition(); position != nullptr;)
    if (resources.GetNext(position) == resource) return true;
  return false;
}

}  // namespace

// ------------------------------------------------------------- global images

KcStockImage* KcProjectDoc::ImportStockImage(KcPicture* picture, const CString& name) {
  // Builds the image under a name that is free among the global images. The names are copied under
  // the lock and compared after it is released. The image is only returned, not added to
  // m_stockData.
  const auto makeImage = [this](KcPicture* source, const CString& base) {
    KcNameSet names;
    {
      CSingleLock lock(&m_stockLock, TRUE);
      for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;)
        names.Add(m_stockData->GetNext(position)->GetName());
    }
    const CString unique = MakeUniqueName(base, IDS_IMAGE_NAME_BASE, KeNumbering::Restart, names);
    return new KcStockImage(unique, source);
  };
  // A picture handed in skips the dialog; only without one is the user asked, and a cancelled
  // dialog gives null.
  if (picture != nullptr) return makeImage(picture, name);
  // The dialog holds the picture it read until it is destroyed.
  KcImportImageDlg dialog(GetStudioMainWnd());
  if (dialog.DoModal() != IDOK) return nullptr;
  KcPicture* chosen = dialog.GetPicture();
  if (chosen == nullptr) return nullptr;
  // A name passed by the caller wins, and only an empty one is replaced by the title of the
  // picture's file.
  return makeImage(chosen, name.IsEmpty() ? PictureFileTitle(chosen) : name);
}

bool KcProjectDoc::CheckStockDataName(KcStockData* image, const CString& name, bool show) {
  const KcStockImage* other = FindStockData(name);
  // The image's present name is passed on as owner only if the project has an image of that name;
  // a new image is checked with an empty owner.
  const bool listed = image != nullptr && FindStockData(image->GetName()) != nullptr;
  const CString owner = listed ? image->GetName() : CString();
  // Finding the image itself under the name is not a clash, so it may keep its own name.
  return ValidateName(owner, name, IDS_IMAGE_KIND, other != nullptr && other != image, show);
}

bool KcProjectDoc::RenameStockData(KcStockData* image, const CString& name) {
  {
    // This first lock covers only the membership test. It is released before the drawings are
    // visited and taken again for the change itself.
    CSingleLock lock(&m_stockLock, TRUE);
    if (image == nullptr || m_stockData->Find(image) == nullptr) return false;
  }
  const CString oldName = image->GetName();
  if (name == oldName) return true;
  const KcStockImage* other = FindStockData(name);
  if (other != nullptr && other != image) return false;
  // The drawings are visited while the image still has its old name. If the visitor is cancelled,
  // the method returns before the image or the registry has been touched.
  KcRenameStockDataVisitor visitor(this, oldName, name);
  ForEachDrawing(&visitor);
  if (visitor.IsCancelled()) return false;
  CSingleLock lock(&m_stockLock, TRUE);
  bool registered = false;
  // The registry finds its item by the old name, so it has to be removed before the image is
  // renamed.
  if (KcStockItem* item = m_stockItems->GetStockItem(oldName)) {
    item->Unregister();
    m_stockItems->Remove(item);
    delete item;
    registered = true;
  }
  image->SetName(name);
  DWORD id = 0;
  // Only an image that was registered before is registered again; one that had no item stays
  // without.
  if (registered) m_stockItems->RegisterStockData(image, &id);
  return true;
}

bool KcProjectDoc::EditStockImageProperties(KcStockData*, bool) { return false; }

// ---------------------------------------------------------- colour resources

KcResColorValueMap* KcProjectDoc::CreateColorMap(const CString& name) {
  // The name is made free within the project, but the map is not added to it here. It starts out
  // with a bottom colour and a single break point at 0.0, so the editor has something to show.
  auto* map = new KcResColorValueMap(MakeUniqueExecResName(name, IDS_COLOR_MAP_NAME_BASE));
  map->SetBottomDefaultColor(kRed);
  map->InsertBreakPoint(0.0, kBlue);
  return map;
}

bool KcProjectDoc::EditColorMapProperties(KcExecRes* resource, bool isNew) {
  KcColorMapDlg dialog(this, resource, isNew, GetStudioMainWnd());
  if (dialog.DoModal() != IDOK) return false;
  // Only an edit of an existing resource marks the project modified. For a new one the flag is
  // left alone, since accepting the dialog does not insert it.
  if (!isNew) SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::EditColorSequenceProperties(KcExecRes* resource, bool isNew) {
  KcColorSequenceDlg dialog(this, resource, isNew, GetStudioMainWnd());
  if (dialog.DoModal() != IDOK) return false;
  if (!isNew) SetModifiedFlag(TRUE);
  return true;
}

KcResColorSequence* KcProjectDoc::FindColorSequence() const {
  for (POSITION position = m_execResources->GetHeadPosition(); position != nullptr;)
    if (auto* sequence = dynamic_cast<KcResColorSequence*>(m_execResources->GetNext(position))) return sequence;
  return nullptr;
}

bool KcProjectDoc::RemoveExecRes(KcExecRes* resource) {
  // Membership is tested by address, so a different resource that merely has the same name cannot
  // cause a removal.
  if (resource == nullptr || !IsOwnExecRes(*m_execResources, resource)) return false;
  m_execResources->Remove(resource);
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::RenameExecRes(KcExecRes* resource, const CString& name) {
  if (resource == nullptr || !IsOwnExecRes(*m_execResources, resource)) return false;
  if (name == resource->GetName()) return true;
  const KcExecRes* other = FindExecRes(name);
  // Another resource with the name blocks the change; a hit on the resource itself does not.
  if (other != nullptr && other != resource) return false;
  resource->SetName(name);
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::CheckExecResName(KcExecRes* resource, const CString& name, bool show) {
  const KcExecRes* other = FindExecRes(name);
  // As with images, the owner name stays empty for a resource whose name the project does not know
  // yet.
  const bool listed = resource != nullptr && FindExecRes(resource->GetName()) != nullptr;
  const CString owner = listed ? resource->GetName() : CString();
  return ValidateName(owner, name, IDS_EXEC_RES_KIND, other != nullptr && other != resource, show);
}

// ------------------------------------------------------------------ queries

bool KcProjectDoc::RenameQuery(KcQuery* query, const CString& name) {
  if (query == nullptr || m_queries.Find(query) == nullptr) return false;
  if (name == query->GetName()) return true;
  const KcQuery* other = FindQuery(name);
  // FindQuery ignores case, so changing Sales to SALES finds the query itself. The second
  // condition lets that through and refuses only a different query.
  if (other != nullptr && other != query) return false;
  query->SetName(name);
  SetModifiedFlag(TRUE);
  return true;
}

void KcProjectDoc::OnDatabaseClosed(KcDbms* database) {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    // A null database unbinds every query; otherwise only those bound to the given one lose it.
    // Connection names are not changed here, so the queries can be bound again later.
    if (database == nullptr || query->GetDbms() == database) query->ForgetDbms();
  }
  // The hint goes out after the loop, when no query in the list still points to the closed
  // database.
  KcHintDatabaseClosed hint(database);
  UpdateAllViewsAndFrames(nullptr, HintProjectDatabaseClosed, &hint);
}
