# The block every window script starts with: interop, scaling, palette, fonts, drawing primitives, scrolling
# regions, the header band, the dark title bar, the window frame with its window-shown flag, preview rendering
# and the answer line. access.ps1 follows it, then the window's own script; $TBTypes comes before it.
# Sizes are design pixels at 96 DPI and always go through S.

# Until its window is on screen a script stops at the first error (PowerShell then exits with status 1 and the
# error on standard error), so a window that never appeared gives the installer a failure, never an answer. The
# failures that are allowed, below, are caught where they happen.
$ErrorActionPreference = 'Stop'

# PowerShell's own error output in UTF-8, before anything can fail: the installer logs it as UTF-8, and on a
# Korean Windows it would otherwise come in the OEM code page.
try { [Console]::OutputEncoding = New-Object System.Text.UTF8Encoding($false) } catch { $null }

# Assemblies, then the program's own types, compiled once: the two native calls and the accessible form
# ($TBTypes, the text of window_types.cs, which the installer puts before this block). The form needs the
# Accessibility assembly; a compiler warning, which Add-Type would otherwise take for a failure, costs nothing
# and is not shown. Should the whole compile fail, the native calls are compiled alone and the windows are plain
# forms. A Windows without any of it still gets a plain window, so failures are ignored.
try {
  Add-Type -AssemblyName System.Windows.Forms
  Add-Type -AssemblyName System.Drawing
} catch { $null }
$script:HasAccessibleForm = $false
try {
  Add-Type -TypeDefinition $TBTypes -ReferencedAssemblies @('System.Windows.Forms', 'System.Drawing', 'Accessibility') -IgnoreWarnings -WarningAction SilentlyContinue
  $script:HasAccessibleForm = $true
} catch {
  try {
    Add-Type -Namespace TB -Name Native -MemberDefinition @'
[DllImport("user32.dll")] public static extern bool SetProcessDPIAware();
[DllImport("dwmapi.dll")] public static extern int DwmSetWindowAttribute(IntPtr hwnd, int attr, ref int value, int size);
'@
  } catch { $null }
}
try {
  if (-not $env:TAVORO_PREVIEW) { [void][TB.Native]::SetProcessDPIAware() }
} catch { $null }
try { [System.Windows.Forms.Application]::EnableVisualStyles() } catch { $null }

# Scale: the desktop's DPI, unless TAVORO_SCALE names one (previews render at a fixed scale).
$script:K = 1.0
try {
  $dpiProbe = [System.Drawing.Graphics]::FromHwnd([IntPtr]::Zero)
  $script:K = $dpiProbe.DpiX / 96.0
  $dpiProbe.Dispose()
} catch { $script:K = 1.0 }
if ($env:TAVORO_SCALE) {
  $scaleValue = 0.0
  $invariant = [System.Globalization.CultureInfo]::InvariantCulture
  if ([double]::TryParse($env:TAVORO_SCALE, [System.Globalization.NumberStyles]::Float, $invariant, [ref]$scaleValue) -and $scaleValue -gt 0) {
    $script:K = $scaleValue
  }
}

# Every conversion to an integer rounds to the nearest, halves to even (never truncates).
function RoundI([double]$v) {
  return [int][math]::Round($v, [MidpointRounding]::ToEven)
}
function S([double]$v) {
  return RoundI ($v * $script:K)
}

