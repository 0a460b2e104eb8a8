// KcCustomPalette: the palette bar's last page, filled by the designer with
// copies of scene objects. Each item is a factory made for one node (a
// clone of the factory of the node's name resource id, or a group factory
// for a group) whose template is a private copy of the node, named like
// the item; names are kept unique on the page (Box, Box1, Box2 ...). Items
// come from nodes pasted in the drawing format (menu 21218: Cut, Copy,
// Paste, Delete, Rename) and are kept in the profile as every page's are.
#pragma once

#include "client/korbench/shell/palette_pages.h"
#include "platform/afx/ole/drop_target.h"

class KcCustomPalette : public KcFactoryPalette {
  DECLARE_DYNAMIC(KcCustomPalette)
 public:
  KcCustomPalette() = default;
  ~KcCustomPalette() override = default;

  KcShapeNodeFactoryDLP* GetFactories() override { return &m_factories; }
  UINT GetPaletteId() const override { return 21218; }
  UINT GetMenuIdAt(CPoint) override;
  bool Populate() override;
  void SetTemplatesFromNodes(KcDrawingNodeDLP& nodes) override;

  // A group, or a shape whose name resource id is a factory's.
  virtual bool CanAddNode(KcDrawingNode* node);
  // The name, else its stem followed by 1, 2 ..., that no item carries.
  virtual CString MakeItemNameUnique(const CString& name);

  // An item for the node; true when it was taken or ignored (a shape of no
  // known factory), false when the page cannot take it.
  bool AddNode(KcDrawingNode* node, bool repaint);
  // The shape nodes of a drawing-format block (tag 1043); false with the
  // message shown when it cannot be read.
  bool PasteNodes(HGLOBAL block);
  // Removes the item and deletes its factory.
  void DeleteItemAt(int item);

  // Nodes dragged in the drawing format land on the page as items (a copy);
  // the page's own drags are refused; a right-button drag asks with the drop
  // menu, without Move Here.
  class KcDropTarget : public COleDropTarget {
   public:
    explicit KcDropTarget(KcCustomPalette* page) : m_page(page) {}
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return FALSE; }
    DROPEFFECT OnDropEx(CWnd* window, COleDataObject* dataObject, DROPEFFECT defaultEffect, DROPEFFECT allowed,
                        CPoint point) override;

   private:
    KcCustomPalette* m_page;
    bool m_rightButton = false;
  };

 protected:
  bool OnPageCreated() override;
  afx_msg void OnCopy();
  afx_msg void OnCut();
  afx_msg void OnPaste();
  afx_msg void OnDelete();
  afx_msg void OnRename();
  afx_msg void OnUpdateItemCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
  afx_msg void OnEndLabelEdit(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  KcShapeNodeFactoryDLP m_factories;
  KcDropTarget m_dropTarget{this};
};

class KcShapeNode;

// The custom page of the main frame's palette bar, its pages made when they
// are not yet; null without a main frame or palette bar.
KcCustomPalette* GetStudioCustomPalette();
// The palette factory of the node's kind, looked up in every factory group,
// takes a copy of the node as the template it clones for the objects it
// makes from now on; false when no factory makes that kind.
bool MakeNodeTheFactoryTemplate(KcShapeNode* node);
