# The progress window. The installer rewrites the status file named by TAVORO_STATUS (a head line, a line
# feed, a body); this window polls it and, on the final record, turns into a result page the player closes.
# It writes nothing on standard output.

# Window state.
$Mode = 'P'
$Pct = 0
$Title = '설치를 준비하고 있습니다'
$Msg = ''
$Hot = $false
$LastRead = $null
$ResultView = $null
$PressOnBar = $false

# Status parsing: "P|percent|title" with the detail as body, "D" with the summary, "F" with the failure.
function Read-StatusFile {
  try {
    return [System.IO.File]::ReadAllText($env:TAVORO_STATUS, [System.Text.Encoding]::UTF8)
  } catch {
    return $null
  }
}
function Set-Status([string]$content) {
  $nl = $content.IndexOf("`n")
  $head = $content.Trim()
  $body = ''
  if ($nl -ge 0) {
    $head = $content.Substring(0, $nl).Trim()
    $body = $content.Substring($nl + 1)
  }
  if ($head.StartsWith('P|', [System.StringComparison]::Ordinal)) {
    $fields = $head.Split([char[]]'|', 3)
    $n = 0
    $invariant = [System.Globalization.CultureInfo]::InvariantCulture
    if (-not [int]::TryParse($fields[1], [System.Globalization.NumberStyles]::Integer, $invariant, [ref]$n)) { $n = 0 }
    if ($n -ge 0 -and $n -le 100) { $script:Pct = $n }
    if ($fields.Length -ge 3) { $script:Title = $fields[2] }
    $script:Mode = 'P'
    $script:Msg = $body
  } elseif ($head -ceq 'D') {
    $script:Mode = 'D'
    $script:Pct = 100
    $script:Title = '설치가 끝났습니다'
    $script:Msg = $body
  } elseif ($head -ceq 'F') {
    $script:Mode = 'F'
    $script:Title = '설치에 실패했습니다'
    $script:Msg = $body
  }
}

# Layout.
$W = S 580
$HeadH = S 112
$H0 = S 320
$BtnH = S 46
$F_title = New-UiFont 13.5 $true
$F_msg = New-UiFont 10
$F_pct = New-UiFont 10 $true
$F_btn = New-UiFont 11 $true
$F_place = New-UiFont 11.5 $true
# The result text's box: below the title, as wide as the page less its margins, down to a gap above the close
# button; the same for sizing the page and for drawing it.
$TextX = S 32
$TextW = $W - (S 64)
$ResultTop = $HeadH + (S 72)
$RestGap = S 28

# On the success page the summary's first paragraph (where the mods went) gets a box of its own.
function Split-Place {
  $cut = $Msg.IndexOf("`n`n")
  if ($Mode -ne 'D' -or $cut -lt 0) { return @('', $Msg) }
  return @($Msg.Substring(0, $cut), $Msg.Substring($cut + 2))
}
function Get-PlaceBoxHeight([string]$place) {
  if ($place -eq '') { return 0 }
  return (Measure-WrapHeight $place $F_place ($TextW - (S 32))) + (S 26)
}
# The result text's full height: the place box and a gap when there is one, then the rest.
function Get-ResultContentH {
  $parts = Split-Place
  $placeH = Get-PlaceBoxHeight $parts[0]
  $h = Measure-WrapHeight $parts[1] $F_msg $TextW
  if ($placeH -ne 0) { $h += $placeH + (S 16) }
  return $h
}
# Long texts make the result page taller; the text never gets smaller.
function Get-FittedHeight {
  if ($Mode -eq 'P') { return $H0 }
  return [math]::Max($H0, $ResultTop + (Get-ResultContentH) + $RestGap + $BtnH + (S 26))
}
function Get-CloseRect([int]$H) {
  return New-Box ($W - (S 28) - (S 128)) ($H - (S 26) - $BtnH) (S 128) $BtnH
}
# The result text's scrolling view on a page of height H, made again (keeping its offset) when the height changed.
function Get-ResultView([int]$H) {
  $boxH = (Get-CloseRect $H).Y - $RestGap - $ResultTop
  if ($null -eq $script:ResultView -or $script:ResultView.H -ne $boxH) {
    $offset = 0
    if ($null -ne $script:ResultView) { $offset = $script:ResultView.Offset }
    $script:ResultView = New-ScrollView $TextX $ResultTop $TextW $boxH (Get-ResultContentH)
    Set-ScrollOffset $script:ResultView $offset
  }
  return $script:ResultView
}

