// The palette factories of controls: each makes KcControlNode objects of
// one control type, sized and given the few values that make a fresh
// control look right, named with the type's default token ("Button",
// "TextBox" ...). The combo and list boxes ask whether they show a fixed
// list or a query's data (the data-binding dialog, 21170) and then build
// a bound control from the graph wizard's answers; the option-button
// factory builds a whole option group. The 3D control factories
// (control_3d_factories.h) derive from the same base.
#pragma once

#include "axl/controls/control_factory.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "platform/afx/dialog.h"

class KcControlNode;

class KcControlNodeFactory : public KcShapeNodeFactory {
 public:
  // The resource's name is replaced by the type's default token.
  KcControlNodeFactory(UINT resourceId, KeControlType type);
  // Shares the control factory.
  KcControlNodeFactory(const KcControlNodeFactory& other);
  ~KcControlNodeFactory() override;

  bool IsControlFactory() const override { return true; }
  // Two lines on the output when the control needs an outside component
  // (its description and file): 17259, 17260.
  void OnNodeInserted(KcProjectDoc* document, KcDrawingNode* node) override;
  // A rectangle creation tool: a control is placed by dragging its box.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;

  // A new control factory of the type; the name becomes its token.
  void SetControlType(KeControlType type);
  KcBuiltInCtrlFactory* GetControlFactory() const { return m_controlFactory; }
  // A control of the factory's type at (0, 0) with the size, given the
  // document; null after message 12001 when memory runs out.
  KcControlNode* CreateControlNode(KcProjectDoc* document, double width, double height);
  // The combo or list box with the sample items (Option1 ... / Item1 ...).
  KcControlNode* CreateStaticListNode(KcProjectDoc* document);
  // Question creation of the 3D charts and the legend: 51967 Yes, No,
  // Cancel; No gives the unbound 3.0 x 2.0 chart, Yes the wizard's build.
  KcDrawingNode* CreateChartNode(KcProjectDoc* document, KcDrawingLevel* level);
  // The first record of the factory's options, made when there is none.
  template <class T>
  T* GetChartOptions() {
    if (m_wizardOptions.IsEmpty() && !CreateOptions(nullptr)) return nullptr;
    return dynamic_cast<T*>(m_wizardOptions.GetHead());
  }

  void SetOptions(KcGrWizOptionDLP& options) override { m_wizardOptions.TakeAll(options); }
 protected:
  // A plain control: the template's clone, else the control of the size
  // named with the palette name.
  KcControlNode* CreatePlainNode(KcProjectDoc* document, double width, double height);
  // One record of the type the first time; the records to the list.
  template <class T>
  bool GetOptionsOf(KcGrWizOptionDLP* list) {
    if (m_wizardOptions.IsEmpty()) {
      auto* option = new T;
      m_wizardOptions.AddHeld(option);
      option->Release();
    }
    if (list != nullptr) list->AppendHeld(m_wizardOptions);
    return true;
  }
  // Runs the graph wizard with (none, document, a, b, c) on this factory:
  // the node the factory it ends with builds, or null.
  KcDrawingNode* RunGraphWizard(KcProjectDoc* document, KcDrawingLevel* level, int b);

  KcGrWizOptionDLP m_wizardOptions;

 private:
  KcBuiltInCtrlFactory* m_controlFactory = nullptr;
};

// A plain factory: the size and the values of a new control.
class KcPlainControlNodeFactory : public KcControlNodeFactory {
 public:
  KcPlainControlNodeFactory(UINT resourceId, KeControlType type, double width, double height)
      : KcControlNodeFactory(resourceId, type), m_width(width), m_height(height) {}
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;

 protected:
  // The values of the table after naming; nothing here.
  virtual void InitNode(KcControlNode*) {}

 private:
  double m_width;
  double m_height;
};

#define KORVANE_CONTROL_FACTORY(Class)                                     \
  class Class : public KcPlainControlNodeFactory {                         \
   public:                                                                 \
    Class();                                                               \
    KcShapeNodeFactory* Clone() const override { return new Class(*this); } \
                                                                           \
   protected:                                                              \
    void InitNode(KcControlNode* node) override;                           \
  };
KORVANE_CONTROL_FACTORY(KcWebBrowserNodeFactory)
KORVANE_CONTROL_FACTORY(KcRichTextNodeFactory)
KORVANE_CONTROL_FACTORY(KcActiveMovieNodeFactory)
KORVANE_CONTROL_FACTORY(KcTextBoxNodeFactory)
KORVANE_CONTROL_FACTORY(KcCheckBoxNodeFactory)
KORVANE_CONTROL_FACTORY(KcButtonNodeFactory)
KORVANE_CONTROL_FACTORY(KcHorzSliderNodeFactory)
KORVANE_CONTROL_FACTORY(KcVertSliderNodeFactory)
#undef KORVANE_CONTROL_FACTORY

class KcAnimatedGIFNodeFactory : public KcPlainControlNodeFactory {
 public:
  KcAnimatedGIFNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcAnimatedGIFNodeFactory(*this); }
  // The control whose source (1) is the global image of the name.
  KcDrawingNode* CreateNodeFromImage(KcProjectDoc* document, KcDrawingLevel* level, const CString& imageName);
};

// Whether the image data begins "GIF89a".
bool IsGIF89Image(const BYTE* data, size_t size);

// The combo and list boxes: a static list, or bound to a query.
class KcListControlNodeFactory : public KcControlNodeFactory {
 public:
  using KcControlNodeFactory::KcControlNodeFactory;
  // The data-binding dialog, then the sample list or the graph wizard.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  bool IsWizardKind() const override { return true; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // The sample list, then the display list, value lists and values as
  // field and fieldvalue formulas over the link's query.
  KcDrawingNode* BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};

class KcComboBoxNodeFactory : public KcListControlNodeFactory {
 public:
  KcComboBoxNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcComboBoxNodeFactory(*this); }
};

class KcListBoxNodeFactory : public KcListControlNodeFactory {
 public:
  KcListBoxNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcListBoxNodeFactory(*this); }
};

// An option group of as many buttons as KcInsertOptionButtonGroupDlg asks.
class KcOptionButtonNodeFactory : public KcControlNodeFactory {
 public:
  KcOptionButtonNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcOptionButtonNodeFactory(*this); }
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // The group of n buttons 1.0 x 0.2, centred 0.25 apart around y = 0.
  KcDrawingNode* CreateGroup(KcProjectDoc* document, int count);
};

// The data-binding dialog: a static list (8189) or a query (8149). The
// choice is remembered for the process, a query at first.
class KcInsertCtrlDataBinding : public CDialog {
 public:
  explicit KcInsertCtrlDataBinding(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  static bool UsesDatabaseQuery();
};
