# The chooser window: the rows of the data file named by TAVORO_DATA, drawn as cards under launcher headings,
# with a guide overlay for rows that cannot be installed. After the window closes it writes one line on standard
# output: the chosen row's index, or -1 when the player cancelled or closed the window.

# Data: title, prompt, default row and the rows, every key always present. @( ) keeps a list of one row an array.
$Data = [System.IO.File]::ReadAllText($env:TAVORO_DATA, [System.Text.Encoding]::UTF8) | ConvertFrom-Json
$Title = [string]$Data.title
$Prompt = [string]$Data.prompt
$Rows = @(foreach ($item in @($Data.items)) {
  [pscustomobject]@{
    Title = [string]$item.title
    Sub = [string]$item.sub
    Disabled = [bool]$item.disabled
    Tag = [string]$item.tag
    Guide = [string]$item.guide
    Recommended = [bool]$item.recommended
    Notice = [bool]$item.notice
    Separator = [bool]$item.separator
    SepText = [string]$item.sepText
    Badge = [string]$item.badge
    Group = [string]$item.group
    Grouped = [bool]$item.grouped
  }
})
$Count = $Rows.Count

# Window state. A default row outside the list selects the first row.
$Sel = 0
$DefRow = -1
try { $DefRow = [int]$Data.def } catch { $DefRow = -1 }
if ($DefRow -ge 0 -and $DefRow -lt $Count) { $Sel = $DefRow }
$Hover = -1
$Scroll = 0
$GuideOn = $false
$GuideView = $null
# Where the keyboard is: 'list' (on the selected row), 'install' or 'cancel'; Tab goes round in that order.
$Focus = 'list'
$FocusOrder = @('list', 'install', 'cancel')
$GuideClosedAt = $null
$Hot = ''
$Result = -1
$Dragging = $false
$DragOff = 0.0

# Layout.
$W = S 600
$HeadH = S 120
$ListX = S 24
$ListW = $W - (S 48)
$BtnH = S 46
$BandH = S 90
$CardH = S 66
$Gap = S 8
$SepH = S 36
$GroupH = S 34
$FadeH = S 18
$F_title = New-UiFont 11.5 $true
$F_sub = New-UiFont 9.5
$F_tag = New-UiFont 8.5 $true
$F_btn = New-UiFont 11 $true
$F_group = New-UiFont 10 $true
$F_hint = New-UiFont 9
$F_badge = New-UiFont 13 $true
$F_badgeSmall = New-UiFont 8.5 $true

# A prompt of more than one line (no launcher was found) is a notice: it stands above the list in full, and the
# header keeps only the title.
$HeadPrompt = $Prompt
$NoticeText = ''
$NoticeH = 0
if ($Prompt.Contains("`n")) {
  $HeadPrompt = ''
  $NoticeText = $Prompt
  $NoticeH = (Measure-WrapHeight $NoticeText $F_title $ListW) + (S 12)
}
$ListY = $HeadH + (S 16) + $NoticeH
$F_guideTitle = New-UiFont 13.5 $true
$F_guideBody = New-UiFont 10.5
$F_sep = New-UiFont 9

# Vertical positions inside the list, once: each row's heading area (separator, then group heading) and its card.
$HeadTop = New-Object 'int[]' $Count
$CardTop = New-Object 'int[]' $Count
$y = 0
for ($i = 0; $i -lt $Count; $i++) {
  $HeadTop[$i] = $y
  if ($Rows[$i].Separator) { $y += $SepH }
  if ($Rows[$i].Group -ne '') { $y += $GroupH }
  $CardTop[$i] = $y
  $y += $CardH + $Gap
}
$ContentH = $y - $Gap

# Screen height: the given design height, a fixed one for pictures, else the working area of the screen the
# window opens on (CenterScreen puts a window without owner on the screen under the mouse).
$ScreenH = Get-FixedScreenH
if ($ScreenH -le 0) {
  $ScreenH = [System.Windows.Forms.Screen]::FromPoint([System.Windows.Forms.Cursor]::Position).WorkingArea.Height
}

