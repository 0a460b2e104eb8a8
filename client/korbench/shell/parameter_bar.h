// KcParameterBar: the variables bar docked at the top of a scene frame. Two
// drop-down lists offer the names a designer can bind to a property: the
// sets (the world's global parameters, the scene's parameters, and one set
// per query visible from the edited scene, of its named output columns) and
// the variables of the chosen set. The link button beside them starts a
// gesture: a dotted line follows the mouse from the button, and the next
// click on a shape of the design view makes "=name" that shape's default
// property (one undoable edit), a click on a row of the property sheet puts
// "=name" into that row (into its editor over the Value cell); Escape ends
// it changing nothing.
//
// The bar keeps itself current through the project's update hints, as an
// observer of the queries it lists, and on idle when the frame's edited
// scene changes. Its visibility is remembered per bar (when its frame
// leaves design mode or loses activation) from a process-wide default that
// starts shown.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/query/query_observer.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class CView;
class KcDesignView;
class KcDrawing;
class KcGraphicsFrame;
class KcProjectDoc;
class KcQuery;
class KcShapeNode;

class KcParameterBar : public CDialogBar, public KcQueryObserver {
  DECLARE_DYNAMIC(KcParameterBar)
 public:
  static constexpr UINT kTemplate = 21310;
  static constexpr int kBarHeight = 28;
  static constexpr int kListWidth = 200;

  // One set of variables: the global parameters (kind 0), the scene's
  // parameters (1) or one query's output columns (2).
  class KcVarSet {
   public:
    KcVarSet(const CString& name, int kind) : m_name(name), m_kind(kind) {}
    CString m_name;
    int m_kind;
    CStringArray m_names;
  };

  KcParameterBar();
  ~KcParameterBar() override;

  using CDialogBar::Create;
  BOOL Create(CWnd* pParentWnd, UINT nID);
  void SetVisibleState(bool visible) { m_visible = visible; }
  bool GetVisibleState() const { return m_visible; }
  static void SetDefaultVisibleState(bool visible) { s_defaultVisible = visible; }
  static bool GetDefaultVisibleState() { return s_defaultVisible; }

  // Finds the edited scene and its visible queries anew, then rebuilds.
  void RefreshFromView();
  // Adds to `queries`, each with a reference, the queries of the data
  // nodes that enclose `scene` in `document`, each once.
  static void FindVisibleQueries(KcProjectDoc* document, KcDrawing* scene, std::vector<KcQuery*>* queries);
  // Rebuilds the sets and refills both lists; false when out of memory or
  // a list refuses an item.
  bool RefreshVariableSets();
  void FillVariableList();
  CString GetSelectedVariable() const;
  void AddQuery(KcQuery* query, bool refresh);
  void RemoveQuery(KcQuery* query, bool refresh);
  void RemoveAllQueries();
  const std::vector<std::unique_ptr<KcVarSet>>& GetSets() const { return m_sets; }

  virtual void RecalcLayout();
  // A change broadcast of the project document.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The button's rectangle in the bar.
  CRect GetButtonRect() const { return m_buttonRect; }
  bool IsLinking() const { return m_linking; }

  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery* query, const CString& oldName) override;
  void OnQueryModified(KcQuery* query, bool changed) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  enum KeLook { Flat = 0, Raised = 1, Sunken = 2 };
  KcGraphicsFrame* GetFrame() const;
  KcDesignView* GetActiveDesignView() const;
  void SetScenes(KcDrawing* frameScene, KcDrawing* editedScene);
  void DrawButton(CDC* dc);
  void SetLook(int look);
  // The gesture's line from the start to the point (screen coordinates),
  // drawn inverting so that drawing it again erases it.
  void DrawLine(const CPoint& end);
  void StartLink();
  void TrackLink(const CPoint& screen);
  void DropLink(const CPoint& screen);
  void EndLink();
  bool ApplyToShape(KcShapeNode* node, const CString& name);
  // A gesture that ends on the object inspector's property sheet drops
  // "=name" there (into the editor over a Value cell); false elsewhere.
  bool DropOnPropertySheet(const CPoint& screen, const CString& name);

  static bool s_defaultVisible;
  bool m_visible = s_defaultVisible;
  KcProjectDoc* m_document = nullptr;
  KcDrawing* m_frameScene = nullptr;
  KcDrawing* m_editedScene = nullptr;
  std::vector<KcQuery*> m_queries;
  std::vector<std::unique_ptr<KcVarSet>> m_sets;
  CFont m_font;
  CString m_label;
  CSize m_labelExtent;
  CRect m_labelRect;
  CComboBox m_setList;
  CComboBox m_variableList;
  CRect m_buttonRect;
  int m_look = Flat;
  bool m_buttonHeld = false;
  bool m_linking = false;
  CPoint m_lineStart;
  CPoint m_lineEnd;
  bool m_lineShown = false;
  KcShapeNode* m_target = nullptr;
};
