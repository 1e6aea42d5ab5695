# What screen readers are told about the windows: the window's name and description, and the parts it draws,
# handed to the accessible form of window_types.cs. Runs after common.ps1 and before the window's own script.
# Where that form could not be compiled ($script:HasAccessibleForm false, set by common.ps1) the windows are
# plain forms and these functions do nothing but the first.

# The window's own name and description, set only when they change (a reader may hear every change).
function Set-FormSpeech($form, [string]$name, [string]$description) {
  if ($form.AccessibleName -cne $name) { $form.AccessibleName = $name }
  if ($form.AccessibleDescription -cne $description) { $form.AccessibleDescription = $description }
}

# The drawn parts a screen reader is told about: the script starts a new list, adds the parts in reading order
# (a part's index goes back as the parent of the parts inside it) and completes it, which announces the focused
# part when it changed, or always when asked. Without the accessible form these do nothing.
function Start-AccessibleParts($form) {
  if ($script:HasAccessibleForm -and $form) { $form.ClearParts() }
}
function Add-AccessiblePart($form, [string]$name, [string]$description, [string]$role, $bounds, [int]$parent = -1, [bool]$selected = $false, [bool]$focused = $false) {
  if (-not ($script:HasAccessibleForm -and $form)) { return -1 }
  return $form.AddPart($name, $description, [System.Windows.Forms.AccessibleRole]$role, $bounds, $parent, $selected, $focused)
}
function Add-AccessibleControl($form, $control, [bool]$focused) {
  if ($script:HasAccessibleForm -and $form) { [void]$form.AddControlPart($control, $focused) }
}
function Complete-AccessibleParts($form, [bool]$always = $false) {
  if ($script:HasAccessibleForm -and $form) { $form.EndParts($always) }
}