# Painting.
function Draw-Progress($g, [int]$H) {
  Set-PaintQuality $g
  $g.Clear($C_bg)
  $sub = '필수 모드와 설정을 설치하고 있습니다'
  $subColor = $C_sub
  if ($Mode -eq 'D') {
    $sub = '모든 준비가 끝났습니다'
    $subColor = $C_green
  } elseif ($Mode -eq 'F') {
    $sub = '설치를 마치지 못했습니다'
    $subColor = $C_red
  }
  Draw-Header $g $W $HeadH '타보로 설치' $sub $subColor

  $x = S 32
  $y = $HeadH + (S 26)
  $titleX = $x
  $titleColor = $C_text
  if ($Mode -ne 'P') {
    $size = S 30
    $cy = $y + (S 2)
    $titleColor = $C_red
    if ($Mode -eq 'D') { $titleColor = $C_green }
    Fill-Circle $g $titleColor $x $cy $size
    if ($Mode -eq 'D') {
      $pen = New-Object System.Drawing.Pen($C_onAccent, [single](S 3.2))
      $pen.StartCap = [System.Drawing.Drawing2D.LineCap]::Round
      $pen.EndCap = [System.Drawing.Drawing2D.LineCap]::Round
      $pen.LineJoin = [System.Drawing.Drawing2D.LineJoin]::Round
      $points = [System.Drawing.PointF[]]@(
        (New-Object System.Drawing.PointF([single]($x + $size * 0.27), [single]($cy + $size * 0.52))),
        (New-Object System.Drawing.PointF([single]($x + $size * 0.44), [single]($cy + $size * 0.69))),
        (New-Object System.Drawing.PointF([single]($x + $size * 0.74), [single]($cy + $size * 0.34))))
      $g.DrawLines($pen, $points)
      $pen.Dispose()
    } else {
      Draw-Line $g '!' $F_title $C_onAccent $x $cy $size $size 'center'
    }
    $titleX = $x + $size + (S 12)
  }
  Draw-Line $g $Title $F_title $titleColor $titleX $y ($W - (S 32) - $titleX) (S 34)

  $top = $y + (S 46)
  $msgColor = $C_sub
  if ($Mode -eq 'D') { $msgColor = $C_text }
  if ($Mode -eq 'P') {
    Draw-Line $g $Msg $F_msg $msgColor $x $top ($W - 2 * $x) (S 24)
    $barW = $W - 2 * $x - (S 64)
    $barH = S 12
    $barY = $H - (S 64)
    Fill-Round $g $C_card $x $barY $barW $barH ($barH / 2)
    # In high contrast the track is the window's colour, so it has a frame to show how far the fill has to go.
    if ($script:HighContrast) { Stroke-Round $g $C_text (S 1) $x $barY $barW $barH ($barH / 2) }
    $fillW = $barW * $Pct / 100
    # Narrower than the bar is high, the rounded ends would not fit.
    if ($fillW -gt $barH) { Fill-Round $g $C_green $x $barY $fillW $barH ($barH / 2) }
    Draw-Line $g ('' + $Pct + '%') $F_pct $C_text ($x + $barW + (S 8)) ($barY - (S 8)) (S 56) ($barH + (S 16)) 'right'
    return
  }

  # The result text scrolls in its box; the header, the title and the close button stay where they are.
  $parts = Split-Place
  $placeH = Get-PlaceBoxHeight $parts[0]
  Draw-ScrollView $g (Get-ResultView $H) $C_bg {
    param($pg, $contentTop)
    $restTop = $contentTop
    if ($placeH -ne 0) {
      $placeColor = $C_green
      $placeText = $C_text
      if ($parts[0].Contains('설치하지 않았습니다')) {
        $placeColor = $C_yellow
        $placeText = $C_yellow
      }
      Fill-Round $pg $C_card 0 $contentTop $TextW $placeH (S 10)
      Stroke-Round $pg $placeColor (S 2) 0 $contentTop $TextW $placeH (S 10)
      Draw-Wrap $pg $parts[0] $F_place $placeText (S 16) ($contentTop + (S 13)) ($TextW - (S 32)) ($placeH - (S 13))
      $restTop = $contentTop + $placeH + (S 16)
    }
    Draw-Wrap $pg $parts[1] $F_msg $msgColor 0 $restTop $TextW ((Measure-WrapHeight $parts[1] $F_msg $TextW) + (S 4))
  }
  $kind = 'normal'
  if ($Mode -eq 'D') { $kind = 'primary' }
  # The close button is the only part the keyboard can be on, so it always carries the focus mark.
  Draw-Button $g (Get-CloseRect $H) '닫기' $kind $Hot $F_btn $script:WindowActive
}

