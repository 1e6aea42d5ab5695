/*
 * Creates the operator's key and signs manifests with it. keygen stores the private half and
 * prints the public half as a build setting; signManifest later reads the private file back. Both
 * return at the first error, so nothing is announced before it is on disk.
 */
#include "pack/keygen.h"

#include "base/atomic_file.h"
#include "base/paths.h"
#include "pack/key_file.h"
#include "pack/signing_key.h"
#include "remote/base64.h"
#include "remote/manifest.h"

namespace tavoro {

Result<void> keygen(const std::string& dir, const LineSink& out) {
  const std::string path = joinPath({dir, kKeyFileName});
  // Checked before a key is made: a second keygen must not even look as if it replaced the operator's key.
  if (exists(path)) return Error("키 파일이 이미 있어 그대로 둡니다: " + path);
  if (auto made = createDirs(dir); !made) return made.error();
  auto key = generateSigningKey();
  if (!key) return key.error();
  // Still refuses a file that appeared after the exists() check above.
  if (auto written = createOwnerOnlyFile(path, key.value().privatePem); !written) return written.error();
  out("개인 키를 만들었습니다: " + path);
  out("이 파일은 본인만 읽을 수 있습니다. 웹 서버에 올리지 말고 따로 보관하세요.");
  out("설치 프로그램을 빌드할 때 이 공개 키를 설정하세요:");
  out(std::string("TAVORO_MANIFEST_KEYS=") + base64Encode(key.value().publicDer));
  return {};
}

Result<void> signManifest(const std::string& manifest, const std::string& keyFile, const LineSink& out) {
  // Read once: the bytes that are parsed and checked are the same ones that get signed, even if
  // the file changes meanwhile.
  const auto bytes = readFile(manifest);
  if (!bytes) return bytes.error();
  const auto parsed = ParseManifest(bytes.value());
  if (!parsed) return parsed.error();
  if (auto ok = checkSignedRules(parsed.value()); !ok) return ok.error();
  const auto pem = readFile(keyFile);
  if (!pem) return pem.error();
  const auto signature = signWithKey(pem.value(), bytes.value());
  if (!signature) return withContext(keyFile, signature.error());
  const std::string sigPath = manifest + ".sig";
  if (auto written = writeFileAtomic(sigPath, signature.value(), ".tmp"); !written) return written.error();
  out("서명했습니다: " + sigPath);
  return {};
}

}  // namespace tavoro
