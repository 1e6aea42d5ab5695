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
# The gap between the result text and the close button, the same for sizing the page and for drawing it.
$RestGap = S 28

# On the success page the summary's first paragraph (where the mods went) gets a box of its own.
function Split-Place {
  $cut = $Msg.IndexOf("`n`n")
  if ($Mode -ne 'D' -or $cut -lt 0) { return @('', $Msg) }
  return @($Msg.Substring(0, $cut), $Msg.Substring($cut + 2))
}
function Get-PlaceBoxHeight([string]$place) {
  if ($place -eq '') { return 0 }
  return (Measure-WrapHeight $place $F_place ($W - (S 64) - (S 32))) + (S 26)
}
# Long texts make the result page taller; the text never gets smaller.
function Get-FittedHeight {
  if ($Mode -eq 'P') { return $H0 }
  $parts = Split-Place
  $placeH = Get-PlaceBoxHeight $parts[0]
  $h = $HeadH + (S 72) + $placeH
  if ($placeH -ne 0) { $h += S 16 }
  $h += (Measure-WrapHeight $parts[1] $F_msg ($W - (S 64))) + $RestGap + $BtnH + (S 26)
  return [math]::Max($H0, $h)
}
function Get-CloseRect([int]$H) {
  return New-Box ($W - (S 28) - (S 128)) ($H - (S 26) - $BtnH) (S 128) $BtnH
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
      $pen = New-Object System.Drawing.Pen($C_head, [single](S 3.2))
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
      Draw-Line $g '!' $F_title $C_head $x $cy $size $size 'center'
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
    $fillW = $barW * $Pct / 100
    # Narrower than the bar is high, the rounded ends would not fit.
    if ($fillW -gt $barH) { Fill-Round $g $C_green $x $barY $fillW $barH ($barH / 2) }
    Draw-Line $g ('' + $Pct + '%') $F_pct $C_text ($x + $barW + (S 8)) ($barY - (S 8)) (S 56) ($barH + (S 16)) 'right'
    return
  }

  $parts = Split-Place
  $placeH = Get-PlaceBoxHeight $parts[0]
  $restTop = $top
  if ($placeH -ne 0) {
    $placeColor = $C_green
    $placeText = $C_text
    if ($parts[0].Contains('설치하지 않았습니다')) {
      $placeColor = $C_yellow
      $placeText = $C_yellow
    }
    Fill-Round $g $C_card $x $top ($W - 2 * $x) $placeH (S 10)
    Stroke-Round $g $placeColor (S 2) $x $top ($W - 2 * $x) $placeH (S 10)
    Draw-Wrap $g $parts[0] $F_place $placeText ($x + (S 16)) ($top + (S 13)) ($W - (S 64) - (S 32)) ($placeH - (S 13))
    $restTop = $top + $placeH + (S 16)
  }
  $btn = Get-CloseRect $H
  Draw-Wrap $g $parts[1] $F_msg $msgColor $x $restTop ($W - 2 * $x) ($btn.Y - $RestGap - $restTop)
  $kind = 'normal'
  if ($Mode -eq 'D') { $kind = 'primary' }
  Draw-Button $g $btn '닫기' $kind $Hot $F_btn
}

# Preview: one reading of the status file, drawn at its fitted height.
if ($env:TAVORO_PREVIEW) {
  $content = Read-StatusFile
  if ($null -ne $content) { Set-Status $content }
  $PreviewH = Get-FittedHeight
  Save-Preview $W $PreviewH {
    param($g)
    Draw-Progress $g $PreviewH
  }
}

$form = New-TBForm '타보로 설치' $W $H0
$form.Add_Paint({ Draw-Progress $_.Graphics $form.ClientSize.Height })

# Polling: every 150 ms, applied only when the content changed; the final record stops it.
$timer = New-Object System.Windows.Forms.Timer
$timer.Interval = 150
function Update-FromStatus {
  $content = Read-StatusFile
  if ($null -eq $content -or $content -ceq $script:LastRead) { return }
  $script:LastRead = $content
  Set-Status $content
  $form.AccessibleName = $Title
  $form.AccessibleDescription = $Msg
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

# The result page grows with its text but never past the work area of the screen it is on, so the close button
# stays in reach; it is moved up as far as it must to fit.
function Set-ResultSize {
  $area = [System.Windows.Forms.Screen]::FromControl($form).WorkingArea
  $frame = $form.Height - $form.ClientSize.Height
  $h = [math]::Min((Get-FittedHeight), $area.Height - $frame)
  if ($h -ne $form.ClientSize.Height) { $form.ClientSize = New-Object System.Drawing.Size($W, $h) }
  if ($form.Bottom -gt $area.Bottom) { $form.Top = [math]::Max($area.Top, $area.Bottom - $form.Height) }
}
$timer.Add_Tick({ Update-FromStatus })

# Interaction: the close button and its keys exist only on the result page; during progress only the title
# bar's close box ends the window.
function Set-Hot([bool]$hot) {
  if ($hot -eq $script:Hot) { return }
  $script:Hot = $hot
  $form.Cursor = [System.Windows.Forms.Cursors]::Default
  if ($hot) { $form.Cursor = [System.Windows.Forms.Cursors]::Hand }
  $form.Invalidate()
}
$form.Add_MouseMove({
  Set-Hot (($Mode -ne 'P') -and (Get-CloseRect $form.ClientSize.Height).Contains($_.Location))
})
$form.Add_MouseLeave({ Set-Hot $false })
$form.Add_MouseClick({
  if ($Mode -ne 'P' -and $_.Button -eq [System.Windows.Forms.MouseButtons]::Left -and (Get-CloseRect $form.ClientSize.Height).Contains($_.Location)) {
    $form.Close()
  }
})
$form.Add_KeyDown({
  $keys = @([System.Windows.Forms.Keys]::Enter, [System.Windows.Forms.Keys]::Escape, [System.Windows.Forms.Keys]::Space)
  if ($Mode -ne 'P' -and $keys -contains $_.KeyCode) { $form.Close() }
})
$form.Add_Shown({
  $form.Activate()
  Update-FromStatus
  $timer.Start()
})

Show-TBForm $form
$timer.Dispose()
exit 0