# Preview: one reading of the status file, drawn at its fitted height, at most the fixed screen height (the text
# then scrolled to its top).
if ($env:TAVORO_PREVIEW) {
  $content = Read-StatusFile
  if ($null -ne $content) { Set-Status $content }
  $PreviewH = [math]::Min((Get-FittedHeight), (Get-FixedScreenH))
  Save-Preview $W $PreviewH {
    param($g)
    Draw-Progress $g $PreviewH
  }
}

$form = New-TBForm '타보로 설치' $W $H0
$form.Add_Paint({
  Draw-Progress $_.Graphics $form.ClientSize.Height
  Update-Access
})

# What a screen reader is told, rebuilt on every paint: the window's name and description follow the status; on
# the result page the text and the close button, which holds the focus, are parts of their own (the first paint
# of the page announces the button, and with it the result).
function Update-Access([bool]$always = $false) {
  Set-FormSpeech $form $Title $Msg
  Start-AccessibleParts $form
  if ($Mode -ne 'P') {
    $view = Get-ResultView $form.ClientSize.Height
    [void](Add-AccessiblePart $form $Title $Msg 'StaticText' (New-Box $view.X $view.Y $view.W $view.H))
    [void](Add-AccessiblePart $form '닫기' $Title 'PushButton' (Get-CloseRect $form.ClientSize.Height) -focused $true)
  }
  Complete-AccessibleParts $form $always
}

# Polling: every 150 ms, applied only when the content changed; the final record stops it.
$timer = New-Object System.Windows.Forms.Timer
$timer.Interval = 150
function Update-FromStatus {
  $content = Read-StatusFile
  if ($null -eq $content -or $content -ceq $script:LastRead) { return }
  $script:LastRead = $content
  Set-Status $content
  if ($Mode -ne 'P') {
    $timer.Stop()
    Set-ResultSize
    $form.Activate()
    $form.Invalidate()
    $form.Update()
    # The installer counts the result as seen only with this mark (and exit code 0).
    if ($env:TAVORO_SHOWN) {
      try { [System.IO.File]::WriteAllText($env:TAVORO_SHOWN, '2') } catch { $null }
    }
    return
  }
  $form.Invalidate()
}

# The result page grows with its text but never past the work area of the screen it is on (or the fixed screen
# height), so the close button stays in reach and the text scrolls; it is moved up as far as it must to fit.
function Set-ResultSize {
  $area = [System.Windows.Forms.Screen]::FromControl($form).WorkingArea
  $frame = $form.Height - $form.ClientSize.Height
  $h = [math]::Min((Get-FittedHeight), $area.Height - $frame)
  $fixedH = Get-FixedScreenH
  if ($fixedH -gt 0) { $h = [math]::Min($h, $fixedH - $frame) }
  if ($h -ne $form.ClientSize.Height) { $form.ClientSize = New-Object System.Drawing.Size($W, $h) }
  if ($form.Bottom -gt $area.Bottom) { $form.Top = [math]::Max($area.Top, $area.Bottom - $form.Height) }
}
$timer.Add_Tick({ Update-FromStatus })