# Palette. Every text colour keeps at least 4.5:1 against the backgrounds it is drawn on, the greyed texts of
# rows that can't be installed (dim, dimSub) as well.
function Rgb([string]$hex) {
  return [System.Drawing.ColorTranslator]::FromHtml($hex)
}
$C_bg = Rgb '#1f160e'
$C_head = Rgb '#2a1d12'
$C_card = Rgb '#2c2117'
$C_cardHover = Rgb '#36291c'
$C_cardSel = Rgb '#263419'
$C_line = Rgb '#3d2f21'
$C_green = Rgb '#6cc04a'
$C_greenHi = Rgb '#84d562'
$C_greenDeep = Rgb '#4f8f35'
$C_yellow = Rgb '#ffde56'
$C_text = Rgb '#f5ecdc'
$C_sub = Rgb '#b8a992'
$C_dim = Rgb '#afa18b'
$C_dimSub = Rgb '#a89a85'
$C_btn = Rgb '#3a2e22'
$C_btnHi = Rgb '#4a3b2c'
$C_red = Rgb '#ef7a62'
$C_badge = Rgb '#3a5a2a'
$C_badgeText = Rgb '#d6f2c6'
$C_badgeOff = Rgb '#352b21'
# Colours with one use each, so that high contrast can tell them apart: text on the green and yellow fills, the
# text of the normal buttons, the scroll bar, the focus mark and the veil behind the guide.
$C_onAccent = $C_head
$C_btnText = $C_text
$C_track = $C_head
$C_thumb = $C_btnHi
$C_thumbHot = $C_dim
$C_focus = $C_text
$C_veil = Rgb '#0c0805'

# High contrast: every text, background, frame and badge takes the colours the player chose for the system, in
# their pairs (highlight text on highlight, button text on button face, window text and grey text on window).
$script:HighContrast = $false
try { $script:HighContrast = [bool][System.Windows.Forms.SystemInformation]::HighContrast } catch { $script:HighContrast = $false }
if ($script:HighContrast) {
  $C_bg = [System.Drawing.SystemColors]::Window
  $C_head = $C_bg
  $C_card = $C_bg
  $C_cardHover = $C_bg
  $C_cardSel = $C_bg
  $C_veil = $C_bg
  $C_text = [System.Drawing.SystemColors]::WindowText
  $C_sub = $C_text
  $C_red = $C_text
  $C_line = $C_text
  $C_thumb = $C_text
  $C_focus = $C_text
  $C_dim = [System.Drawing.SystemColors]::GrayText
  $C_dimSub = $C_dim
  $C_track = $C_dim
  $C_green = [System.Drawing.SystemColors]::Highlight
  $C_greenHi = $C_green
  $C_greenDeep = $C_green
  $C_badge = $C_green
  $C_thumbHot = $C_green
  $C_badgeText = [System.Drawing.SystemColors]::HighlightText
  $C_onAccent = $C_badgeText
  $C_yellow = [System.Drawing.SystemColors]::HotTrack
  $C_btn = [System.Drawing.SystemColors]::ButtonFace
  $C_btnHi = $C_btn
  $C_badgeOff = $C_btn
  $C_btnText = [System.Drawing.SystemColors]::ButtonText
}

# Fonts: points turned into pixels at the scale, so text grows with S like everything else.
$script:FontFace = 'Malgun Gothic'
function New-UiFont([double]$pt, [bool]$bold = $false) {
  $style = [System.Drawing.FontStyle]::Regular
  if ($bold) { $style = [System.Drawing.FontStyle]::Bold }
  return New-Object System.Drawing.Font($script:FontFace, [single]($pt * $script:K * 96 / 72), $style, [System.Drawing.GraphicsUnit]::Pixel)
}
$F_headTitle = New-UiFont 19 $true
$F_headSub = New-UiFont 10.5

# Every painting surface: smooth curves, and pixel centres at half offsets so that 1 and 2 px lines and boxes on
# whole pixels come out crisp instead of smeared over two rows.
function Set-PaintQuality($g) {
  $g.SmoothingMode = [System.Drawing.Drawing2D.SmoothingMode]::AntiAlias
  $g.PixelOffsetMode = [System.Drawing.Drawing2D.PixelOffsetMode]::Half
}

