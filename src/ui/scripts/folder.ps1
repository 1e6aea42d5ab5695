# The folder prompt window: an explanation, a text box inside a drawn frame, a browse button and OK and cancel.
# When the player confirms, it writes the text box content as one line on standard output; on cancel nothing.

# Inputs and window state.
$Title = [string]$env:TAVORO_TITLE
$Prompt = [string]$env:TAVORO_PROMPT
$Hot = ''
# Where the keyboard is: 'box' (the text box, a real control) or one of the drawn buttons; Tab goes round in
# that order.
$Focus = 'box'
$FocusOrder = @('box', 'browse', 'ok', 'cancel')
$Confirmed = $false
$Answer = ''
$PreviewText = [string]$env:TAVORO_PREVIEW_TEXT

# Layout: the explanation's wrapped height decides where the box row sits and how tall the window is.
$W = S 620
$HeadH = S 112
$Margin = S 32
$BtnH = S 46
$F_prompt = New-UiFont 10.5
$F_btn = New-UiFont 11 $true
$F_box = New-UiFont 10.5
$PromptH = Measure-WrapHeight $Prompt $F_prompt ($W - 2 * $Margin)
$PromptY = $HeadH + (S 26)
$RowY = $PromptY + $PromptH + (S 20)
$RowH = S 46
$BrowseW = S 120
$BrowseX = $W - $Margin - $BrowseW
$FrameX = $Margin
$FrameW = $BrowseX - (S 10) - $FrameX
$H = $RowY + (S 46) + (S 30) + $BtnH + (S 26)
$CancelX = $W - (S 28) - (S 116)
$OkX = $CancelX - (S 12) - (S 140)
$BtnY = $H - (S 26) - $BtnH

function Get-BrowseRect {
  return New-Box $BrowseX $RowY $BrowseW $RowH
}
function Get-OkRect {
  return New-Box $OkX $BtnY (S 140) $BtnH
}
function Get-CancelRect {
  return New-Box $CancelX $BtnY (S 116) $BtnH
}

# Painting. The text box itself is a borderless control over the frame; pictures draw its text instead.
function Draw-Folder($g) {
  Set-PaintQuality $g
  $g.Clear($C_bg)
  Draw-Header $g $W $HeadH $Title '게임 폴더를 직접 선택합니다' $C_sub
  Draw-Wrap $g $Prompt $F_prompt $C_sub $Margin $PromptY ($W - 2 * $Margin) ($PromptH + (S 4))
  Fill-Round $g $C_card $FrameX $RowY $FrameW $RowH (S 10)
  Stroke-Round $g $C_green (S 1.5) $FrameX $RowY $FrameW $RowH (S 10)
  if ($env:TAVORO_PREVIEW) {
    Draw-Line $g $PreviewText $F_box $C_text ($FrameX + (S 14)) $RowY ($FrameW - (S 28)) $RowH
  }
  Draw-Button $g (Get-BrowseRect) '찾아보기' 'normal' ($Hot -eq 'browse') $F_btn (Test-Focused 'browse')
  Draw-Button $g (Get-OkRect) '확인' 'primary' ($Hot -eq 'ok') $F_btn (Test-Focused 'ok')
  Draw-Button $g (Get-CancelRect) '취소' 'normal' ($Hot -eq 'cancel') $F_btn (Test-Focused 'cancel')
}
function Test-Focused([string]$part) {
  return $script:WindowActive -and $Focus -ceq $part
}

# Preview: one picture with the given text in the box, no window and no output.
if ($env:TAVORO_PREVIEW) {
  Save-Preview $W $H {
    param($g)
    Draw-Folder $g
  }
}

$form = New-TBForm $Title $W $H
$form.Add_Paint({
  Draw-Folder $_.Graphics
  Update-Access
})

# The text box: borderless, in the frame's colours, S(14) inside its left edge and centred in its height.
$box = New-Object System.Windows.Forms.TextBox
$box.BorderStyle = [System.Windows.Forms.BorderStyle]::None
$box.BackColor = $C_card
$box.ForeColor = $C_text
$box.Font = $F_box
$box.Left = $FrameX + (S 14)
$box.Width = $FrameW - (S 28)
$box.Top = $RowY + (RoundI (($RowH - $box.PreferredHeight) / 2))
# Screen readers name the box by what it asks for, and the keyboard reaches the browse button through F4.
$box.AccessibleName = '게임 폴더 경로'
$box.AccessibleDescription = ($Prompt -split "`n")[0] + ' (찾아보기: F4)'
$form.Controls.Add($box)

# What a screen reader is told, rebuilt on every paint: the box (which speaks for itself) and the drawn buttons
# in the order Tab visits them; a drawn button with the keyboard on it is announced.
function Update-Access([bool]$always = $false) {
  Set-FormSpeech $form $Title ($Prompt -replace "`n", ' ')
  Start-AccessibleParts $form
  Add-AccessibleControl $form $box ($Focus -ceq 'box')
  [void](Add-AccessiblePart $form '찾아보기' '폴더 선택 창에서 게임 폴더를 고릅니다 (F4)' 'PushButton' (Get-BrowseRect) -focused ($Focus -ceq 'browse'))
  [void](Add-AccessiblePart $form '확인' '입력한 폴더에 설치합니다' 'PushButton' (Get-OkRect) -focused ($Focus -ceq 'ok'))
  [void](Add-AccessiblePart $form '취소' '폴더를 고르지 않고 닫습니다' 'PushButton' (Get-CancelRect) -focused ($Focus -ceq 'cancel'))
  Complete-AccessibleParts $form $always
}