# The window grows with the list up to 70% of the screen height; beyond that only the list scrolls.
$NeededH = $ListY + $ContentH + (S 12) + $BandH
$H = RoundI ([math]::Max((S 560), [math]::Min($NeededH, 0.7 * $ScreenH)))
$BandTop = $H - $BandH
$ListH = $BandTop - (S 12) - $ListY
$BtnY = $BandTop + (RoundI (($BandH - $BtnH) / 2))

# Scrolling: cards leave room for the drawn scroll bar when the list can scroll.
$MaxScroll = [math]::Max(0, $ContentH - $ListH)
$CardW = $ListW
if ($MaxScroll -gt 0) { $CardW = $ListW - (S 14) }
$TrackW = S 4
$TrackX = $ListX + $ListW - $TrackW

# Buttons of the bottom band, and the guide panel's fixed sizes.
$CancelX = $W - (S 24) - (S 116)
$InstallX = $CancelX - (S 12) - (S 160)
$PanelW = S 500
$PanelM = S 28

function Get-InstallRect {
  return New-Box $InstallX $BtnY (S 160) $BtnH
}
function Get-CancelRect {
  return New-Box $CancelX $BtnY (S 116) $BtnH
}
# The track's hit area reaches S(8) further left than the track, over the list height.
function Get-TrackHitRect {
  return New-Box ($TrackX - (S 8)) $ListY ($TrackW + (S 8)) $ListH
}
function Get-ThumbH {
  return Get-ScrollThumbH $ListH $ContentH
}
function Get-ThumbY {
  return Get-ScrollThumbY $ListY $ListH $ContentH $Scroll
}
function Get-SelectedGuide {
  if ($Count -eq 0) { return '' }
  return $Rows[$Sel].Guide
}
# The panel's parts around its text.
function Get-GuideFrameH { return $PanelM + (S 36) + (S 18) + (S 26) + $BtnH + $PanelM }
# The guide panel is centred in the window and as tall as its text needs, at most the window less a margin;
# a longer text scrolls inside, so that 확인 stays in the panel.
function Get-GuidePanel([int]$bodyH) {
  $panelH = (Get-GuideFrameH) + $bodyH
  return New-Box (($W - $PanelW) / 2) (($H - $panelH) / 2) $PanelW $panelH
}
# The selected row's guide, at its top, when the overlay opens.
function Open-GuideView {
  $textW = $PanelW - 2 * $PanelM
  $needed = Measure-WrapHeight (Get-SelectedGuide) $F_guideBody $textW
  $bodyH = [math]::Max(0, [math]::Min($needed, $H - (S 32) - (Get-GuideFrameH)))
  $panel = Get-GuidePanel $bodyH
  $script:GuideView = New-ScrollView ($panel.X + $PanelM) ($panel.Y + $PanelM + (S 54)) $textW $bodyH $needed
}
function Get-OkRect {
  $panel = Get-GuidePanel $GuideView.H
  return New-Box ($panel.Right - $PanelM - (S 120)) ($panel.Bottom - $PanelM - $BtnH) (S 120) $BtnH
}

# The letter of a card's badge: the row's badge, or the title's first character in upper case.
function Get-BadgeLetter($row) {
  if ($row.Badge -ne '') { return $row.Badge }
  if ($row.Title -eq '') { return '' }
  return $row.Title.Substring(0, 1).ToUpperInvariant()
}

