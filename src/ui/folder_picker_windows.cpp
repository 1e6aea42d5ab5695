// The folder question without PowerShell: the system's folder picker (IFileOpenDialog with FOS_PICKFOLDERS),
// opened in the roaming application data folder, where the official launcher keeps its game folder.

#include "base/win32.h"
// clang-format off: after <windows.h>
#include <shobjidl.h>
// clang-format on

#include "base/platform.h"
#include "base/utf16_windows.h"
#include "ui/pshost.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

// Releases a COM interface on every way out.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

// COM for this thread as long as it lives; a thread that has COM in another mode already keeps it.
struct ComScope {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ComScope() = default;
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

void startIn(IFileOpenDialog* dialog, const std::string& folder) {
  ComPtr<IShellItem> item;
  if (SUCCEEDED(SHCreateItemFromParsingName(toWide(folder).c_str(), nullptr, IID_PPV_ARGS(&item.p))))
    dialog->SetFolder(item.p);
}

// A picker that can't be made or shown is a failure of the window, logged and told apart from the player's cancel.
FolderAnswer unshownPicker(const char* call, HRESULT hr) {
  logPSError("폴더 선택 창", PSError{Error(windowsErrorText(call, static_cast<unsigned long>(hr))), ""});
  FolderAnswer failed;
  failed.unshown = true;
  return failed;
}

}  // namespace

FolderAnswer systemPickFolder(const std::string& title) {
  const ComScope com;
  ComPtr<IFileOpenDialog> dialog;
  if (const HRESULT hr =
          CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.p));
      FAILED(hr))
    return unshownPicker("CoCreateInstance", hr);
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(toWide(title).c_str());
  if (const auto roaming = getEnv("APPDATA"); roaming && !roaming->empty()) startIn(dialog.p, *roaming);
  if (const HRESULT shown = dialog->Show(nullptr); shown != S_OK) {
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED) || SUCCEEDED(shown)) return {};  // cancelled or closed
    return unshownPicker("IFileDialog::Show", shown);
  }
  ComPtr<IShellItem> picked;
  if (FAILED(dialog->GetResult(&picked.p))) return {};
  PWSTR path = nullptr;
  if (FAILED(picked->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return {};
  std::string folder = toUTF8(path);
  CoTaskMemFree(path);
  if (folder.empty()) return {};
  return {std::move(folder), true};
}

}  // namespace tavoro