# Moving the keyboard: into the box, or onto a drawn button, which the window itself then holds (no control is
# active, so typing goes nowhere and the keys come to the window).
function Set-FocusPart([string]$part) {
  $script:Focus = $part
  if ($part -ceq 'box') {
    [void]$box.Focus()
  } else {
    $form.ActiveControl = $null
    [void]$form.Focus()
  }
  $form.Invalidate()
}
# The box takes the keyboard from a click as well. When the window comes back to the front, the system puts the
# keyboard into the box before the window hears of it; that does not count, since the Activated handler below
# then puts it back where it was.
$box.Add_GotFocus({
  if (-not $script:WindowActive) { return }
  $script:Focus = 'box'
  $form.Invalidate()
})
$form.Add_Activated({
  Set-FocusPart $Focus
  Update-Access $true
})
# Tab and Shift+Tab come to the key handler below instead of moving between controls, from the box and from the
# window alike; so do the arrows, which would otherwise move the keyboard from a drawn button into the box.
$claimedKeys = @([System.Windows.Forms.Keys]::Tab, [System.Windows.Forms.Keys]::Up, [System.Windows.Forms.Keys]::Down, [System.Windows.Forms.Keys]::Left, [System.Windows.Forms.Keys]::Right)
$box.Add_PreviewKeyDown({
  if ($_.KeyCode -eq [System.Windows.Forms.Keys]::Tab) { $_.IsInputKey = $true }
})
$form.Add_PreviewKeyDown({
  if ($claimedKeys -contains $_.KeyCode) { $_.IsInputKey = $true }
})

# Hot element: the button under the pointer, shown with a hand; repainted only on a change.
function Set-Hot([string]$element) {
  if ($element -ceq $Hot) { return }
  $script:Hot = $element
  $form.Cursor = [System.Windows.Forms.Cursors]::Default
  if ($element -ne '') { $form.Cursor = [System.Windows.Forms.Cursors]::Hand }
  $form.Invalidate()
}
function Get-HotAt($p) {
  if ((Get-BrowseRect).Contains($p)) { return 'browse' }
  if ((Get-OkRect).Contains($p)) { return 'ok' }
  if ((Get-CancelRect).Contains($p)) { return 'cancel' }
  return ''
}
$form.Add_MouseMove({ Set-Hot (Get-HotAt $_.Location) })
$form.Add_MouseLeave({ Set-Hot '' })

# Browse: the system folder browser, owned by this window; a confirmed choice replaces the box content, and the
# focus goes back to the box either way (where the choice now is).
function Invoke-Browse {
  $dialog = New-Object System.Windows.Forms.FolderBrowserDialog
  $dialog.Description = '게임 폴더를 선택해 주세요'
  $dialog.ShowNewFolderButton = $false
  # The roaming folder, where the official launcher keeps its game folder: with hidden folders hidden it can't
  # be reached from the desktop.
  if ($env:APPDATA) { $dialog.SelectedPath = $env:APPDATA }
  if ($dialog.ShowDialog($form) -eq [System.Windows.Forms.DialogResult]::OK) { $box.Text = $dialog.SelectedPath }
  $dialog.Dispose()
  Set-FocusPart 'box'
}

# Confirming keeps the box content at once: the closed window takes its controls with it.
function Confirm-Folder {
  $script:Answer = $box.Text
  $script:Confirmed = $true
  $form.Close()
}

# Left button down; other buttons are ignored.
$form.Add_MouseDown({
  if ($_.Button -ne [System.Windows.Forms.MouseButtons]::Left) { return }
  $target = Get-HotAt $_.Location
  if ($target -ceq 'browse') {
    Invoke-Browse
  } elseif ($target -ceq 'ok') {
    Confirm-Folder
  } elseif ($target -ceq 'cancel') {
    $form.Close()
  }
})

# Enter, and Space on a drawn button, press what the keyboard is on: in the box Enter confirms.
function Invoke-Focused {
  if ($Focus -ceq 'browse') {
    Invoke-Browse
  } elseif ($Focus -ceq 'cancel') {
    $form.Close()
  } else {
    Confirm-Folder
  }
}

# Keys, seen before the text box through key preview: Tab moves the keyboard, Enter presses (swallowed, so the
# box does not beep), Escape cancels, F4 browses. Alt+Space and Alt+F4 are left to the window menu.
$form.Add_KeyDown({
  if ($_.KeyCode -eq [System.Windows.Forms.Keys]::Tab) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    $step = 1
    if ($_.Shift) { $step = $FocusOrder.Count - 1 }
    Set-FocusPart $FocusOrder[([array]::IndexOf($FocusOrder, $Focus) + $step) % $FocusOrder.Count]
  } elseif ($_.KeyCode -eq [System.Windows.Forms.Keys]::Enter -or ($_.KeyCode -eq [System.Windows.Forms.Keys]::Space -and -not $_.Alt -and $Focus -cne 'box')) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    Invoke-Focused
  } elseif ($_.KeyCode -eq [System.Windows.Forms.Keys]::Escape) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    $form.Close()
  } elseif ($_.KeyCode -eq [System.Windows.Forms.Keys]::F4 -and -not $_.Alt) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    Invoke-Browse
  }
})

# When first shown the window comes to the front with the focus in the box.
$form.Add_Shown({
  $form.Activate()
  Set-FocusPart 'box'
})

Show-TBForm $form

# The answer: the box content on one line (a pasted line break cannot split it), as UTF-8.
if ($Confirmed) { Write-AnswerLine ($Answer -replace '[\r\n]', '') }
exit 0
