#include "axl/charts3d/hidden_hosts.h"

#include "axl/controls/hidden_host.h"

bool CreateDynamicChart3D(const CString& name, KcChart3DHost** host) {
  return CreateHiddenHost<KcChart3DObj>(name, host);
}

bool ReleaseDynamicChart3D(KcChart3DHost* host) { return ReleaseHiddenHost(host); }

bool CreateDynamicLegend3D(const CString& name, KcLegend3DHost** host) {
  return CreateHiddenHost<KcLegend3DObj>(name, host);
}

bool ReleaseDynamicLegend3D(KcLegend3DHost* host) { return ReleaseHiddenHost(host); }
