# -list with several launchers: usable targets first, then one notice for a launcher without a usable profile,
# then the blocked profiles with their reasons, the manual entry last, and what detection passed over.
official_launcher
instances="$PLAYER_HOME/curseforge/minecraft/Instances"
mkdir -p "$instances/Forge Pack"
printf '{"baseModLoader": {"name": "forge-47.2.0", "type": 1}, "name": "Forge Pack", "gameVersion": "1.20.1"}' \
  >"$instances/Forge Pack/minecraftinstance.json"
sample_server
run_installer -list -manifest "$BASE_URL/manifest.json"
expect_rc 0
expect_in out "마크 1.21.1 / Fabric 0.16.10 기준

후보 5개
  1) 마인크래프트 공식 런처 — 새로 만들기 (Tavoro 1.21.1)

     "
expect_in out "  2) CurseForge — 마크 1.21.1 + Fabric 프로필이 없습니다 [설치 불가]
     있는 프로필: Forge Pack (마크 1.20.1 · Forge)
     "
expect_in out "  3) CurseForge — Forge Pack [설치 불가]
     마크 1.20.1 · Forge · 설치 불가
     "
expect_in out "  4) 마인크래프트 공식 런처 — Forge [설치 불가]
     마크 1.20.1 · Forge · 설치 불가
     C:\\Games\\forge
  5) 직접 지정 — 내 게임 폴더를 직접 알려주기
     목록에 내 런처가 없을 때


건너뛴 것 2개
  - CurseForge의 [Forge Pack]은 마크 1.20.1 / forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)
  - 공식 런처의 [Forge]는 1.20.1-forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)
"
