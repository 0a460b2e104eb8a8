/*
 * Creates and releases the hidden hosts of the chart, legend, text and clock. Each create function
 * only picks the object class for the shared CreateHiddenHost template, and each release function
 * hands its host to ReleaseHiddenHost, so a host from one must end in the other.
 */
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

bool CreateDynamicText3D(const CString& name, KcText3DHost** host) { return CreateHiddenHost<KcText3DObj>(name, host); }

bool ReleaseDynamicText3D(KcText3DHost* host) { return ReleaseHiddenHost(host); }

bool CreateDynamicClock3D(const CString& name, KcClock3DHost** host) {
  return CreateHiddenHost<KcClock3DObj>(name, host);
}

bool ReleaseDynamicClock3D(KcClock3DHost* host) { return ReleaseHiddenHost(host); }
