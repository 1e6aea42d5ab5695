#pragma once
// The wait window hands the screen over to the next window: once the install information has arrived, the wait
// window stays until the chooser (or whatever window comes next) is on screen, so that the player never faces
// an empty screen while the launchers are looked for and the chooser's PowerShell starts.

#include <functional>
#include <memory>

#include "ui/ui_contract.h"

namespace tavoro {

/// Keeps `window` on screen until releaseHeldWindow; `cancelled` says whether the player has cancelled it since.
/// A window held before is closed first.
void holdUntilNextWindow(std::unique_ptr<WaitWindow> window, std::function<bool()> cancelled);

/// Another window of ours is on screen, or about to be: the held window closes. Never call it from the held
/// window's own thread (its cancel callback).
void releaseHeldWindow();

/// Whether the player cancelled the held window, or the one released last before it was released (false when
/// none was held since the last holdUntilNextWindow).
bool heldWindowCancelled();

}  // namespace tavoro