# Painting: one card at (x, y).
function Draw-Card($g, $row, [double]$x, [double]$y, [double]$width, [double]$height, [bool]$selected, [bool]$hovered, [bool]$focused) {
  # Disabled rows look dimmed, except notices, which keep their yellow look.
  $dimLook = $row.Disabled -and -not $row.Notice

  # Fill and borders; the notice border comes last so that nothing dims it.
  $fill = $C_card
  if ($hovered) { $fill = $C_cardHover }
  if ($selected) {
    $fill = $C_cardSel
    if ($row.Disabled) { $fill = $C_cardHover }
  }
  Fill-Round $g $fill $x $y $width $height (S 12)
  # In high contrast the cards are the window's colour, so each has a frame.
  if ($script:HighContrast -and -not $selected) { Stroke-Round $g $C_line (S 1) $x $y $width $height (S 12) }
  if ($selected) {
    $border = $C_green
    if ($row.Disabled) { $border = $C_dim }
    Stroke-Round $g $border (S 2) $x $y $width $height (S 12)
  }
  if ($row.Notice) { Stroke-Round $g $C_yellow (S 2) $x $y $width $height (S 12) }
  if ($focused) { Draw-FocusMark $g ($x + (S 5)) ($y + (S 5)) ($width - (S 10)) ($height - (S 10)) (S 8) }

  # Badge: only rows outside a launcher group carry their own; grouped rows have it on the heading.
  $textX = $x + (S 20)
  if (-not $row.Grouped) {
    $size = S 40
    $bx = $x + (S 14)
    $by = $y + ($height - $size) / 2
    $circle = $C_badge
    $letterColor = $C_badgeText
    if ($dimLook) {
      $circle = $C_badgeOff
      $letterColor = $C_dim
    }
    Fill-Circle $g $circle $bx $by $size
    Draw-Line $g (Get-BadgeLetter $row) $F_badge $letterColor $bx $by $size $size 'center'
    $textX = $bx + $size + (S 14)
  }

  # Tag pill at the right: recommended, notice, or why the row cannot be installed.
  $tag = ''
  $tagFill = $C_btn
  $tagText = $C_sub
  if ($row.Recommended) {
    $tag = '추천'
    $tagFill = $C_yellow
    $tagText = $C_onAccent
  } elseif ($row.Notice) {
    $tag = '안내'
    $tagFill = $C_yellow
    $tagText = $C_onAccent
  } elseif ($row.Disabled) {
    $tag = $row.Tag
    if ($tag -eq '') { $tag = '설치 불가' }
  }
  $textRight = $x + $width - (S 16)
  if ($tag -ne '') {
    $pillW = (Measure-LineWidth $tag $F_tag) + (S 20)
    $pillH = S 24
    $pillX = $x + $width - (S 16) - $pillW
    $pillY = $y + ($height - $pillH) / 2
    Fill-Round $g $tagFill $pillX $pillY $pillW $pillH ($pillH / 2)
    Draw-Line $g $tag $F_tag $tagText $pillX $pillY $pillW $pillH 'center'
    $textRight = $pillX - (S 12)
  }

  # Title and second line, one line each, cut with an ellipsis before the pill or the card's edge.
  $titleColor = $C_text
  $subColor = $C_sub
  if ($dimLook) {
    $titleColor = $C_dim
    $subColor = $C_dimSub
  }
  if ($row.Notice) { $subColor = $C_yellow }
  Draw-Line $g $row.Title $F_title $titleColor $textX ($y + (S 11)) ($textRight - $textX) (S 24)
  Draw-Line $g $row.Sub $F_sub $subColor $textX ($y + (S 36)) ($textRight - $textX) (S 20)
}

# A fade of the list's width. The brush reaches one pixel past both ends: a gradient brush starts over at its
# edges and would otherwise leave a line of the far colour along the first row.
function Fill-Fade($g, [double]$y, $from, $to) {
  $rect = New-Object System.Drawing.RectangleF([single]0, [single]($y - 1), [single]$ListW, [single]($FadeH + 2))
  $brush = New-Object System.Drawing.Drawing2D.LinearGradientBrush($rect, $from, $to, [System.Drawing.Drawing2D.LinearGradientMode]::Vertical)
  $g.FillRectangle($brush, [single]0, [single]$y, [single]$ListW, [single]$FadeH)
  $brush.Dispose()
}

