// Pasting the studio's private clipboard data into a project: scenes,
// queries, global parameters, colour maps and sequences, global images and
// viewer classes, each renamed to a free name and inserted through its
// undoable command.
#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/worldtree/resource_cmds.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "resources/korbenchres/resource.h"

// PasteClipboardData asks this before it reads anything. Its dispatcher names six of these kinds
// and leaves the seventh, viewer classes, to the default branch, so a kind added here also needs
// its own case there or its data would go to the viewer class reader.
bool IsProjectClipboardKind(WORD kind) {
  switch (kind) {
    case ClipboardScenes:
    case ClipboardQueries:
    case ClipboardParameters:
    case ClipboardColorMaps:
    case ClipboardColorSequences:
    case ClipboardStockData:
    case ClipboardViewerClasses:
      return true;
    default:
      return false;
  }
}

// A wantedKind of 0 accepts whatever project kind the clipboard holds; any other value must match
// exactly. With ClipboardQueries wanted and ClipboardScenes on the clipboard, the result is false
// and no reader runs. False therefore means either that nothing suitable was there, without a
// message, or that the paste failed, with one.
bool KcProjectDoc::PasteClipboardData(COleDataObject* dataObject, WORD wantedKind) {
  const KcDrawingClipboardData data(dataObject);
  const WORD kind = data.GetKind();
  if ((wantedKind != 0 && wantedKind != kind) || !IsProjectClipboardKind(kind)) return false;
  try {
    // The kind is captured by value and picks one reader for the archive. The handlers below only
    // report a failure: they take back none of the items inserted before the exception.
    data.Read([this, kind](CArchive& ar) {
      switch (kind) {
        case ClipboardScenes: PasteDrawings(ar); break;
        case ClipboardQueries: PasteQueries(ar); break;
        case ClipboardParameters: PasteParameters(ar); break;
        case ClipboardColorMaps: PasteColorMaps(ar); break;
        case ClipboardColorSequences: PasteColorSequences(ar); break;
        case ClipboardStockData: PasteStockData(ar); break;
        // The guard above has let through only known kinds, so the default can stand for viewer
        // classes alone.
        default: PasteViewerClasses(ar); break;
      }
    });
    return true;
  } catch (CMemoryException* e) {
    // CMemoryException derives from CException, so its handler has to come first to give the
    // separate out-of-memory message. MFC exceptions caught by pointer are freed with Delete, not
    // with the delete operator.
    e->Delete();
    ShowOutOfMemoryMessage();
  } catch (CException* e) {
    e->Delete();
    CString text;
    // The user exception thrown for a refused insert or a refused class name ends here too, so it
    // shows the same message as unreadable data.
    text.LoadString(IDS_PASTE_CLIPBOARD_FAILED);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

// ------------------------------------------------------------------- readers

namespace {

// A refused insert ends the paste.
void RequireInserted(bool inserted) {
  // Throwing leaves the reader's loop at once. If the second of three items is refused, the first
  // has already gone in and the third is never tried.
  if (!inserted) AfxThrowUserException();
}

}  // namespace

// The other readers follow the same order: load the whole list, stop quietly if it is empty,
// settle every name, and only then insert. Since naming is finished before the first insert, no
// insert runs with a name that a later item in the list could still be given.
void KcProjectDoc::PasteDrawings(CArchive& ar) {
  KcDrawingDLP drawings;
  drawings.Serialize(ar);
  if (drawings.IsEmpty()) return;
  RenamePastedDrawings(&drawings);
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;)
    RequireInserted(InsertDrawing(drawings.GetNext(position), false));
}

void KcProjectDoc::PasteQueries(CArchive& ar) {
  KcQueryDLP queries;
  queries.Serialize(ar);
  if (queries.IsEmpty()) return;
  RenamePastedQueries(&queries);
  for (POSITION position = queries.GetHeadPosition(); position != nullptr;)
    RequireInserted(InsertQuery(queries.GetNext(position), false));
}

void KcProjectDoc::PasteParameters(CArchive& ar) {
  KcVariableDLP parameters;
  parameters.Serialize(ar);
  if (parameters.IsEmpty()) return;
  RenamePastedParameters(&parameters);
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;)
    RequireInserted(InsertParameter(nullptr, parameters.GetNext(position), false));
}