# Rounded rectangles: four 90-degree arcs; the diameter never exceeds the height.
function New-RoundPath([double]$x, [double]$y, [double]$w, [double]$h, [double]$r) {
  $p = New-Object System.Drawing.Drawing2D.GraphicsPath
  $d = [math]::Min(2 * $r, $h)
  if ($d -le 0) {
    $p.AddRectangle((New-Object System.Drawing.RectangleF([single]$x, [single]$y, [single]$w, [single]$h)))
    return $p
  }
  $p.AddArc([single]$x, [single]$y, [single]$d, [single]$d, [single]180, [single]90)
  $p.AddArc([single]($x + $w - $d), [single]$y, [single]$d, [single]$d, [single]270, [single]90)
  $p.AddArc([single]($x + $w - $d), [single]($y + $h - $d), [single]$d, [single]$d, [single]0, [single]90)
  $p.AddArc([single]$x, [single]($y + $h - $d), [single]$d, [single]$d, [single]90, [single]90)
  $p.CloseFigure()
  return $p
}
function Fill-Round($g, $color, [double]$x, [double]$y, [double]$w, [double]$h, [double]$r) {
  $path = New-RoundPath $x $y $w $h $r
  $brush = New-Object System.Drawing.SolidBrush($color)
  $g.FillPath($brush, $path)
  $brush.Dispose()
  $path.Dispose()
}
# The pen is centred on the path, so the path is inset by half the pen to keep the stroke inside the box.
function Stroke-Round($g, $color, [double]$pw, [double]$x, [double]$y, [double]$w, [double]$h, [double]$r) {
  $path = New-RoundPath ($x + $pw / 2) ($y + $pw / 2) ($w - $pw) ($h - $pw) $r
  $pen = New-Object System.Drawing.Pen($color, [single]$pw)
  $g.DrawPath($pen, $path)
  $pen.Dispose()
  $path.Dispose()
}
function Fill-Box($g, $color, [double]$x, [double]$y, [double]$w, [double]$h) {
  $brush = New-Object System.Drawing.SolidBrush($color)
  $g.FillRectangle($brush, [single]$x, [single]$y, [single]$w, [single]$h)
  $brush.Dispose()
}
function Fill-Circle($g, $color, [double]$x, [double]$y, [double]$size) {
  $brush = New-Object System.Drawing.SolidBrush($color)
  $g.FillEllipse($brush, [single]$x, [single]$y, [single]$size, [single]$size)
  $brush.Dispose()
}

# Text through the GDI renderer, which draws Hangul more crisply than GDI+ at small sizes.
$TF_Line = [System.Windows.Forms.TextFormatFlags]'NoPrefix, EndEllipsis, SingleLine, VerticalCenter, NoPadding'
$TF_Wrap = [System.Windows.Forms.TextFormatFlags]'NoPrefix, WordBreak, NoPadding'
function New-Box([double]$x, [double]$y, [double]$w, [double]$h) {
  return New-Object System.Drawing.Rectangle((RoundI $x), (RoundI $y), (RoundI $w), (RoundI $h))
}
function Draw-Line($g, [string]$text, $font, $color, [double]$x, [double]$y, [double]$w, [double]$h, [string]$align = 'left') {
  $flags = $TF_Line
  if ($align -eq 'center') { $flags = $flags -bor [System.Windows.Forms.TextFormatFlags]::HorizontalCenter }
  if ($align -eq 'right') { $flags = $flags -bor [System.Windows.Forms.TextFormatFlags]::Right }
  [System.Windows.Forms.TextRenderer]::DrawText($g, $text, $font, (New-Box $x $y $w $h), $color, $flags)
}
function Draw-Wrap($g, [string]$text, $font, $color, [double]$x, [double]$y, [double]$w, [double]$h) {
  [System.Windows.Forms.TextRenderer]::DrawText($g, $text, $font, (New-Box $x $y $w $h), $color, $TF_Wrap)
}
# The height limit is far beyond any text: long texts scroll, so they are measured whole.
function Measure-WrapHeight([string]$text, $font, [double]$w) {
  $limit = New-Object System.Drawing.Size((RoundI $w), 1000000)
  return [System.Windows.Forms.TextRenderer]::MeasureText($text, $font, $limit, $TF_Wrap).Height
}
function Measure-LineWidth([string]$text, $font) {
  $limit = New-Object System.Drawing.Size(4000, 400)
  return [System.Windows.Forms.TextRenderer]::MeasureText($text, $font, $limit, $TF_Line).Width
}