# The list, painted in its own coordinates: separators, group headings and cards at their places minus the
# scroll offset, then the fades at the edges where more of the list lies beyond.
function Draw-List($g) {
  $g.Clear($C_bg)
  for ($i = 0; $i -lt $Count; $i++) {
    $top = $HeadTop[$i] - $Scroll
    $cardY = $CardTop[$i] - $Scroll
    # Rows wholly above the visible part, or starting below it, are left out.
    if ($cardY + $CardH -le 0 -or $top -ge $ListH) { continue }
    $row = $Rows[$i]
    $y = $top
    if ($row.Separator) {
      $caption = $row.SepText
      if ($caption -eq '') { $caption = '목록에 사용하는 런처가 없다면' }
      $captionH = $SepH - (S 6)
      Draw-Line $g $caption $F_sep $C_dim (S 4) $y (S 260) $captionH
      $lineX = (S 4) + (Measure-LineWidth $caption $F_sep) + (S 12)
      if ($lineX -lt $CardW) { Fill-Box $g $C_line $lineX ($y + $captionH / 2) ($CardW - $lineX) (S 1) }
      $y += $SepH
    }
    if ($row.Group -ne '') {
      # The heading's badge always has the normal look, even when the group's first row is disabled.
      $size = S 22
      $by = $y + ($GroupH - (S 8) - $size) / 2
      Fill-Circle $g $C_badge (S 4) $by $size
      Draw-Line $g $row.Badge $F_badgeSmall $C_badgeText (S 4) $by $size $size 'center'
      Draw-Line $g $row.Group $F_group $C_sub ((S 4) + $size + (S 10)) $by ($CardW - $size - (S 20)) $size
    }
    Draw-Card $g $row 0 $cardY $CardW $CardH ($i -eq $Sel) ($i -eq $Hover) ($i -eq $Sel -and (Test-Focused 'list'))
  }
  $clear = [System.Drawing.Color]::FromArgb(0, $C_bg)
  if ($Scroll -gt 0) { Fill-Fade $g 0 $C_bg $clear }
  if ($Scroll -lt $MaxScroll) { Fill-Fade $g ($ListH - $FadeH) $clear $C_bg }
}

# The guide overlay: a veil over the whole window and a panel with the selected row's guide, scrolling when it
# is long, and an OK button, which holds the focus.
function Draw-Guide($g) {
  Fill-Box $g ([System.Drawing.Color]::FromArgb(190, $C_veil)) 0 0 $W $H
  $panel = Get-GuidePanel $GuideView.H
  $px = $panel.X
  $py = $panel.Y
  Fill-Round $g $C_head $px $py $PanelW $panel.Height (S 16)
  Stroke-Round $g $C_line (S 1) $px $py $PanelW $panel.Height (S 16)
  $size = S 32
  $cx = $px + $PanelM
  $cy = $py + $PanelM + (S 2)
  Fill-Circle $g $C_yellow $cx $cy $size
  Draw-Line $g '!' $F_guideTitle $C_onAccent $cx $cy $size $size 'center'
  $titleX = $cx + $size + (S 12)
  Draw-Line $g '설치할 수 없는 프로필' $F_guideTitle $C_text $titleX ($py + $PanelM) ($px + $PanelW - $PanelM - $titleX) (S 36)
  $GuideView.Hot = ($Hot -eq 'guidebar')
  Draw-ScrollView $g $GuideView $C_head {
    param($pg, $contentTop)
    Draw-Wrap $pg (Get-SelectedGuide) $F_guideBody $C_sub 0 $contentTop $GuideView.W ($GuideView.ContentH + (S 4))
  }
  Draw-Button $g (Get-OkRect) '확인' 'primary' ($Hot -eq 'ok') $F_btn $script:WindowActive
}

# A drawn part has the focus mark when the keyboard is on it, the window is in front and no overlay covers it.
function Test-Focused([string]$part) {
  return $script:WindowActive -and -not $GuideOn -and $Focus -ceq $part
}

# The whole window, in painting order: header, list, scroll bar, bottom band, overlay.
function Draw-Chooser($g) {
  Set-PaintQuality $g
  $g.Clear($C_bg)
  Draw-Header $g $W $HeadH $Title $HeadPrompt $C_sub
  if ($NoticeText) { Draw-Wrap $g $NoticeText $F_title $C_text $ListX ($HeadH + (S 14)) $ListW $NoticeH }

  # The list goes through a picture of its own size, so that no card can spill over the header or the band;
  # the picture is copied pixel for pixel.
  $bmp = New-Object System.Drawing.Bitmap($ListW, $ListH, [System.Drawing.Imaging.PixelFormat]::Format24bppRgb)
  $lg = [System.Drawing.Graphics]::FromImage($bmp)
  Set-PaintQuality $lg
  Draw-List $lg
  $lg.Dispose()
  Copy-Picture $g $bmp $ListX $ListY
  $bmp.Dispose()

  # Drawn scroll bar: a track and a thumb that shows where the visible part lies.
  if ($MaxScroll -gt 0) {
    Fill-Round $g $C_track $TrackX $ListY $TrackW $ListH ($TrackW / 2)
    $thumbColor = $C_thumb
    if ($Dragging -or $Hot -eq 'thumb') { $thumbColor = $C_thumbHot }
    Fill-Round $g $thumbColor $TrackX (Get-ThumbY) $TrackW (Get-ThumbH) ($TrackW / 2)
  }

  # Bottom band: the hint and the two buttons. A disabled selection turns install into showing its guide.
  Fill-Box $g $C_head 0 $BandTop $W $BandH
  Fill-Box $g $C_line 0 $BandTop $W (S 1)
  Draw-Line $g '항목을 두 번 클릭하면 바로 설치합니다' $F_hint $C_dim (S 28) $BtnY ($InstallX - (S 40)) $BtnH
  if ($Count -gt 0 -and $Rows[$Sel].Disabled) {
    Draw-Button $g (Get-InstallRect) '안내 보기' 'notice' ($Hot -eq 'install') $F_btn (Test-Focused 'install')
  } else {
    Draw-Button $g (Get-InstallRect) '설치하기' 'primary' ($Hot -eq 'install') $F_btn (Test-Focused 'install')
  }
  Draw-Button $g (Get-CancelRect) '취소' 'normal' ($Hot -eq 'cancel') $F_btn (Test-Focused 'cancel')

  if ($GuideOn) { Draw-Guide $g }
}