void KcProjectDoc::PasteColorMaps(CArchive& ar) {
  KcExecResDLP maps;
  maps.Serialize(ar);
  if (maps.IsEmpty()) return;
  // Maps and sequences share this renamer, which looks at the type of each resource to pick the
  // base name, so no kind has to be passed.
  RenamePastedResources(&maps);
  for (POSITION position = maps.GetHeadPosition(); position != nullptr;)
    RequireInserted(InsertColorMap(maps.GetNext(position), false));
}

void KcProjectDoc::PasteColorSequences(CArchive& ar) {
  KcExecResDLP sequences;
  sequences.Serialize(ar);
  if (sequences.IsEmpty()) return;
  RenamePastedResources(&sequences);
  for (POSITION position = sequences.GetHeadPosition(); position != nullptr;)
    RequireInserted(InsertColorSequence(sequences.GetNext(position), false));
}

void KcProjectDoc::PasteStockData(CArchive& ar) {
  KcStockDataDLP images;
  images.Serialize(ar);
  if (images.IsEmpty()) return;
  RenamePastedStockData(&images);
  for (POSITION position = images.GetHeadPosition(); position != nullptr;) {
    // The list is typed for stock data in general, so each entry is checked to be an image. An
    // entry of another type is passed over without ending the paste, while a refused image insert
    // does end it.
    auto* image = dynamic_cast<KcStockImage*>(images.GetNext(position));
    if (image != nullptr) RequireInserted(ExecuteCommandWaiting(new KcInsertStockImageCmd(this, image)));
  }
}

void KcProjectDoc::PasteViewerClasses(CArchive& ar) {
  // This container is reference counted, unlike the stack lists of the other readers, so it must
  // be released on the normal path and on the exception path. The catch block rethrows so that
  // PasteClipboardData still reports the failure.
  auto* classes = new KcViewerClassHDP;
  try {
    classes->Serialize(ar);
    if (!classes->IsEmpty()) {
      RenamePastedViewerClasses(classes);
      TRefPtrList<KcViewerClass> pasted;
      classes->GetClassesInKeyOrder(pasted);
      for (POSITION position = pasted.GetHeadPosition(); position != nullptr;) {
        // The project gets a copy cloned for its own class list, not the object read from the
        // clipboard, which stays with the temporary container.
        KcViewerClass* copy = pasted.GetNext(position)->Clone(m_viewerClasses);
        const bool inserted = InsertViewerClass(copy, nullptr, false);
        // Our reference to the copy is dropped before the result is checked. In the other order a
        // refused insert would throw past the Release and leak the copy.
        copy->Release();
        RequireInserted(inserted);
      }
    }
  } catch (...) {
    classes->Release();
    throw;
  }
  classes->Release();
}

// ------------------------------------------------------------------ renamers

void KcProjectDoc::RenamePastedDrawings(KcDrawingDLP* drawings) {
  // None of the pasted scenes is in the project while names are chosen, so the names already
  // handed out are collected here and passed along. If two pasted scenes are both called Sales,
  // the second sees the first one's name in this set and gets another.
  KcNameSet chosen;
  for (POSITION position = drawings->GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = drawings->GetNext(position);
    const CString name = MakeUniqueDrawingName(drawing->GetName(), &chosen);
    drawing->SetName(name);
    chosen.Add(name);
  }
}

void KcProjectDoc::RenamePastedQueries(KcQueryDLP* queries) {
  KcNameSet chosen;
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    KcQuery* query = queries->GetNext(position);
    const CString name = MakeUniqueQueryName(query->GetName(), &chosen);
    query->SetName(name);
    chosen.Add(name);
  }
}

