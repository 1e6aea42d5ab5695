#include <memory>

#include "base/paths.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "pack/key_file.h"

// After <windows.h>: the security descriptor language and its conversions.
#include <sddl.h>

namespace tavoro {
namespace {

// "D:P(A;;FA;;;SID)": a protected DACL (nothing inherited from the folder) with one entry, full access for the
// current user; everyone else, administrators included, gets no entry and so no access.
Result<std::wstring> ownerOnlyDescriptor() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return Error(lastErrorText("OpenProcessToken"));
  const UniqueHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  auto buffer = std::make_unique<unsigned char[]>(size);
  if (!GetTokenInformation(token, TokenUser, buffer.get(), size, &size))
    return Error(lastErrorText("GetTokenInformation"));
  wchar_t* sid = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid))
    return Error(lastErrorText("ConvertSidToStringSidW"));
  const LocalMemory sidText(sid);
  return std::wstring(L"D:P(A;;FA;;;") + sid + L")";
}

}  // namespace

Result<void> createOwnerOnlyFile(const std::string& path, std::string_view bytes) {
  auto sddl = ownerOnlyDescriptor();
  if (!sddl) return sddl.error();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.value().c_str(), SDDL_REVISION_1, &descriptor,
                                                            nullptr))
    return Error(lastErrorText("ConvertStringSecurityDescriptorToSecurityDescriptorW"));
  const LocalMemory ownedDescriptor(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // CREATE_NEW: an existing file is never replaced; the ACL is the file's from its first moment.
  UniqueHandle file(CreateFileW(winPath(path).c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Error(lastErrorText("CreateFileW") + ": " + path);
  DWORD written = 0;
  if (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size() && FlushFileBuffers(file.get()))
    return {};
  Error failure(lastErrorText("WriteFile") + ": " + path);
  file.reset();
  removeQuietly(path);
  return failure;
}

}  // namespace tavoro
