#pragma once
// The manifest most tests are about: the community's server on Minecraft 1.21.1 with Fabric 0.16.10.

#include "remote/manifest.h"

namespace tavoro::test {

inline Manifest sampleManifest() {
  Manifest m;
  m.Name = "타보로 서버";
  m.Minecraft = "1.21.1";
  m.Loader.Type = "fabric";
  m.Loader.Version = "0.16.10";
  m.ProfileName = "Tavoro 1.21.1";
  return m;
}

}  // namespace tavoro::test
