// The view's requests for scenes and stock images a client/server world's
// file does not hold, while the web request manager fetches them.
//
// Three things wait for a scene: a portal (a wormhole that wants to show
// it), a navigation by scene name and location, and a jump to a viewpoint.
// A portal request answers its portal exactly once: on arrival, on
// failure, or with a failure without text when its last reference goes
// unanswered; a cancelled one never calls its portal. Navigation requests
// only carry where to go: the view runs them when their scene arrives.
// Requests match on location and name, ignoring case. Everything here is
// used on the user-interface thread; the counts are interlocked anyway.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "viewer/korviewer4/post_actions.h"

class KcEventMethod;
class KcGraphicCanvas;
class KcPortalObj;
class KcScene;
class KcVariableDLP;
class KcViewpoint;
class KcOnRequestThreadComplete;

class KcSceneRequest {
 public:
  enum KeKind : int { portalRequest = 0, navigateRequest = 1, navigateRequestEx = 2 };

  KcSceneRequest(const CString& location, const CString& sceneName);
  KcSceneRequest(const KcSceneRequest&) = delete;
  KcSceneRequest& operator=(const KcSceneRequest&) = delete;

  virtual int GetType() const = 0;
  virtual void OnSceneArrived(KcScene* pScene) = 0;
  // The server's text, empty when none.
  virtual void OnSceneFailed(const CString& error) = 0;
  virtual void Cancel() = 0;

  void AddRef() { ++m_nRefs; }
  void Release();
  const CString& GetLocation() const { return m_location; }
  const CString& GetSceneName() const { return m_sceneName; }
  bool Matches(const CString& location, const CString& sceneName) const;

 protected:
  virtual ~KcSceneRequest() = default;
  // Before the destructor, when the last reference goes.
  virtual void OnLastRelease() {}

 private:
  CString m_location;
  CString m_sceneName;
  std::atomic<LONG> m_nRefs{1};
};

// A portal's request: the scene goes to the portal as a new scene object
// on the portal's own canvas.
class KcPortalSceneRequest : public KcSceneRequest {
 public:
  // Holds a reference on the portal.
  KcPortalSceneRequest(const CString& location, const CString& sceneName, KcPortalObj* pPortal, int nRequestId);
  int GetType() const override { return portalRequest; }
  void OnSceneArrived(KcScene* pScene) override;
  void OnSceneFailed(const CString& error) override;
  void Cancel() override { m_bAnswered = true; }
  KcPortalObj* GetPortal() const { return m_pPortal; }
  int GetRequestId() const { return m_nRequestId; }

  // Hands the scene to the portal as a scene object on its canvas (the
  // wormhole's window), or tells it that there is none.
  static void AnswerPortal(KcPortalObj* pPortal, int nRequestId, KcScene* pScene);

 protected:
  ~KcPortalSceneRequest() override;
  void OnLastRelease() override;

 private:
  KcPortalObj* m_pPortal;
  int m_nRequestId;
  bool m_bAnswered = false;
};

// Navigate to a scene that is not loaded yet: centre in inches, zoom.
class KcNavigateSceneRequest : public KcSceneRequest {
 public:
  KcNavigateSceneRequest(const CString& location, const CString& sceneName, double x, double y, double zoom)
      : KcSceneRequest(location, sceneName), m_x(x), m_y(y), m_zoom(zoom) {}
  int GetType() const override { return navigateRequest; }
  void OnSceneArrived(KcScene*) override {}
  void OnSceneFailed(const CString&) override {}
  void Cancel() override {}
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetZoom() const { return m_zoom; }

 private:
  double m_x, m_y, m_zoom;
};

// A jump to a viewpoint of a scene that is not loaded yet, with a copy of
// the jump's variables and its event method.
class KcNavigateSceneRequestEx : public KcSceneRequest {
 public:
  // Holds references on the viewpoint and the method (may be null) and owns
  // a clone of the variables (none when null).
  KcNavigateSceneRequestEx(const CString& location, const CString& sceneName, KcViewpoint* pViewpoint,
                           KcVariableDLP* pVariables, KcEventMethod* pMethod);
  int GetType() const override { return navigateRequestEx; }
  void OnSceneArrived(KcScene*) override {}
  void OnSceneFailed(const CString&) override {}
  void Cancel() override {}
  KcViewpoint* GetViewpoint() const { return m_pViewpoint; }
  KcVariableDLP* GetVariables() const { return m_pVariables; }
  KcEventMethod* GetMethod() const { return m_pMethod; }

 protected:
  ~KcNavigateSceneRequestEx() override;

 private:
  KcViewpoint* m_pViewpoint;
  KcVariableDLP* m_pVariables;
  KcEventMethod* m_pMethod;
};

// The pending scene requests, one reference each.
class KcSceneRequestDLP : public TPtrList<KcSceneRequest> {
 public:
  // Every matching request hears of the arrival or failure, in list order.
  void NotifySceneArrived(const CString& location, const CString& sceneName, KcScene* pScene);
  void NotifySceneFailed(const CString& location, const CString& sceneName, const CString& error);
  // Removes and releases every matching request.
  void RemoveRequests(const CString& location, const CString& sceneName);
  bool HasRequest(const CString& location, const CString& sceneName) const;
  // Removes and releases every request.
  void ReleaseAll();
};

// A stock image that canvases wait for.
class KcImageRequest {
 public:
  // Holds a reference on the canvas (may be null).
  KcImageRequest(const CString& location, const CString& imageName, KcGraphicCanvas* pCanvas);
  KcImageRequest(const KcImageRequest&) = delete;
  KcImageRequest& operator=(const KcImageRequest&) = delete;
  void AddRef() { ++m_nRefs; }
  void Release();
  const CString& GetLocation() const { return m_location; }
  const CString& GetImageName() const { return m_imageName; }
  KcGraphicCanvas* GetCanvas() const { return m_pCanvas; }
  bool Matches(const CString& location, const CString& imageName) const;

 private:
  ~KcImageRequest();
  CString m_location;
  CString m_imageName;
  KcGraphicCanvas* m_pCanvas;
  std::atomic<LONG> m_nRefs{1};
};

class KcImageRequestDLP : public TPtrList<KcImageRequest> {
 public:
  void ReleaseAll();
};

// A portal's scene, answered from the view after the current message.
class KcRequestSceneAction : public KcPostAction {
 public:
  // Holds references on the portal and the scene (may be null).
  KcRequestSceneAction(const CString& sceneName, KcPortalObj* pPortal, int nRequestId, KcScene* pScene);
  ~KcRequestSceneAction() override;
  void Run(KcNavView* pView) override;

 private:
  CString m_sceneName;
  KcPortalObj* m_pPortal;
  int m_nRequestId;
  KcScene* m_pScene;
};

// The end of a web request thread, carried to the view like any action.
class KcPostRequestComplete : public KcPostAction {
 public:
  // Owns the completion.
  explicit KcPostRequestComplete(KcOnRequestThreadComplete* pComplete) : m_pComplete(pComplete) {}
  ~KcPostRequestComplete() override;
  void Run(KcNavView* pView) override;

 private:
  KcOnRequestThreadComplete* m_pComplete;
};