# The keyboard's place among the drawn parts: a ring around a button, inside a card.
function Draw-FocusMark($g, [double]$x, [double]$y, [double]$w, [double]$h, [double]$r) {
  Stroke-Round $g $C_focus (S 2) $x $y $w $h $r
}

# Buttons: kind "primary", "normal" or "notice"; hot while the pointer is over them, ringed while focused. In
# high contrast every button has a frame, since its face may be the colour of the window.
function Draw-Button($g, $rect, [string]$text, [string]$kind, [bool]$hot, $font, [bool]$focused = $false) {
  $fill = $C_btn
  $fg = $C_btnText
  if ($hot) { $fill = $C_btnHi }
  if ($kind -eq 'primary') {
    $fill = $C_green
    if ($hot) { $fill = $C_greenHi }
    $fg = $C_onAccent
  }
  if ($kind -eq 'notice') { $fg = $C_yellow }
  Fill-Round $g $fill $rect.X $rect.Y $rect.Width $rect.Height (S 10)
  if ($script:HighContrast) { Stroke-Round $g $C_btnText (S 1) $rect.X $rect.Y $rect.Width $rect.Height (S 10) }
  Draw-Line $g $text $font $fg $rect.X $rect.Y $rect.Width $rect.Height 'center'
  if ($focused) { Draw-FocusMark $g ($rect.X - (S 4)) ($rect.Y - (S 4)) ($rect.Width + (S 8)) ($rect.Height + (S 8)) (S 13) }
}

# A picture copied pixel for pixel to (x, y).
function Copy-Picture($g, $bmp, [int]$x, [int]$y) {
  $state = $g.Save()
  $g.InterpolationMode = [System.Drawing.Drawing2D.InterpolationMode]::NearestNeighbor
  $dest = New-Object System.Drawing.Rectangle($x, $y, $bmp.Width, $bmp.Height)
  $g.DrawImage($bmp, $dest, 0, 0, $bmp.Width, $bmp.Height, [System.Drawing.GraphicsUnit]::Pixel)
  $g.Restore($state)
}

# Scroll bars, drawn: a thin track and a thumb as tall as the visible share of the content (at least S(40)),
# placed along the track by the offset. The chooser's list and the scrolling regions below share these.
$ScrollTrackW = S 4
function Get-ScrollThumbH([double]$viewH, [double]$contentH) {
  return RoundI ([math]::Max((S 40), $viewH * $viewH / [math]::Max(1, $contentH)))
}
function Get-ScrollThumbY([double]$top, [double]$viewH, [double]$contentH, [double]$offset) {
  $maxOffset = [math]::Max(1, $contentH - $viewH)
  return $top + (RoundI (($viewH - (Get-ScrollThumbH $viewH $contentH)) * $offset / $maxOffset))
}
# The offset that puts the thumb's grab point (pixels below its top) under the pointer; the caller clamps it.
function Get-ScrollDragOffset([double]$pointerY, [double]$grab, [double]$top, [double]$viewH, [double]$contentH) {
  $span = [math]::Max(1, $viewH - (Get-ScrollThumbH $viewH $contentH))
  return ($pointerY - $grab - $top) * [math]::Max(0, $contentH - $viewH) / $span
}

