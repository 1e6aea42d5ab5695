/*
 * Pins the whole text that listingText builds from a manifest, targets and notes, so spacing and
 * blank lines count as much as words.
 */
#include "app/listing.h"

#include <gtest/gtest.h>

#include "launchers/launcher.h"

namespace tavoro {
namespace {

TEST(ListingText, ThreeLinesPerCandidateThenWhatWasPassedOver) {
  Manifest m;
  m.Minecraft = "1.21.1";
  m.Loader.Version = "0.16.10";
  Target ok;
  ok.LauncherName = "Prism Launcher";
  ok.Label = "타보로";
  ok.Note = "마크 1.21.1 · Fabric 0.16.10";
  ok.Root = "C:\\Prism\\instances\\타보로";
  Target blocked = ok;
  blocked.Label = "Old";
  blocked.Kind = TargetKind::Blocked;
  // An empty note still takes a line, with no indentation on it.
  blocked.Note = "";
  blocked.Root = "C:\\Old  ";
  EXPECT_EQ(listingText(m, {ok, blocked}, {"첫 메모", "둘째 메모"}),
            "마크 1.21.1 / Fabric 0.16.10 기준\n\n"
            "후보 2개\n"
            "  1) Prism Launcher — 타보로\n     마크 1.21.1 · Fabric 0.16.10\n     C:\\Prism\\instances\\타보로\n"
            "  2) Prism Launcher — Old [설치 불가]\n\n     C:\\Old\n"  // no blanks at the end of a line
            "\n건너뛴 것 2개\n  - 첫 메모\n  - 둘째 메모\n");
  // With no notes the last section goes, heading included, while the candidate count stays and
  // reads 0.
  EXPECT_EQ(listingText(m, {}, {}), "마크 1.21.1 / Fabric 0.16.10 기준\n\n후보 0개\n");
}

}  // namespace
}  // namespace tavoro