# Interaction: the close button, the scrolling and their keys exist only on the result page; during progress
# only the title bar's close box ends the window.
function Set-Hot([bool]$hot, [bool]$barHot) {
  if ($hot -eq $script:Hot -and ($null -eq $ResultView -or $barHot -eq $ResultView.Hot)) { return }
  $script:Hot = $hot
  if ($null -ne $ResultView) { $ResultView.Hot = $barHot }
  $form.Cursor = [System.Windows.Forms.Cursors]::Default
  if ($hot) { $form.Cursor = [System.Windows.Forms.Cursors]::Hand }
  $form.Invalidate()
}
function Update-Pointer($p) {
  if ($Mode -eq 'P') {
    Set-Hot $false $false
    return
  }
  $view = Get-ResultView $form.ClientSize.Height
  Set-Hot ((Get-CloseRect $form.ClientSize.Height).Contains($p)) (Test-ScrollBarAt $view $p)
}
$form.Add_MouseMove({
  if ($null -ne $ResultView -and $ResultView.Dragging) {
    Move-ScrollDrag $ResultView $_.Y
    $form.Invalidate()
    return
  }
  Update-Pointer $_.Location
})
$form.Add_MouseLeave({
  if ($null -ne $ResultView -and $ResultView.Dragging) { return }
  Set-Hot $false $false
})
# A press on the scroll bar grabs the thumb; the click that ends it, wherever the button comes up, closes nothing.
$form.Add_MouseDown({
  $script:PressOnBar = $false
  if ($Mode -eq 'P' -or $_.Button -ne [System.Windows.Forms.MouseButtons]::Left) { return }
  if (Start-ScrollDrag (Get-ResultView $form.ClientSize.Height) $_.Location) {
    $script:PressOnBar = $true
    $form.Capture = $true
    $form.Invalidate()
  }
})
function Stop-Drag {
  if ($null -eq $ResultView -or -not $ResultView.Dragging) { return }
  $ResultView.Dragging = $false
  $form.Capture = $false
  Update-Pointer ($form.PointToClient([System.Windows.Forms.Control]::MousePosition))
  $form.Invalidate()
}
$form.Add_MouseUp({ Stop-Drag })
$form.Add_MouseCaptureChanged({
  if (-not $form.Capture) { Stop-Drag }
})
$form.Add_MouseClick({
  if ($PressOnBar) { return }
  if ($Mode -ne 'P' -and $_.Button -eq [System.Windows.Forms.MouseButtons]::Left -and (Get-CloseRect $form.ClientSize.Height).Contains($_.Location)) {
    $form.Close()
  }
})
$form.Add_MouseWheel({
  if ($Mode -eq 'P') { return }
  Invoke-ScrollWheel (Get-ResultView $form.ClientSize.Height) $_.Delta
  $form.Invalidate()
})
# The arrow keys and Tab are claimed as input so that focus navigation cannot take them: the close button keeps
# the focus, and the arrows scroll.
$form.Add_PreviewKeyDown({
  $claimed = @([System.Windows.Forms.Keys]::Up, [System.Windows.Forms.Keys]::Down, [System.Windows.Forms.Keys]::Tab)
  if ($claimed -contains $_.KeyCode) { $_.IsInputKey = $true }
})
$form.Add_KeyDown({
  if ($Mode -eq 'P') { return }
  $closing = @([System.Windows.Forms.Keys]::Enter, [System.Windows.Forms.Keys]::Escape, [System.Windows.Forms.Keys]::Space)
  # With Alt held they are the window menu's (Alt+Space), not the close button's.
  if (-not $_.Alt -and $closing -contains $_.KeyCode) {
    $form.Close()
    return
  }
  if (Invoke-ScrollKey (Get-ResultView $form.ClientSize.Height) $_.KeyCode) {
    $_.Handled = $true
    $form.Invalidate()
  }
})
# Back in front after Alt+Tab, the reader hears again where the focus is.
$form.Add_Activated({ Update-Access $true })
$form.Add_Shown({
  $form.Activate()
  Update-FromStatus
  $timer.Start()
})

Show-TBForm $form
$timer.Dispose()
exit 0
