// The media player object: a movie with sound in a scene.
//
// KcActiveMovieObj keeps the movie (property 0, a path), the play range in
// seconds (StartPosition 15, StopPosition 20: a negative stop, or one
// before the start, is the end of the movie), AutoPlay, AutoSizeWnd,
// ShowVCRControls and ContinuousPlay beside the control base's location,
// size, visibility, border, title and font. KcActiveMovieHost holds the
// media component (dialog template 12317, control 2003; media_player.h)
// and hands it the movie when its window is first updated; when the
// component reports the movie open it applies the play range, the repeat
// count (9999 for continuous play) and the automatic start, keeps the
// movie at its natural size, centred, and turns the component's sixteen
// events into the object's events of the same dispatch ids. KcActiveMovie
// is the wrapper through which the host calls the component.
//
// Which movies a world may play is the world path gate's decision
// (world_path_gate.h), asked with the display manager's world origin before
// the movie is handed over: a refused one is reported (12030) and not read.
// Printing draws the component's current frame through its view.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/site_control_wnd.h"
#include "gpk/props/path_field.h"
#include "platform/afx/ole/dispatch_map.h"

class KcActiveMovie : public KcSiteControlWnd {
  DECLARE_DYNCREATE(KcActiveMovie)

 public:
  KcActiveMovie() = default;

  static CLSID GetClsid();
  // Creates the component by its class id through the parent's control
  // container.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  // Each call raises the class library's dispatch exception on failure.
  void Run();
  void SetFileName(LPCTSTR name);
  double GetDuration();
  void SetPlayCount(long count);
  void SetSelectionStart(double start);
  void SetSelectionEnd(double end);
  long GetPlayCount();
  double GetSelectionStart();
  double GetSelectionEnd();
  void SetAutoStart(BOOL start);
  void SetShowControls(BOOL show);
  void SetShowPositionControls(BOOL show);
};

class KcActiveMovieObj;

class KcActiveMovieHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 12317;
  static constexpr UINT kControlId = 2003;

  explicit KcActiveMovieHost(KcActiveMovieObj* owner);

  CWnd* GetControlWnd() const override { return const_cast<KcActiveMovie*>(&m_movie); }
  KcActiveMovie* GetActiveMovie() { return &m_movie; }
  // Whether the component reported an error since the last load began.
  bool HasError() const { return m_error; }

  // Hands the object's movie to the component.
  void OnInitialUpdate() override;
  // The component's current frame into a printer or metafile context.
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;
  // 12031 through the object's error report.
  void OnFailToLoadControls() override;
  // Shows the play controls by the object's flag; exceptions are ignored.
  void ApplyShowControls();

  // The component's events.
  void OnClick();
  void OnDblClick();
  void OnKeyDown(short* keyCode, short shift);
  void OnKeyPress(short* character);
  void OnKeyUp(short* keyCode, short shift);
  void OnMouseDown(short button, short shift, long x, long y);
  void OnMouseMove(short button, short shift, long x, long y);
  void OnMouseUp(short button, short shift, long x, long y);
  void OnReadyStateChange(long state);
  void OnStateChange(long oldState, long newState);
  void OnPositionChange(double oldPosition, double newPosition);
  void OnTimer();
  void OnOpenComplete();
  void OnDisplayModeChange();
  void OnScriptCommand(LPCTSTR type, LPCTSTR text);
  void OnError(short code, LPCTSTR description, LPCTSTR source, BOOL* cancelDisplay);

 protected:
  // The base makes the template's component; the wrapper is attached to it
  // and told whether to show the play controls.
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // Keeps the movie window at the host's whole size before the movie is
  // open, centred at its own size after.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  KcActiveMovieObj* GetMovieObj() const;

  KcActiveMovie m_movie;
  bool m_error = false;
};