void KcProjectDoc::RenamePastedParameters(KcVariableDLP* parameters) {
  // MakeUniqueName knows only the names it is given, so the set starts with those of the project's
  // own parameters and then grows by each name handed out.
  KcNameSet taken;
  {
    // The lock covers only the copying of names. It is released at the end of this block, before
    // any pasted parameter is renamed.
    CSingleLock lock(&m_globalParameters.GetCriticalSection(), TRUE);
    for (POSITION position = m_globalParameters.GetHeadPosition(); position != nullptr;)
      taken.Add(m_globalParameters.GetNext(position)->GetName());
  }
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    KcVariable* parameter = parameters->GetNext(position);
    const CString name = MakeUniqueName(parameter->GetName(), IDS_PARAMETER_NAME_BASE, KeNumbering::Restart, taken);
    parameter->SetName(name);
    // A pasted parameter counts as a user's own, whatever the flag was where it was copied.
    parameter->SetBuiltIn(false);
    taken.Add(name);
  }
}

void KcProjectDoc::RenamePastedResources(KcExecResDLP* resources) {
  KcNameSet chosen;
  for (POSITION position = resources->GetHeadPosition(); position != nullptr;) {
    KcExecRes* resource = resources->GetNext(position);
    // The pattern is chosen per resource: a sequence gets the sequence base name and any other
    // type the colour map one.
    const UINT patternId =
        resource->GetResType() == KcExecRes::SequenceRes ? IDS_COLOR_SEQUENCE_NAME_BASE : IDS_COLOR_MAP_NAME_BASE;
    const CString name = MakeUniqueExecResName(resource->GetName(), patternId, &chosen);
    resource->SetName(name);
    chosen.Add(name);
  }
}

void KcProjectDoc::RenamePastedStockData(KcStockDataDLP* images) {
  KcNameSet taken;
  {
    // As with parameters, the project's image names are copied under the lock and the renaming is
    // done after it is released.
    CSingleLock lock(&m_stockLock, TRUE);
    for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;)
      taken.Add(m_stockData->GetNext(position)->GetName());
  }
  for (POSITION position = images->GetHeadPosition(); position != nullptr;) {
    KcStockData* image = images->GetNext(position);
    const CString name = MakeUniqueName(image->GetName(), IDS_IMAGE_NAME_BASE, KeNumbering::Restart, taken);
    image->SetName(name);
    taken.Add(name);
  }
}

// Every name given joins the chosen ones, a renamed class's new name too, so
// two pasted classes never end on one name.
void KcProjectDoc::RenamePastedViewerClasses(KcViewerClassHDP* classes) {
  KcNameSet chosen;
  TRefPtrList<KcViewerClass> pasted;
  // The classes are gathered in a list of their own before any is renamed, so the loop does not
  // walk the keyed container while names change.
  classes->GetClassesInKeyOrder(pasted);
  for (POSITION position = pasted.GetHeadPosition(); position != nullptr;) {
    KcViewerClass* viewerClass = pasted.GetNext(position);
    // A candidate is refused if an earlier pasted class took it or if the project already has a
    // class of that name.
    const CString name = MakeUniqueName(viewerClass->GetName(), KeNumbering::Restart, [&](const CString& candidate) {
      return chosen.Contains(candidate) || m_viewerClasses->GetClass(candidate) != nullptr;
    });
    // A class whose name is free is left exactly as it was read, its built-in flag included. Only
    // a renamed one is attached to the pasted list, renamed and marked as not built in.
    if (name != viewerClass->GetName()) {
      viewerClass->SetClassList(classes);
      // Renaming a class can be refused. The exception passes through PasteViewerClasses, which
      // releases the container on the way out.
      if (!viewerClass->SetName(name)) AfxThrowUserException();
      viewerClass->SetBuiltIn(false);
    }
    chosen.Add(name);
  }
}
