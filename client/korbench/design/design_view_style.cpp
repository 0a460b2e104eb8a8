// The scene editor's character-style commands on the selected nodes: bold,
// italic and underline, each one undoable "Properties" edit.
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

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

int KcDesignView::GetEffectState(UINT id, bool* value) const {
  int folded = 0;
  bool first = false;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    int state = 0;
    bool answered = false;
    switch (id) {
      case ID_TEXT_BOLD:
        answered = node->GetBold(&state);
        break;
      case ID_TEXT_ITALIC:
        answered = node->GetItalic(&state);
        break;
      default:
        answered = node->GetUnderline(&state);
        break;
    }
    if (!answered) continue;
    // A node answers 0 or 1 for a constant, 2 for a formula.
    if (state == 2) return 2;
    const bool on = state == 1;
    if (folded == 0) {
      folded = 1;
      first = on;
    } else if (on != first) {
      return 2;
    }
  }
  if (value != nullptr) *value = first;
  return folded;
}

int KcDesignView::GetBoldState(bool* value) const { return GetEffectState(ID_TEXT_BOLD, value); }
int KcDesignView::GetItalicState(bool* value) const { return GetEffectState(ID_TEXT_ITALIC, value); }
int KcDesignView::GetUnderlineState(bool* value) const { return GetEffectState(ID_TEXT_UNDERLINE, value); }

void KcDesignView::OnTextEffect(UINT id) {
  bool value = false;
  const int state = GetEffectState(id, &value);
  if (state == 0) return;
  // Mixed or off: every node on; all on: every node off.
  const bool on = state == 2 || !value;
  EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) {
    switch (id) {
      case ID_TEXT_BOLD:
        return node->SetBold(on);
      case ID_TEXT_ITALIC:
        return node->SetItalic(on);
      default:
        return node->SetUnderline(on);
    }
  });
}

void KcDesignView::OnUpdateTextEffect(CCmdUI* pCmdUI) {
  bool value = false;
  const int state = GetEffectState(pCmdUI->m_nID, &value);
  pCmdUI->Enable(state != 0);
  pCmdUI->SetCheck(state == 2 ? 2 : (state == 1 && value ? 1 : 0));
}