class KcActiveMovieObj : public KcControlObj {
 public:
  enum : LONG {
    DocumentDispId = 0,
    AutoPlayDispId = 1,
    LocationDispId = 2,
    WidthDispId = 3,
    HeightDispId = 4,
    AutoSizeWndDispId = 5,
    TitleDispId = 6,
    BorderTypeDispId = 7,
    VisibleDispId = 8,
    StartPositionDispId = 15,
    FontDispId = 17,
    ShowVCRControlsDispId = 18,
    ContinuousPlayDispId = 19,
    StopPositionDispId = 20,
    ToolTipTextDispId = 21,
  };
  // The repeat count of continuous play.
  static constexpr long kContinuousPlayCount = 9999;

  KcActiveMovieObj(const CString& name, KcGraphicCanvas* canvas);
  KcControlHostWnd* CreateHostWnd() override;

  bool SetDocument(const CString& path) { return m_document.SetValue(path); }
  void GetDocument(CString& path) const { path = m_document.GetValue(); }
  bool SetStartPosition(double position);
  bool SetStopPosition(double position);
  double GetStartPosition() const { return m_startPosition.GetValue(); }
  // Once the movie is open, a negative stop or one before the start reads
  // as the movie's duration (while the component lives).
  double GetStopPosition();
  bool SetAutoPlay(bool play);
  bool SetAutoSizeWnd(bool autoSize);
  bool SetShowVCRControls(bool show);
  bool SetContinuousPlay(bool play);
  bool GetAutoPlay() const { return m_autoPlay.GetValue(); }
  bool GetAutoSizeWnd() const { return m_autoSize.GetValue(); }
  bool GetShowVCRControls() const { return m_showControls; }
  bool GetContinuousPlay() const { return m_continuousPlay; }
  bool IsMovieLoaded() const { return m_movieLoaded; }
  // The host's wrapper; null without a host.
  KcActiveMovie* GetActiveMovie() const;

  // The movie is open: its natural size, the layout, then the play range,
  // repeat count and automatic start go to the component.
  void OnMovieLoaded();
  // The text goes to the error report.
  void OnErrorLoadingMovie(const CString& text);
  void OnBeginLoadMovie() {}
  // With auto size and a movie open, a rectangle of the movie's size centred
  // in the base's.
  void GetClientRect(CRect& rect) const override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // 17: the font object.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void OnPropertiesBegin(KcPropertyContext* context) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The control object's extended style, without the client edge.
  DWORD GetExWindowStyle() const override {
    return KcControlObj::GetExWindowStyle() & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }

  // The events, raised through the host's event machinery.
  void FireClick();
  void FireDblClick();
  void FireKeyDown(short keyCode, short shift);
  void FireKeyPress(short character);
  void FireKeyUp(short keyCode, short shift);
  void FireMouseDown(short button, short shift, long x, long y);
  void FireMouseMove(short button, short shift, long x, long y);
  void FireMouseUp(short button, short shift, long x, long y);
  void FireReadyStateChange(long state);
  void FireStateChange(long oldState, long newState);
  void FirePositionChange(double oldPosition, double newPosition);
  void FireTimer();
  void FireOpenComplete();
  void FireDisplayModeChange();
  void FireScriptCommand(const CString& type, const CString& text);
  void FireError(short code, const CString& description, const CString& source);

  // The movie's natural size, in pixels, once open.
  int GetMovieWidth() const { return m_movieWidth; }
  int GetMovieHeight() const { return m_movieHeight; }

 private:
  KcActiveMovieHost* GetMovieHost() const;
  void Fire(LONG dispId, KcVariableDLP* parameters = nullptr);

  KcSFPath m_document;
  KcSFFloat m_startPosition{0.0};
  KcSFFloat m_stopPosition{-1.0};
  KcSFBool m_autoPlay{false};
  KcSFBool m_autoSize{true};
  bool m_movieLoaded = false;
  bool m_continuousPlay = false;
  bool m_showControls = true;
  int m_movieWidth = 0;
  int m_movieHeight = 0;
  short m_lastMouseButton = 0;
};