# Keeping the selection visible: its band runs from its heading (0 for the first row, so the list's top shows)
# to its card's bottom; the offset moves only as far as needed.
function Set-Scroll([double]$v) {
  $script:Scroll = RoundI ([math]::Min([math]::Max($v, 0), $MaxScroll))
}
function Show-Selection {
  if ($Count -eq 0) { return }
  $top = $HeadTop[$Sel]
  $bottom = $CardTop[$Sel] + $CardH
  $offset = $Scroll
  if ($top -lt $offset) { $offset = $top }
  if ($bottom -gt $offset + $ListH) { $offset = $bottom - $ListH }
  Set-Scroll $offset
}
function Set-Selection([int]$i) {
  if ($Count -eq 0) { return }
  $script:Sel = [math]::Min([math]::Max($i, 0), $Count - 1)
  Show-Selection
}

# What a screen reader is told, rebuilt on every paint from the state the painting used: the window names the
# question and the selected row; its parts are the list with a part for each row (title, second line, tag or
# badge; a row that can't be installed describes itself by its guide), the two buttons, or with the overlay
# open its OK button, described by the guide. The focused part is announced when it changes.
function Get-RowSpeech($row) {
  $text = $row.Title
  foreach ($part in @($row.Sub, $row.Tag)) { if ($part) { $text += ', ' + $part } }
  if ($row.Recommended) { $text += ', 추천' }
  return $text
}
# A card's bounds as far as the list shows it; empty when scrolled out of view.
function Get-VisibleCard([int]$i) {
  $top = [math]::Max($ListY, $ListY + $CardTop[$i] - $Scroll)
  $bottom = [math]::Min($ListY + $ListH, $ListY + $CardTop[$i] - $Scroll + $CardH)
  if ($bottom -le $top) { return New-Box 0 0 0 0 }
  return New-Box $ListX $top $CardW ($bottom - $top)
}
function Update-Access([bool]$always = $false) {
  $question = $Prompt -replace "`n", ' '
  $windowAbout = $question
  if ($Count -gt 0) { $windowAbout = $question + ': ' + (Get-RowSpeech $Rows[$Sel]) }
  Set-FormSpeech $form $Title $windowAbout
  Start-AccessibleParts $form
  if ($GuideOn) {
    [void](Add-AccessiblePart $form '확인' (Get-SelectedGuide) 'PushButton' (Get-OkRect) -focused $true)
  } else {
    $list = Add-AccessiblePart $form $question '' 'List' (New-Box $ListX $ListY $ListW $ListH)
    for ($i = 0; $i -lt $Count; $i++) {
      $row = $Rows[$i]
      $about = ''
      if ($row.Disabled) { $about = $row.Guide }
      [void](Add-AccessiblePart $form (Get-RowSpeech $row) $about 'ListItem' (Get-VisibleCard $i) -parent $list -selected ($i -eq $Sel) -focused ($i -eq $Sel -and $Focus -ceq 'list'))
    }
    $installName = '설치하기'
    $installAbout = '선택한 항목에 설치합니다'
    if ($Count -gt 0 -and $Rows[$Sel].Disabled) {
      $installName = '안내 보기'
      $installAbout = '선택한 항목을 설치할 수 없는 까닭을 봅니다'
    }
    [void](Add-AccessiblePart $form $installName $installAbout 'PushButton' (Get-InstallRect) -focused ($Focus -ceq 'install'))
    [void](Add-AccessiblePart $form '취소' '설치하지 않고 닫습니다' 'PushButton' (Get-CancelRect) -focused ($Focus -ceq 'cancel'))
  }
  Complete-AccessibleParts $form $always
}