# A scrolling region: content taller than its box is painted into a picture of the box's size at the offset,
# and the scroll bar stands in the margin S(12) right of the box, so the text is as wide whether it scrolls or
# not. The view is a hashtable, changed in place by the functions below; sizing, drawing, hit testing and the
# keys all go through it, so what is drawn and what is measured agree.
function New-ScrollView([double]$x, [double]$y, [double]$w, [double]$h, [double]$contentH) {
  return @{ X = (RoundI $x); Y = (RoundI $y); W = (RoundI $w); H = (RoundI $h); ContentH = (RoundI $contentH); Offset = 0; Dragging = $false; Grab = 0.0; Hot = $false }
}
function Get-ScrollMax($view) {
  return [math]::Max(0, $view.ContentH - $view.H)
}
function Set-ScrollOffset($view, [double]$offset) {
  $view.Offset = RoundI ([math]::Min([math]::Max($offset, 0), (Get-ScrollMax $view)))
}
function Get-ScrollTrackRect($view) {
  return New-Box ($view.X + $view.W + (S 12)) $view.Y $ScrollTrackW $view.H
}
# The bar reacts over a wider strip than the track: S(8) on each side.
function Test-ScrollBarAt($view, $p) {
  if ((Get-ScrollMax $view) -le 0) { return $false }
  $track = Get-ScrollTrackRect $view
  return (New-Box ($track.X - (S 8)) $track.Y ($track.Width + (S 16)) $track.Height).Contains($p)
}
function Draw-ScrollView($g, $view, $background, [scriptblock]$paint) {
  if ($view.W -le 0 -or $view.H -le 0) { return }
  $picture = New-Object System.Drawing.Bitmap($view.W, $view.H, [System.Drawing.Imaging.PixelFormat]::Format24bppRgb)
  $pictureG = [System.Drawing.Graphics]::FromImage($picture)
  Set-PaintQuality $pictureG
  $pictureG.Clear($background)
  # The content is painted in the box's coordinates, starting at this height (zero or above the box).
  & $paint $pictureG (-$view.Offset)
  $pictureG.Dispose()
  Copy-Picture $g $picture $view.X $view.Y
  $picture.Dispose()
  if ((Get-ScrollMax $view) -le 0) { return }
  $track = Get-ScrollTrackRect $view
  Fill-Round $g $C_track $track.X $track.Y $track.Width $track.Height ($ScrollTrackW / 2)
  $thumbColor = $C_thumb
  if ($view.Dragging -or $view.Hot) { $thumbColor = $C_thumbHot }
  $thumbY = Get-ScrollThumbY $view.Y $view.H $view.ContentH $view.Offset
  Fill-Round $g $thumbColor $track.X $thumbY $track.Width (Get-ScrollThumbH $view.H $view.ContentH) ($ScrollTrackW / 2)
}
# Keys: the arrows move a line (S(40)), the page keys a box's height less a line, Home and End to the ends; the
# wheel moves S(60) a notch, as in the chooser's list. Each returns whether the offset could move at all.
function Invoke-ScrollKey($view, $code) {
  $line = S 40
  $to = $null
  if ($code -eq [System.Windows.Forms.Keys]::Up) {
    $to = $view.Offset - $line
  } elseif ($code -eq [System.Windows.Forms.Keys]::Down) {
    $to = $view.Offset + $line
  } elseif ($code -eq [System.Windows.Forms.Keys]::PageUp) {
    $to = $view.Offset - [math]::Max($line, $view.H - $line)
  } elseif ($code -eq [System.Windows.Forms.Keys]::PageDown) {
    $to = $view.Offset + [math]::Max($line, $view.H - $line)
  } elseif ($code -eq [System.Windows.Forms.Keys]::Home) {
    $to = 0
  } elseif ($code -eq [System.Windows.Forms.Keys]::End) {
    $to = Get-ScrollMax $view
  }
  if ($null -eq $to) { return $false }
  Set-ScrollOffset $view $to
  return $true
}
function Invoke-ScrollWheel($view, [int]$delta) {
  Set-ScrollOffset $view ($view.Offset - [math]::Sign($delta) * (S 60))
}
# Dragging: a press on the bar grabs the thumb where it was hit, or by its middle when the track was hit
# elsewhere (the thumb jumps there); returns whether the press was on the bar.
function Start-ScrollDrag($view, $p) {
  if (-not (Test-ScrollBarAt $view $p)) { return $false }
  $thumbY = Get-ScrollThumbY $view.Y $view.H $view.ContentH $view.Offset
  $thumbH = Get-ScrollThumbH $view.H $view.ContentH
  $view.Grab = $thumbH / 2
  if ($p.Y -ge $thumbY -and $p.Y -lt $thumbY + $thumbH) { $view.Grab = $p.Y - $thumbY }
  $view.Dragging = $true
  Move-ScrollDrag $view $p.Y
  return $true
}
function Move-ScrollDrag($view, [double]$pointerY) {
  Set-ScrollOffset $view (Get-ScrollDragOffset $pointerY $view.Grab $view.Y $view.H $view.ContentH)
}

