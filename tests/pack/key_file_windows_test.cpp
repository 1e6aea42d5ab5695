#include <gtest/gtest.h>

#include <memory>

#include "base/utf16_windows.h"
#include "base/win32.h"
#include "pack/key_file.h"
#include "temp_dir.h"

// After <windows.h>: the security information calls and the SID texts.
#include <aclapi.h>
#include <sddl.h>

namespace tavoro {
namespace {

// The user this process runs as, in the SID's text form.
std::wstring currentUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const UniqueHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  auto buffer = std::make_unique<unsigned char[]>(size);
  if (!GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) return {};
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid)) return {};
  const LocalMemory free(sid);
  return sid;
}

// Wine keeps a file's ACL as Unix mode bits: it reads back as SYSTEM and the owner, without the protected flag,
// and an ordinary file shows Everyone too. So the test asks what both systems show for an owner-only file: the
// user with full access, and nobody else but SYSTEM.
TEST(KeyFileWindows, TheAclGrantsNobodyButTheUser) {
  test::TempDir t;
  const std::string path = t.at("key.pem");
  ASSERT_TRUE(createOwnerOnlyFile(path, "secret"));
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(toWide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &dacl, nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  const LocalMemory free(descriptor);
  ASSERT_NE(dacl, nullptr);  // a null DACL would grant everyone everything
  bool user = false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    wchar_t* sid = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(&allowed->SidStart, &sid));
    const LocalMemory freeSid(sid);
    SCOPED_TRACE(toUTF8(sid));
    if (std::wstring(sid) == currentUser()) {
      user = (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
      continue;
    }
    EXPECT_EQ(std::wstring(sid), L"S-1-5-18");  // LocalSystem
  }
  EXPECT_TRUE(user);
}

}  // namespace
}  // namespace tavoro