# Preview: the list at its start (the selection kept visible), middle or end; then, when asked, a second picture
# with the guide overlay of the first notice row, or else of the first disabled row.
if ($env:TAVORO_PREVIEW) {
  if ($env:TAVORO_PREVIEW_SCROLL -ceq 'mid') {
    Set-Scroll (RoundI ($MaxScroll / 2))
  } elseif ($env:TAVORO_PREVIEW_SCROLL -ceq 'end') {
    Set-Scroll $MaxScroll
  } else {
    Show-Selection
  }
  Save-Picture $env:TAVORO_PREVIEW $W $H {
    param($g)
    Draw-Chooser $g
  }
  if ($env:TAVORO_PREVIEW_GUIDE) {
    $guideRow = -1
    for ($i = 0; $i -lt $Count -and $guideRow -lt 0; $i++) {
      if ($Rows[$i].Notice) { $guideRow = $i }
    }
    for ($i = 0; $i -lt $Count -and $guideRow -lt 0; $i++) {
      if ($Rows[$i].Disabled) { $guideRow = $i }
    }
    if ($guideRow -ge 0) {
      Set-Selection $guideRow
      $GuideOn = $true
      Open-GuideView
      Save-Picture $env:TAVORO_PREVIEW_GUIDE $W $H {
        param($g)
        Draw-Chooser $g
      }
    }
  }
  exit 0
}

$form = New-TBForm $Title $W $H
$form.Add_Paint({
  Draw-Chooser $_.Graphics
  Update-Access
})

# Hit testing: the card under the pointer, inside the list area and within a card's extent.
function Get-RowAt($p) {
  if ($p.X -lt $ListX -or $p.X -ge $ListX + $CardW -or $p.Y -lt $ListY -or $p.Y -ge $ListY + $ListH) { return -1 }
  $ly = $p.Y - $ListY + $Scroll
  for ($i = 0; $i -lt $Count; $i++) {
    if ($ly -ge $CardTop[$i] -and $ly -lt $CardTop[$i] + $CardH) { return $i }
  }
  return -1
}

# Hover and hot element for a pointer position. With the overlay open only its OK button reacts. The pointer is
# a hand over a row or a button, the arrow elsewhere, the thumb included.
function Update-Pointer($p) {
  $newHover = -1
  $newHot = ''
  if ($GuideOn) {
    if ((Get-OkRect).Contains($p)) {
      $newHot = 'ok'
    } elseif (Test-ScrollBarAt $GuideView $p) {
      $newHot = 'guidebar'
    }
  } else {
    $newHover = Get-RowAt $p
    if ((Get-InstallRect).Contains($p)) {
      $newHot = 'install'
    } elseif ((Get-CancelRect).Contains($p)) {
      $newHot = 'cancel'
    } elseif ($MaxScroll -gt 0 -and (Get-TrackHitRect).Contains($p)) {
      $newHot = 'thumb'
    }
  }
  if ($newHover -eq $Hover -and $newHot -eq $Hot) { return }
  # The cursor is set once per change of what lies under the pointer: setting it on every move, and to the arrow
  # before the hand, makes it flicker.
  $cursor = [System.Windows.Forms.Cursors]::Default
  if ($newHover -ge 0 -or $newHot -eq 'install' -or $newHot -eq 'cancel' -or $newHot -eq 'ok') { $cursor = [System.Windows.Forms.Cursors]::Hand }
  $form.Cursor = $cursor
  $script:Hover = $newHover
  $script:Hot = $newHot
  $form.Invalidate()
}
# After a change that moves things under a resting pointer (scrolling, the overlay opening or closing).
function Update-PointerHere {
  Update-Pointer ($form.PointToClient([System.Windows.Forms.Control]::MousePosition))
}

