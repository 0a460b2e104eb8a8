// KcDesignView::EditSelection: one change run on every selected node inside
// one undoable edit, shared by the sources of the scene editor's style and
// format commands.
#pragma once

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"

template <class Change>
bool KcDesignView::EditSelection(UINT nameId, Change change) {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr || m_selection.IsEmpty()) return false;
  auto* command = new KcEditDrawingNodeCmd(document, m_level->GetDrawing(), m_level, m_selection, nameId);
  if (!command->EnableUndo()) {
    command->Release();
    return false;
  }
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) change(m_selection.GetNext(position));
  const bool done = command->DoEdit(this) && document->RecordCommand(command);
  command->Release();
  return done;
}