# Icons. The header uses the PNG because enlarging the ICO spoils its PNG cells; the PNG is read into memory
# first so the file can be deleted while the window is open.
$WinIcon = $null
$HeadPic = $null
try {
  if ($env:TAVORO_ICON -and (Test-Path -LiteralPath $env:TAVORO_ICON -PathType Leaf)) {
    $WinIcon = New-Object System.Drawing.Icon($env:TAVORO_ICON)
  }
} catch { $WinIcon = $null }
try {
  if ($env:TAVORO_ICON_PNG -and (Test-Path -LiteralPath $env:TAVORO_ICON_PNG -PathType Leaf)) {
    $HeadPicBytes = [System.IO.File]::ReadAllBytes($env:TAVORO_ICON_PNG)
    $HeadPicStream = [System.IO.MemoryStream]::new($HeadPicBytes)
    $HeadPic = [System.Drawing.Image]::FromStream($HeadPicStream)
  }
} catch { $HeadPic = $null }

# Header band across the top: picture, bold title, subtitle in the caller's colour, green line at the bottom.
function Draw-Header($g, [double]$W, [double]$hh, [string]$title, [string]$sub, $subColor) {
  Fill-Box $g $C_head 0 0 $W $hh
  if ($HeadPic) {
    $g.InterpolationMode = [System.Drawing.Drawing2D.InterpolationMode]::HighQualityBicubic
    $size = S 60
    $g.DrawImage($HeadPic, (S 30), (RoundI (($hh - $size) / 2)), $size, $size)
  }
  Draw-Line $g $title $F_headTitle $C_text (S 106) ($hh / 2 - (S 34)) ($W - (S 130)) (S 40)
  Draw-Line $g $sub $F_headSub $subColor (S 108) ($hh / 2 + (S 6)) ($W - (S 130)) (S 26)
  Fill-Box $g $C_greenDeep 0 ($hh - (S 2)) $W (S 2)
}

# Dark title bar in the header's colours; older Windows refuses the attributes and keeps its own bar. High
# contrast keeps the system's bar.
function Set-DarkTitleBar([IntPtr]$hwnd) {
  if ($script:HighContrast) { return }
  $attributes = @(@(20, 1), @(35, 0x00121D2A), @(36, 0x00DCECF5), @(33, 2))
  foreach ($pair in $attributes) {
    try {
      $value = [int]$pair[1]
      [void][TB.Native]::DwmSetWindowAttribute($hwnd, [int]$pair[0], [ref]$value, 4)
    } catch { $null }
  }
}