# Activate: a disabled row shows its guide; any other row is the answer.
function Invoke-Selection {
  if ($Count -eq 0) { return }
  if ($Rows[$Sel].Disabled) {
    Open-GuideView
    $script:GuideOn = $true
    Update-PointerHere
    $form.Invalidate()
    return
  }
  $script:Result = $Sel
  $form.Close()
}
function Close-Guide {
  $script:GuideOn = $false
  $script:GuideClosedAt = [Environment]::TickCount
  Update-PointerHere
  $form.Invalidate()
}

# The rest of a double click whose first click closed the overlay must not pick the card under the pointer.
function Test-GuideJustClosed {
  if ($null -eq $GuideClosedAt) { return $false }
  return ([Environment]::TickCount - $GuideClosedAt) -lt [System.Windows.Forms.SystemInformation]::DoubleClickTime
}

# Dragging the thumb: the pointer's place on the track, less the grab offset, sets the scroll offset.
function Move-Thumb([double]$pointerY) {
  Set-Scroll (Get-ScrollDragOffset $pointerY $DragOff $ListY $ListH $ContentH)
  $form.Invalidate()
}

$form.Add_MouseMove({
  if ($Dragging) {
    Move-Thumb $_.Y
    return
  }
  if ($GuideOn -and $GuideView.Dragging) {
    Move-ScrollDrag $GuideView $_.Y
    $form.Invalidate()
    return
  }
  Update-Pointer $_.Location
})
$form.Add_MouseLeave({
  if ($Dragging -or ($GuideOn -and $GuideView.Dragging)) { return }
  $script:Hover = -1
  $script:Hot = ''
  $form.Cursor = [System.Windows.Forms.Cursors]::Default
  $form.Invalidate()
})

# Left button down; other buttons are ignored. With the overlay open only its OK button and its scroll bar count.
$form.Add_MouseDown({
  if ($_.Button -ne [System.Windows.Forms.MouseButtons]::Left) { return }
  $p = $_.Location
  if ($GuideOn) {
    if ((Get-OkRect).Contains($p)) {
      Close-Guide
    } elseif (Start-ScrollDrag $GuideView $p) {
      $form.Capture = $true
      $form.Invalidate()
    }
    return
  }
  if (Test-GuideJustClosed) { return }
  # On the track: grab the thumb where it was hit, or by its middle when the track was hit elsewhere.
  if ($MaxScroll -gt 0 -and (Get-TrackHitRect).Contains($p)) {
    $thumbY = Get-ThumbY
    $thumbH = Get-ThumbH
    $script:DragOff = $thumbH / 2
    if ($p.Y -ge $thumbY -and $p.Y -lt $thumbY + $thumbH) { $script:DragOff = $p.Y - $thumbY }
    $script:Dragging = $true
    $form.Capture = $true
    Move-Thumb $p.Y
    return
  }
  # A single click on a row only selects it; when that scrolls, another row comes under the pointer.
  $row = Get-RowAt $p
  if ($row -ge 0) {
    $script:Focus = 'list'
    Set-Selection $row
    Update-Pointer $p
    $form.Invalidate()
    return
  }
  if ((Get-InstallRect).Contains($p)) {
    Invoke-Selection
    return
  }
  if ((Get-CancelRect).Contains($p)) { $form.Close() }
})
# The drag ends when the button comes up, and also when the window loses the mouse capture without one (another
# window took it, or Alt+Tab), which would otherwise leave the thumb following a pointer whose button is up.
function Stop-Drag {
  $guideDrag = $null -ne $GuideView -and $GuideView.Dragging
  if (-not $Dragging -and -not $guideDrag) { return }
  $script:Dragging = $false
  if ($guideDrag) { $GuideView.Dragging = $false }
  $form.Capture = $false
  Update-PointerHere
  $form.Invalidate()
}
$form.Add_MouseUp({ Stop-Drag })
$form.Add_MouseCaptureChanged({
  if (-not $form.Capture) { Stop-Drag }
})

# A double click on a row installs at once (or shows the guide of a disabled row).
$form.Add_MouseDoubleClick({
  if ($GuideOn -or (Test-GuideJustClosed) -or $_.Button -ne [System.Windows.Forms.MouseButtons]::Left) { return }
  $row = Get-RowAt $_.Location
  if ($row -lt 0) { return }
  Set-Selection $row
  $form.Invalidate()
  Invoke-Selection
})

# The wheel scrolls by a fixed step: the guide's text while the overlay is open, else the list when it can.
$form.Add_MouseWheel({
  if ($GuideOn) {
    Invoke-ScrollWheel $GuideView $_.Delta
    $form.Invalidate()
    return
  }
  if ($MaxScroll -le 0) { return }
  Set-Scroll ($Scroll - [math]::Sign($_.Delta) * (S 60))
  Update-Pointer $_.Location
  $form.Invalidate()
})

# Keys. The arrow keys and Tab are claimed as input so that focus navigation cannot take them.
$form.Add_PreviewKeyDown({
  $claimed = @([System.Windows.Forms.Keys]::Up, [System.Windows.Forms.Keys]::Down, [System.Windows.Forms.Keys]::Tab)
  if ($claimed -contains $_.KeyCode) { $_.IsInputKey = $true }
})
# Enter and Space press the focused button; Enter on the list activates the selected row, as the install button.
function Invoke-Focused {
  if ($Focus -ceq 'cancel') {
    $form.Close()
    return
  }
  Invoke-Selection
}
$form.Add_KeyDown({
  $code = $_.KeyCode
  # With the overlay open Enter, Escape and Space close it, the scrolling keys move its text, and every key is
  # consumed.
  if ($GuideOn) {
    if ($code -eq [System.Windows.Forms.Keys]::Enter -or $code -eq [System.Windows.Forms.Keys]::Escape -or $code -eq [System.Windows.Forms.Keys]::Space) {
      Close-Guide
    } elseif (Invoke-ScrollKey $GuideView $code) {
      $form.Invalidate()
    }
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    return
  }
  if ($code -eq [System.Windows.Forms.Keys]::Tab) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    $step = 1
    if ($_.Shift) { $step = $FocusOrder.Count - 1 }
    $script:Focus = $FocusOrder[([array]::IndexOf($FocusOrder, $Focus) + $step) % $FocusOrder.Count]
    $form.Invalidate()
    return
  }
  # Alt+Space is the window menu, not a press.
  if ($code -eq [System.Windows.Forms.Keys]::Space -and -not $_.Alt -and $Focus -cne 'list') {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    Invoke-Focused
    return
  }
  # A page is one row less than the list holds, so one row of the previous page stays in view.
  $page = [math]::Max(1, (RoundI ($ListH / ($CardH + $Gap))) - 1)
  $moveTo = -1
  if ($code -eq [System.Windows.Forms.Keys]::Up) {
    $moveTo = $Sel - 1
  } elseif ($code -eq [System.Windows.Forms.Keys]::Down) {
    $moveTo = $Sel + 1
  } elseif ($code -eq [System.Windows.Forms.Keys]::PageUp) {
    $moveTo = $Sel - $page
  } elseif ($code -eq [System.Windows.Forms.Keys]::PageDown) {
    $moveTo = $Sel + $page
  } elseif ($code -eq [System.Windows.Forms.Keys]::Home) {
    $moveTo = 0
  } elseif ($code -eq [System.Windows.Forms.Keys]::End) {
    $moveTo = $Count - 1
  } elseif ($code -eq [System.Windows.Forms.Keys]::Enter) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    Invoke-Focused
    return
  } elseif ($code -eq [System.Windows.Forms.Keys]::Escape) {
    $_.Handled = $true
    $_.SuppressKeyPress = $true
    $form.Close()
    return
  } else {
    return
  }
  # Moving the selection puts the keyboard back on the list.
  $_.Handled = $true
  $_.SuppressKeyPress = $true
  $script:Focus = 'list'
  Set-Selection $moveTo
  Update-PointerHere
  $form.Invalidate()
})

# Back in front after Alt+Tab, the keyboard is where it was (the drawn parts keep it) and the reader hears it.
$form.Add_Activated({ Update-Access $true })

# The selection is in view before the window first appears; when shown, the window comes to the front.
Show-Selection
$form.Add_Shown({ $form.Activate() })

Show-TBForm $form
Write-AnswerLine ([string]$Result)
exit 0