# The window frame. The first time it is shown it writes the window-shown flag the installer's watchdog waits for.
# WindowActive says whether focus marks are drawn: a window in the background shows none. It starts true, so
# pictures show the window as it looks in front.
$script:WindowShown = $false
$script:WindowActive = $true
function New-TBForm([string]$caption, [int]$W, [int]$H) {
  # The accessible form when its compile at the top of this block succeeded.
  if ($script:HasAccessibleForm) {
    $f = New-Object TB.AccessibleForm
  } else {
    $f = New-Object System.Windows.Forms.Form
  }
  $f.Text = $caption
  $f.AutoScaleMode = [System.Windows.Forms.AutoScaleMode]::None
  $f.ClientSize = New-Object System.Drawing.Size($W, $H)
  $f.FormBorderStyle = [System.Windows.Forms.FormBorderStyle]::FixedSingle
  $f.MaximizeBox = $false
  $f.MinimizeBox = $false
  $f.StartPosition = [System.Windows.Forms.FormStartPosition]::CenterScreen
  $f.BackColor = $C_bg
  $f.KeyPreview = $true
  if ($WinIcon) { $f.Icon = $WinIcon }
  # DoubleBuffered is protected on Form, so it is set through reflection.
  $flags = [System.Reflection.BindingFlags]'Instance, NonPublic'
  [System.Windows.Forms.Control].GetProperty('DoubleBuffered', $flags).SetValue($f, $true, $null)
  $f.Add_HandleCreated({ Set-DarkTitleBar $this.Handle })
  # In front when it opens, without staying above the player's other windows.
  $f.Add_Shown({ $script:WindowShown = $true; $this.Activate() })
  $f.Add_Activated({ $script:WindowActive = $true; $this.Invalidate() })
  $f.Add_Deactivate({ $script:WindowActive = $false; $this.Invalidate() })
  if ($env:TAVORO_SHOWN -and -not $env:TAVORO_PREVIEW) {
    $f.Add_Shown({
      try { [System.IO.File]::WriteAllText($env:TAVORO_SHOWN, '1') } catch { $null }
    })
  }
  return $f
}

# A screen height fixed by the caller: TAVORO_SCREEN_H in design pixels, else a 1040 one for pictures (a 1080
# screen less its task bar); 0 when the window measures the screen it is on.
function Get-FixedScreenH {
  $designH = 0.0
  $invariant = [System.Globalization.CultureInfo]::InvariantCulture
  if ($env:TAVORO_SCREEN_H -and [double]::TryParse($env:TAVORO_SCREEN_H, [System.Globalization.NumberStyles]::Float, $invariant, [ref]$designH)) {
    return S $designH
  }
  if ($env:TAVORO_PREVIEW) { return S 1040 }
  return 0
}

# Runs the window until it closes. While it is open a fault in one of its handlers is reported and the window
# carries on, as the player would want. A window that never appeared ends the script with status 1 and no answer.
function Show-TBForm($form) {
  $script:ErrorActionPreference = 'Continue'
  [System.Windows.Forms.Application]::Run($form)
  $script:ErrorActionPreference = 'Stop'
  if (-not $script:WindowShown) {
    Write-RawLine ([Console]::OpenStandardError()) 'The window closed before it was shown.'
    exit 1
  }
}

# Preview rendering: paint into a bitmap instead of a window and save it as PNG. Save-Picture leaves the script
# running (the chooser saves a second picture); Save-Preview saves the one picture and ends. A picture that can't
# be saved stops the script with status 1, like any error before a window.
function Save-Picture([string]$path, [int]$W, [int]$H, [scriptblock]$paint) {
  $bmp = New-Object System.Drawing.Bitmap($W, $H, [System.Drawing.Imaging.PixelFormat]::Format24bppRgb)
  $g = [System.Drawing.Graphics]::FromImage($bmp)
  & $paint $g
  $g.Dispose()
  $bmp.Save($path, [System.Drawing.Imaging.ImageFormat]::Png)
  $bmp.Dispose()
}
function Save-Preview([int]$W, [int]$H, [scriptblock]$paint) {
  Save-Picture $env:TAVORO_PREVIEW $W $H $paint
  exit 0
}

# A line as UTF-8 bytes without a byte-order mark, written straight to a standard stream. PowerShell's own
# output would be encoded in the OEM code page when redirected and garble Korean folder names.
function Write-RawLine($stream, [string]$text) {
  $bytes = (New-Object System.Text.UTF8Encoding($false)).GetBytes($text + "`n")
  $stream.Write($bytes, 0, $bytes.Length)
  $stream.Flush()
}
function Write-AnswerLine([string]$text) {
  Write-RawLine ([Console]::OpenStandardOutput()) $text
}
